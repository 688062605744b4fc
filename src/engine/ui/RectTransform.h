// Layout of a UI object inside its parent: anchors, pivot, anchored position and size delta, in
// canvas units with y up (anchor (0, 0) is the parent's bottom left). Screen rects come out in
// pixels, origin top left, y down. The object's Transform.localScale scales it around its pivot,
// and its Transform.localPosition (x, y) shifts it on top of the anchored position, so moves and
// scales tweened on the Transform show on UI objects too.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

// Where an object lies in canvas units: its pivot point, the total scale down to it, and its own
// rect relative to its pivot (before that scale).
struct UIFrame {
    glm::vec2 origin{0.0f};   // the pivot, in canvas units (y up)
    glm::vec2 scale{1.0f};    // product of the local scales from the canvas down
    glm::vec2 rectMin{0.0f};  // own rect relative to the pivot, own units
    glm::vec2 rectSize{0.0f};
    float pixelsPerUnit = 1.0f;  // the canvas scale factor
    float screenHeight = 0.0f;   // pixels, to turn y around
    bool onCanvas = false;       // false when no canvas is above the object

    // The rect in screen pixels (origin top left, y down).
    Rect ScreenRect() const;
    // Screen pixel point -> point relative to the pivot in own units (y up).
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // The frame of a child object laid out in this one (its RectTransform may be null).
    UIFrame Child(const GameObject& object, const class RectTransform* child) const;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Anchors at one point with this size (the usual fixed-size control).
    void SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
    // Anchors stretched over the parent with these insets (left, bottom, right, top).
    void SetStretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // The frame of this object from the canvas down.
    UIFrame Frame() const;
    // Width and height in own units.
    glm::vec2 Size() const { return Frame().rectSize; }
    Rect ScreenRect() const { return Frame().ScreenRect(); }
    // Turns a screen point into a point relative to the pivot (own units, y up); false when the
    // object is on no canvas.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;

    // The screen point of the pivot, and moving the object so its pivot lands on a screen point
    // (the joystick jumps under the finger so).
    glm::vec2 ScreenPosition() const;
    void SetScreenPosition(glm::vec2 screen);

    // The frame of any UI object: through its RectTransform, or its parent's when it has none.
    static UIFrame FrameOf(const GameObject* object);
    // The RectTransform of an object, added when missing.
    static RectTransform* Of(GameObject* object);
};

}  // namespace engine
