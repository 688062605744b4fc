// The hero figure's colours and its defeat.
#include "combat/units/RigController.h"

#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "core/events/EventManager.h"
#include "engine/render/Visual.h"
#include "engine/scene/GameObject.h"

void RigController::Paint(const engine::Color* color) {
    // The figure: the visuals on the hero itself and on its animated rig (child 4), not its effects.
    std::vector<engine::GameObject*> parts{gameObject};
    if (engine::GameObject* rig = gameObject->Child(4)) parts.push_back(rig);
    for (engine::GameObject* part : parts)
        for (const auto& c : part->Components())
            if (auto* visual = dynamic_cast<engine::Visual*>(c.get())) {
                if (color) visual->blockColor = *color;
                else visual->blockColor.reset();
            }
}

void RigController::NoneHitColor() {
    noneHitColor = true;
    blink.Stop();
    Paint(&kNoneHitColor);
}

void RigController::ResetColor() {
    noneHitColor = false;
    blink.Stop();
    Paint(nullptr);
}

void RigController::HitBlinkEffect() {
    if (noneHitColor) return;
    blink.Stop();
    blink = StartRoutine(BlinkRoutine());
}

engine::Routine RigController::BlinkRoutine() {
    Paint(&kHitBlinkColor);
    co_await engine::Wait(kHitBlinkSeconds);
    Paint(noneHitColor ? &kNoneHitColor : nullptr);
}

void RigController::FinishAnimation() {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!(battle && battle->isMissionEnd)) EventManager::Instance().Broadcast("DefeatMission");
    if (battle) battle->isMissionEnd = true;
    StopAllRoutines();
    isDefeated = true;
    if (auto* unit = gameObject->GetComponent<AIAction>()) unit->isFinish = true;
}
