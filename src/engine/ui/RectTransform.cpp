// Layout of a UI object inside its parent, from the canvas down.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UIFrame::ScreenRect() const {
    glm::vec2 a = origin + scale * rectMin;
    glm::vec2 b = origin + scale * (rectMin + rectSize);
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x * pixelsPerUnit, screenHeight - hi.y * pixelsPerUnit, (hi.x - lo.x) * pixelsPerUnit,
            (hi.y - lo.y) * pixelsPerUnit};
}

glm::vec2 UIFrame::ScreenToLocal(glm::vec2 screen) const {
    float ppu = pixelsPerUnit != 0.0f ? pixelsPerUnit : 1.0f;
    glm::vec2 canvasPoint{screen.x / ppu, (screenHeight - screen.y) / ppu};
    glm::vec2 s{scale.x != 0.0f ? scale.x : 1.0f, scale.y != 0.0f ? scale.y : 1.0f};
    return (canvasPoint - origin) / s;
}

glm::vec2 UIFrame::LocalToScreen(glm::vec2 local) const {
    glm::vec2 canvasPoint = origin + scale * local;
    return {canvasPoint.x * pixelsPerUnit, screenHeight - canvasPoint.y * pixelsPerUnit};
}

UIFrame UIFrame::Child(const GameObject& object, const RectTransform* child) const {
    glm::vec2 childScale{object.transform.localScale.x, object.transform.localScale.y};
    glm::vec2 shift{object.transform.localPosition.x, object.transform.localPosition.y};
    UIFrame frame = *this;
    if (!child) {  // a plain object: same rect as its parent
        frame.origin = origin + scale * shift;
        frame.scale = scale * childScale;
        return frame;
    }
    glm::vec2 anchorLo = rectMin + child->anchorMin * rectSize;
    glm::vec2 anchorHi = rectMin + child->anchorMax * rectSize;
    glm::vec2 size = (anchorHi - anchorLo) + child->sizeDelta;
    glm::vec2 pivotInParent = anchorLo + (anchorHi - anchorLo) * child->pivot + child->anchoredPosition + shift;
    frame.origin = origin + scale * pivotInParent;
    frame.scale = scale * childScale;
    frame.rectSize = size;
    frame.rectMin = -child->pivot * size;
    return frame;
}

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // With the pivot p, the rect spans [left, W - right]: its pivot sits at left + p * (W - l - r),
    // the anchor reference at p * W, so the offset is left - p * (l + r).
    anchoredPosition = {left - pivot.x * (left + right), bottom - pivot.y * (bottom + top)};
}

UIFrame RectTransform::Frame() const { return FrameOf(gameObject); }

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    UIFrame frame = Frame();
    if (!frame.onCanvas) return false;
    local = frame.ScreenToLocal(screen);
    return true;
}

glm::vec2 RectTransform::ScreenPosition() const { return Frame().LocalToScreen(glm::vec2(0.0f)); }

void RectTransform::SetScreenPosition(glm::vec2 screen) {
    UIFrame parent = gameObject && gameObject->Parent() ? FrameOf(gameObject->Parent()) : UIFrame{};
    if (!parent.onCanvas) return;
    // The pivot's offset is in the parent's units: move by the difference seen from the parent.
    glm::vec2 now = parent.ScreenToLocal(ScreenPosition());
    glm::vec2 target = parent.ScreenToLocal(screen);
    anchoredPosition += target - now;
}

UIFrame RectTransform::FrameOf(const GameObject* object) {
    if (!object) return {};
    const Canvas* canvas = object->GetComponent<Canvas>();
    if (canvas && canvas->IsRootCanvas()) return canvas->RootFrame();
    UIFrame parentFrame;
    if (object->Parent()) {
        parentFrame = FrameOf(object->Parent());
    } else {
        // No canvas above: lay out against the whole screen, one unit a pixel.
        parentFrame.pixelsPerUnit = 1.0f;
        parentFrame.screenHeight = static_cast<float>(Screen::height);
        parentFrame.rectSize = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
        parentFrame.origin = parentFrame.rectSize * 0.5f;
        parentFrame.rectMin = -parentFrame.rectSize * 0.5f;
    }
    return parentFrame.Child(*object, object->GetComponent<RectTransform>());
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

}  // namespace engine
