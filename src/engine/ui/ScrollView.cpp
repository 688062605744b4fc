// Scrolling lists.
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace engine {

UIFrame ScrollView::ViewportFrame() const {
    if (RectTransform* view = viewport.Get()) return view->Frame();
    return RectTransform::FrameOf(gameObject);
}

// Sets the position directly, without the lock test in ScrollPixels, so a locked list can be reset
// too.
void ScrollView::ResetContent() {
    if (RectTransform* list = content.Get()) list->anchoredPosition = glm::vec2(0.0f);
}

glm::vec2 ScrollView::PixelsPerContentUnit() const {
    RectTransform* list = content.Get();
    // Zero tells ScrollPixels that no conversion is possible, and it then moves nothing.
    if (!list || !list->gameObject) return glm::vec2(0.0f);
    // The content's anchored position is in its parent's units: the frame's scale without its own.
    UIFrame frame = list->Frame();
    glm::vec3 own = list->gameObject->transform.localScale;
    // Dividing out the content's own scale leaves its parent's: a total of 1 with an own scale of
    // 0.5 gives 2. A zero own scale skips the division.
    glm::vec2 parentScale{own.x != 0.0f ? frame.scale.x / own.x : frame.scale.x,
                          own.y != 0.0f ? frame.scale.y / own.y : frame.scale.y};
    return glm::abs(parentScale) * frame.pixelsPerUnit;
}

void ScrollView::ScrollBy(glm::vec2 delta) {
    glm::vec2 ppu = PixelsPerContentUnit();
    // Content y runs up and screen y down, hence the minus; ScrollPixels turns it back at the end.
    ScrollPixels({delta.x * ppu.x, -delta.y * ppu.y});
}

void ScrollView::ScrollPixels(glm::vec2 move) {
    RectTransform* list = content.Get();
    if (!list || locked) return;
    if (!horizontal) move.x = 0.0f;
    if (!vertical) move.y = 0.0f;
    glm::vec2 ppu = PixelsPerContentUnit();
    if (move == glm::vec2(0.0f) || ppu.x <= 0.0f || ppu.y <= 0.0f) return;

    Rect view = ViewportFrame().ScreenRect();
    Rect rect = list->Frame().ScreenRect();
    auto clampAxis = [](float moveBy, float lo, float size, float viewLo, float viewSize) {
        // Besides having nothing to scroll, a smaller list would give clamp a lower bound above
        // its upper one.
        if (size <= viewSize) return 0.0f;  // all of it shows: nothing to scroll
        // For a view at 0 of size 100 and a list of size 300, the start may range from -200 to 0;
        // from -150, a move of -80 is cut to -50.
        float newLo = std::clamp(lo + moveBy, viewLo + viewSize - size, viewLo);
        return newLo - lo;
    };
    move.x = clampAxis(move.x, rect.x, rect.width, view.x, view.width);
    move.y = clampAxis(move.y, rect.y, rect.height, view.y, view.height);
    // Screen x runs with canvas x; screen y against it.
    list->anchoredPosition += glm::vec2(move.x / ppu.x, -move.y / ppu.y);
}

void ScrollView::OnDrag(PointerEventData& event) { ScrollPixels(event.delta); }

}  // namespace engine
