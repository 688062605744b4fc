// The inventory frame's glints: each goes round the frame's square leg by leg, a second to move and a
// second to rest, the second one starting from the opposite corner.
#include "items/ui/InventoryEdgeEffect.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace {
// Both glints use the same two times, which keeps them at opposite corners. A full round takes 4 *
// (1 + 1) = 8 seconds.
constexpr float kLegSeconds = 1.0f;
constexpr float kRestSeconds = 1.0f;
}  // namespace

void InventoryEdgeEffect::OnEnable() {
    // Without this, showing the frame again could leave two routines moving one glint.
    StopAllRoutines();
    StartRoutine(MoveRoutine());
    StartRoutine(MoveRoutine2());
}

void InventoryEdgeEffect::Place(engine::GameObject* glint, float x, float y) const {
    if (glint) engine::RectTransform::Of(glint)->anchoredPosition = {x * halfSize.x, y * halfSize.y};
}

engine::Routine InventoryEdgeEffect::Leg(engine::Ref<engine::GameObject> glint, bool alongX, float to) {
    if (!glint) co_return;
    const glm::vec2 from = engine::RectTransform::Of(glint.Get())->anchoredPosition;
    // Turns the position back into the -0.67 to 0.67 scale, so neither axis of halfSize may be 0.
    const float start = alongX ? from.x / halfSize.x : from.y / halfSize.y;
    float elapsed = 0.0f;
    while (glint && elapsed < kLegSeconds) {
        // Held at the leg's full time, so the last step lands exactly on `to` however long the
        // frame was.
        elapsed = std::min(kLegSeconds, elapsed + engine::Time::deltaTime);
        const float value = start + (to - start) * (elapsed / kLegSeconds);
        glm::vec2& position = engine::RectTransform::Of(glint.Get())->anchoredPosition;
        if (alongX) position.x = value * halfSize.x;
        else position.y = value * halfSize.y;
        // The last step does not wait for a frame; its rest begins at once.
        if (elapsed < kLegSeconds) co_await engine::NextFrame();
    }
    co_await engine::Wait(kRestSeconds);
}

engine::Routine InventoryEdgeEffect::MoveRoutine() {
    engine::Ref<engine::GameObject> glint = effect1;
    Place(glint.Get(), maxValue, maxValue);
    // The glint is tested again after each round. Once it is destroyed, Leg returns at its first
    // line and the loop ends.
    while (glint) {
        co_await Leg(glint, true, minValue);
        co_await Leg(glint, false, minValue);
        co_await Leg(glint, true, maxValue);
        co_await Leg(glint, false, maxValue);
    }
}

engine::Routine InventoryEdgeEffect::MoveRoutine2() {
    engine::Ref<engine::GameObject> glint = effect2;
    // The same round from the opposite corner, each leg running against the first glint's.
    Place(glint.Get(), minValue, minValue);
    while (glint) {
        co_await Leg(glint, true, maxValue);
        co_await Leg(glint, false, maxValue);
        co_await Leg(glint, true, minValue);
        co_await Leg(glint, false, minValue);
    }
}
