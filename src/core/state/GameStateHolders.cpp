// The marked game-state holders, kept by Ref so a holder destroyed on its own is simply passed over.
#include "core/state/GameStateHolders.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace {

std::vector<engine::Ref<engine::GameObject>>& Holders() {
    static std::vector<engine::Ref<engine::GameObject>> holders;
    return holders;
}

}  // namespace

void HoldGameState(engine::GameObject* holder) {
    if (!holder) return;
    auto& holders = Holders();
    std::erase_if(holders, [](const engine::Ref<engine::GameObject>& ref) { return !ref; });
    if (std::none_of(holders.begin(), holders.end(), [holder](const auto& ref) { return ref.Get() == holder; }))
        holders.emplace_back(holder);
}

void DestroyGameStateHolders() {
    auto holders = std::move(Holders());
    Holders().clear();
    for (auto& ref : holders)
        if (engine::GameObject* holder = ref.Get()) engine::Destroy(holder);
}
