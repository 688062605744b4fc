// Ground warnings: grow and fade in over the warning time, then vanish at once.
#include "combat/enemies/CautionMark.h"

#include "engine/render/SpriteVisual.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr float kCautionGrowth = 0.5f;  // a mark starts this much smaller than its final size
}  // namespace

// The fade is killed before the alpha is set, since a tween still running would write its own
// value over this one.
void CautionMark::SetSpriteAlpha(float alpha) {
    engine::GameObject* mark = cautionObj.Get();
    if (!mark) return;
    if (auto* sprite = mark->GetComponent<engine::SpriteVisual>()) {
        engine::TweenSystem::Kill(sprite);  // the fade-in ends here
        sprite->SetAlpha(alpha);
    }
}

void CautionMark::FadeSpriteTo(float alpha, float time) {
    engine::GameObject* mark = cautionObj.Get();
    engine::SpriteVisual* sprite = mark ? mark->GetComponent<engine::SpriteVisual>() : nullptr;
    if (!sprite) return;
    // The tween's callbacks run on later frames, so they hold a Ref and check it in case the
    // sprite is gone by then.
    engine::Ref<engine::SpriteVisual> ref(sprite);
    engine::DOFade(
        engine::Ref<engine::Object>(sprite), [ref] { return ref ? ref->Alpha() : 0.0f; },
        [ref](const float& a) {
            if (ref) ref->SetAlpha(a);
        },
        alpha, time);
}

// Set circleRadius and attackTime before calling. The fade starts from the sprite's current alpha,
// so a reused mark must be cleared to 0 first.
void CautionMark::ShowCautionCircle() {
    const float r = circleRadius, t = attackTime;
    if (engine::GameObject* mark = cautionObj.Get()) {
        // With radius 1.6 the scale runs from 1.1 to 1.6 over the warning time.
        mark->transform.localScale = glm::vec3(r - kCautionGrowth);
        engine::DOScale(mark, r, t);
    }
    FadeSpriteTo(1.0f, t);
    StartRoutine(VanishAfter(t));
}

void CautionMark::ShowCautionLine(float length, float width, float showTime) {
    if (engine::GameObject* mark = cautionObj.Get()) {
        // Only the length grows: length 6 starts at 5.5, while the width is full from the first
        // frame.
        mark->transform.localScale = {length - kCautionGrowth, width, 1.0f};
        engine::DOScaleX(mark, length, showTime);
    }
    FadeSpriteTo(1.0f, showTime);
    StartRoutine(VanishAfter(showTime));
}

engine::Routine CautionMark::VanishAfter(float time) {
    co_await engine::Wait(time);
    SetSpriteAlpha(0.0f);
    engine::Destroy(gameObject);
}

void CautionMark::Update() {
    if (!isHomming) return;
    engine::GameObject* unit = bossUnit.Get();
    if (!unit) return;
    const glm::vec3 at = unit->transform.Position();
    // Keeps the mark's own height, so a unit leaving the ground does not lift it.
    transform().SetPosition({at.x, transform().Position().y, at.z});
}
