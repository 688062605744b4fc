// The material icons of an investment: scattered from the middle, then flown one by one to the counter.
// The icons move in the effect's own space, which hangs in front of the city camera.
#include "city/ui/InvestEffect.h"

#include "engine/core/Random.h"
#include "engine/render/QuadVisual.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float kScatter = 2.0f;  // icons scatter within this many units of the middle
constexpr float kFlightSeconds = 0.5f;
const glm::vec3 kCounterPosition{0.9f, -4.5f, 0.0f};  // where the material counter is

}  // namespace

void InvestEffect::Start() { CollectIcons(); }

void InvestEffect::CollectIcons() {
    matObj.clear();
    if (engine::GameObject* group = matGroup.Get())
        for (const auto& child : group->Children()) matObj.emplace_back(child.get());
}

void InvestEffect::Show() {
    if (matObj.empty()) CollectIcons();
    StartRoutine(ShowRoutine());
}

engine::Routine InvestEffect::ShowRoutine() {
    engine::Random& random = engine::Random::Cosmetic();
    for (const auto& icon : matObj) {
        if (!icon) continue;
        icon->transform.localPosition = glm::vec3(0.0f);
        icon->SetActive(true);
        const glm::vec3 to{random.Range(-kScatter, kScatter), random.Range(-kScatter, kScatter), 0.0f};
        engine::DOLocalMove(icon.Get(), to, kFlightSeconds).SetEase(engine::Ease::OutQuint);
    }
    co_await engine::Wait(1.0);
    for (const auto& icon : matObj) {
        if (!icon) continue;
        engine::Ref<engine::GameObject> flying = icon;
        engine::DOLocalMove(icon.Get(), kCounterPosition, kFlightSeconds).SetEase(engine::Ease::OutQuint);
        StartRoutine([](engine::Ref<engine::GameObject> target) -> engine::Routine {
            co_await engine::Wait(0.3);
            if (target) target->SetActive(false);
        }(flying));
        co_await engine::Wait(0.02);
    }
}

InvestEffect* InvestEffect::Build(engine::GameObject* parent, int count) {
    engine::GameObject* holder = engine::GameObject::Create("InvestEffect", parent);
    auto* effect = holder->AddComponent<InvestEffect>();
    engine::GameObject* group = engine::GameObject::Create("matGroup", holder);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* icon = engine::GameObject::Create("matIcon", group);
        auto* quad = icon->AddComponent<engine::QuadVisual>();
        quad->facing = engine::QuadFacing::Back;
        quad->size = {0.3f, 0.3f};
        quad->SetColor({0.75f, 0.85f, 0.95f, 1.0f});
        icon->SetActive(false);
    }
    effect->matGroup = group;
    return effect;
}
