// Pointer events of the UI: what a press, drag or release carries, the interface of components
// that answer them, and `PointerHandler`, a component with overridable down, drag and up steps.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};        // screen pixels, origin top left, y down
    glm::vec2 delta{0.0f};           // movement since the last event
    glm::vec2 pressPosition{0.0f};   // where the press began
    Ref<GameObject> pointerPress;    // the object the press landed on (the hit graphic's object)
    Ref<GameObject> pointerCurrent;  // the object under the pointer now
    bool dragging = false;
    bool eligibleForClick = true;  // turns false once the press became a drag
};

// Implemented by components that answer pointer events. The UI finds, from the touched graphic
// up through its parents, the first component that handles each kind of event.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool HandlesPress() const { return false; }  // down and up
    virtual bool HandlesDrag() const { return false; }   // begin, drag, end
    virtual bool HandlesClick() const { return false; }  // down and up on the same target
    // Drags start only after the pointer moved a few pixels, unless this is false.
    virtual bool UsesDragThreshold() const { return true; }
    virtual void OnPointerDown(PointerEventData& /*event*/) {}
    virtual void OnPointerUp(PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(PointerEventData& /*event*/) {}
    virtual void OnDrag(PointerEventData& /*event*/) {}
    virtual void OnEndDrag(PointerEventData& /*event*/) {}
    virtual void OnPointerClick(PointerEventData& /*event*/) {}
};

// Pointer down, drag and up on any UI object. Either set the callbacks or derive and override
// (the joystick does).
class PointerHandler : public Component, public PointerTarget {
public:
    std::function<void(PointerEventData&)> onPointerDown;
    std::function<void(PointerEventData&)> onDrag;
    std::function<void(PointerEventData&)> onPointerUp;
    bool useDragThreshold = true;

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return useDragThreshold; }
    void OnPointerDown(PointerEventData& event) override {
        if (onPointerDown) onPointerDown(event);
    }
    void OnDrag(PointerEventData& event) override {
        if (onDrag) onDrag(event);
    }
    void OnPointerUp(PointerEventData& event) override {
        if (onPointerUp) onPointerUp(event);
    }
};

}  // namespace engine
