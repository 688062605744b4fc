// What a UI object shows: the drawable element interface, and the two graphics of the game,
// `Image` (a sprite key or a plain colour, with a fill amount for bars) and `Text` (UTF-8 with
// colour tags, outline, bold, alignment and wrapping).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// What the UI pass hands an element to draw itself.
struct UIDrawContext {
    DrawList& list;
    UIFrame frame;               // the element's layout
    Rect rect;                   // its screen rect
    float alpha = 1.0f;          // canvas groups above it
    Color tint = Colors::white;  // a control's state colour (pressed, disabled)
};

// A component the UI pass draws and hit-tests (graphics and controls with a look of their own).
class UIElement {
public:
    virtual ~UIElement() = default;
    virtual void DrawUI(const UIDrawContext& context) = 0;
    // Takes touches over its rect.
    virtual bool IsRaycastTarget() const = 0;
};

class Graphic : public Component, public UIElement {
public:
    Color color = Colors::white;
    bool raycastTarget = true;

    bool IsRaycastTarget() const override { return raycastTarget; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
};

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical };

    // The picture's key; empty draws a plain rect of `color`.
    std::string sprite;
    // Draws only this share of the picture (bars): 0 to 1, from `fillOrigin`.
    float fillAmount = 1.0f;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;  // right or top instead of left or bottom
    // Writes the sprite's short label on it (item icons; off for backgrounds and buttons).
    bool showSpriteLabel = false;

    void SetSprite(std::string_view key) { sprite = std::string(key); }
    void DrawUI(const UIDrawContext& context) override;
    // The rect actually drawn with the fill applied.
    static Rect FilledRect(const Rect& rect, float amount, FillMethod method, bool fromEnd);
};

class Text : public Graphic {
public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    Text() { raycastTarget = false; }  // labels let touches through to the control under them

    float fontSize = 28.0f;  // canvas units
    Anchor alignment = Anchor::UpperLeft;
    bool richText = true;
    bool bold = false;
    bool wrap = true;  // break lines at the rect's width
    float lineSpacing = 1.0f;
    std::optional<Color> outlineColor;  // drawn with an outline when set
    float outlineWidth = 2.0f;          // canvas units

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    // The colour runs of the text (tags parsed when rich text is on).
    std::vector<TextSpan> Spans() const;
    // What the player reads: the text without tags.
    std::string PlainText() const;
    // Length in code points of what the player reads.
    size_t Length() const;
    // Size the text would take unwrapped (canvas units).
    float PreferredWidth() const;
    // Height it takes wrapped at the current width (canvas units).
    float PreferredHeight() const;
    void SetOutline(const Color& outline) { outlineColor = outline; }

    void DrawUI(const UIDrawContext& context) override;

private:
    std::string text;
};

}  // namespace engine
