// The hero's stat-upgrade page of old: gold and prices shown, upgrades that change nothing.
#include "combat/units/CharacterSetting.h"

#include <string>

#include "core/state/GameManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

// Refreshes the page whenever it is shown and resets it on exit. OnEnable looks the price labels
// up again and writes the gold once, without following later changes; BtnExit also strips the
// buttons' listeners, so click handlers must be attached anew for the next showing.
void CharacterSetting::OnEnable() {
    for (size_t i = 0; i < upgradeBtn.size(); ++i) {
        engine::Button* button = upgradeBtn[i].Get();
        engine::GameObject* label = button ? button->gameObject->Child(0) : nullptr;
        // An unset button or one without a child stores null, replacing any label kept from an
        // earlier showing.
        needGoldText[i] = label ? label->GetComponent<engine::Text>() : nullptr;
    }
    // Without a GameManager the gold reads 0.
    if (engine::Text* gold = nowGoldText.Get())
        gold->SetText(std::to_string(GameManager::Instance() ? GameManager::Instance()->nowGold : 0));
}

void CharacterSetting::BtnExit() {
    gameObject->SetActive(false);
    if (engine::GameObject* parent = statUpParent.Get())
        for (const auto& child : parent->Children()) engine::Destroy(child.get());
    for (const engine::Ref<engine::Button>& ref : upgradeBtn) {
        engine::Button* button = ref.Get();
        // Unset slots are skipped, so a partly filled array still resets its other buttons.
        if (!button) continue;
        button->gameObject->SetActive(true);
        button->interactable = true;
        button->OnClick().RemoveAllListeners();
    }
}

void CharacterSetting::Upgrade() {
    const std::string pressed = engine::EventSystem::LastTapped().name;
    // The five stat upgrades were never given an effect.
    for (const char* name :
         {"btnPowerUpgrade", "btnSpeedUpgrade", "btnConsenUpgrade", "btnHpUpgrade", "btnDefenseUpgrade"})
        if (pressed == name) return;
}
