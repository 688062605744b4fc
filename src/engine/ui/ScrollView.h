// A scrolling list: the content moves under a viewport when dragged, vertically and/or
// horizontally, kept within its bounds; it can be locked and reset to its start.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollView : public Component, public PointerTarget {
public:
    // The moving list (usually "Viewport/Content").
    Ref<RectTransform> content;
    // The visible window; this object's own rect when not set.
    Ref<RectTransform> viewport;
    bool vertical = true;
    bool horizontal = false;
    // Cuts what lies outside the viewport from drawing and touches.
    bool clipContent = true;

    // A locked list does not move under drags (the tutorial locks lists while it points at them).
    void SetLocked(bool value) { locked = value; }
    bool IsLocked() const { return locked; }
    // Back to the start: the content's anchored position returns to zero.
    void ResetContent();
    // Moves the content by `delta` in its anchored-position units (y up), kept within bounds.
    void ScrollBy(glm::vec2 delta);
    // Moves the content by screen pixels (y down), kept within bounds.
    void ScrollPixels(glm::vec2 move);
    // The viewport's frame (for clipping).
    UIFrame ViewportFrame() const;

    bool HandlesDrag() const override { return !locked && IsActiveAndEnabled(); }
    void OnDrag(PointerEventData& event) override;

private:
    glm::vec2 PixelsPerContentUnit() const;
    bool locked = false;
};

}  // namespace engine
