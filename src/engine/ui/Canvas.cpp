// Canvases and canvas groups.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Turns the screen size into a canvas scale and root layout frame, and folds canvas groups into
// one state for an object. Size and RootFrame both build on the scale, so they follow the screen
// on each call with nothing cached. Canvases join the UI system when enabled and leave it when
// disabled.
float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || Screen::width <= 0 || Screen::height <= 0)
        return 1.0f;
    // With a 1600x720 reference on a 3200x720 screen the logs are 1 and 0; a match of 0.5 gives
    // 2^0.5, about 1.41 pixels per unit.
    float logWidth = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const {
    float scale = ScaleFactor();
    return {static_cast<float>(Screen::width) / scale, static_cast<float>(Screen::height) / scale};
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = gameObject ? gameObject->Parent() : nullptr; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

UIFrame Canvas::RootFrame() const {
    UIFrame frame;
    frame.pixelsPerUnit = ScaleFactor();
    frame.screenHeight = static_cast<float>(Screen::height);
    frame.rectSize = Size();
    // The rect is centred on its origin: a size of 1600x720 gives origin (800, 360) and rectMin
    // (-800, -360).
    frame.origin = frame.rectSize * 0.5f;
    frame.rectMin = -frame.rectSize * 0.5f;
    frame.onCanvas = true;
    return frame;
}

void Canvas::OnEnable() { UISystem::Get().RegisterCanvas(this); }
void Canvas::OnDisable() {
    // Without a world or a UI system there is nothing to leave, so this looks them up and does
    // nothing when either is missing.
    if (World* world = World::Current())
        if (auto* ui = world->GetSubsystem<UISystem>()) ui->UnregisterCanvas(this);
}

CanvasGroup::State CanvasGroup::Of(const GameObject* object) {
    State state;
    for (const GameObject* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Only the walk to the parents stops; other groups on this same object still count,
            // whatever their order.
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace engine
