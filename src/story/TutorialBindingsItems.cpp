// The equipment and game-goal tutorials' bindings: which real button the hole acts as at each step.
//
// "tutorial_equipment" (paths under the city's pages; "UICanvas" is the HUD canvas):
//   1      uIBtnGroup/TouchBtnStorePage                          the HUD's store button
//   10     StorePage/normalStore/boxBtnGroup/EQUIP/PACKAGE       the sets category
//   11     StorePage/normalStore/itemList/Content, entry 0       the first set (once listed)
//   12     StorePage/normalStore/detail/crystal                  the crystal price
//   13, 14, 18, 23, 26, 38                                       the open popup's btnOK
//   15     StorePage/TouchToMain                                 the store's back
//   16     uIBtnGroup/TouchBtnInventoryPage                      the HUD's bag button
//   17, 22, 25, 32, 37  InventoryPage/itemList/Content, entry 0  the first item (once listed)
//   21     InventoryPage/boxBtnGroupParent/EQUIPMENT/clothesDown the trousers tab
//   24     InventoryPage/boxBtnGroupParent/EQUIPMENT/glove       the gloves tab
//   27     InventoryPage/boxBtnGroupParent/EQUIPMENT/shoes       the shoes tab
//   30, 35 InventoryPage/upgradeBtn                              the upgrade button
//   33, 34 InventoryPage/itemList/Content, entries 1 and 2
//   36     UpperUICanvas/UpgradeAnimation/btnOK                  the upgrade result's OK, once shown
//   39     InventoryPage/TouchToMain                             the bag's back
//   49     UICanvas/sideUI/TouchBtnBattleLocation                the HUD's battle button
//   52     BattleStartPage/TouchBtnBattleStart                   the pre-battle page's start
// "tutorial_gameTarget":
//   11     UICanvas/sideUI/TouchBtnBattleLocation; BattleStartPage/btnConsumable/btnConsumable0..2 and
//          BattleStartPage/TouchBtnBattleStart switched off
//   17     BattleStartPage/btnConsumable/btnConsumable0..2 switched on; btnConsumable0 taken
//   18     BattleStartPage/consumablePage/itemList/Content, entry 0 (once listed)
//   19     BattleStartPage/TouchBtnBattleStart switched on and taken
#include "story/TutorialMethodControl.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "story/TutorialScript.h"

namespace {

constexpr const char* kStoreList = "normalStore/itemList/Content";
constexpr const char* kBagList = "itemList/Content";
constexpr const char* kBagTabs = "boxBtnGroupParent/EQUIPMENT/";
constexpr const char* kUpgradeOk = "UpperUICanvas/UpgradeAnimation/btnOK";
constexpr const char* kBoosterSlots[] = {"btnConsumable/btnConsumable0", "btnConsumable/btnConsumable1",
                                         "btnConsumable/btnConsumable2"};
constexpr const char* kBattleStart = "TouchBtnBattleStart";
constexpr const char* kBoosterList = "consumablePage/itemList/Content";
constexpr float kGameTargetHideSeconds = 4.0f;

// The HUD's battle button sits beside the page buttons, under the same canvas.
engine::Button* HudBattleButton(engine::GameObject* btnUIGroup) {
    return TutorialMethodControl::ButtonAt(btnUIGroup ? btnUIGroup->Parent() : nullptr, "sideUI/TouchBtnBattleLocation");
}

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

engine::Routine TutorialMethodControl::BindEquipment(int step, int turn) {
    co_await engine::NextFrame();
    if (!StillMine(turn)) co_return;
    engine::GameObject* store = storePage.Get();
    engine::GameObject* bag = inventoryPage.Get();
    switch (step) {
    case 1: Take(ButtonAt(btnUIGroup.Get(), "TouchBtnStorePage")); break;
    case 10: Take(ButtonAt(store, "normalStore/boxBtnGroup/EQUIP/PACKAGE")); break;
    case 11: co_await TakeEntryWhenListed(store, kStoreList, 0, {}, turn); co_return;
    case 12: Take(ButtonAt(store, "normalStore/detail/crystal")); break;
    case 13: case 14: case 18: case 23: case 26: case 38: Take(PopupOK()); break;
    case 15: Take(ButtonAt(store, "TouchToMain")); break;
    case 16: Take(ButtonAt(btnUIGroup.Get(), "TouchBtnInventoryPage")); break;
    case 17: case 22: case 25: case 32: case 37: co_await TakeEntryWhenListed(bag, kBagList, 0, {}, turn); co_return;
    case 21: Take(ButtonAt(bag, std::string(kBagTabs) + "clothesDown")); break;
    case 24: Take(ButtonAt(bag, std::string(kBagTabs) + "glove")); break;
    case 27: Take(ButtonAt(bag, std::string(kBagTabs) + "shoes")); break;
    case 30: case 35: Take(ButtonAt(bag, "upgradeBtn")); break;
    case 33: co_await TakeEntryWhenListed(bag, kBagList, 1, {}, turn); co_return;
    case 34: co_await TakeEntryWhenListed(bag, kBagList, 2, {}, turn); co_return;
    case 36: {
        // The overlay stays hidden while the upgrade plays; it is back the moment the result's OK shows.
        co_await engine::WaitUntil([] {
            const engine::GameObject* ok = engine::World::Get().Find(kUpgradeOk, true);
            return ok && ok->ActiveInHierarchy();
        });
        if (!StillMine(turn)) co_return;
        engine::GameObject* ok = engine::World::Get().Find(kUpgradeOk, true);
        engine::Button* button = ok ? ok->GetComponent<engine::Button>() : nullptr;
        if (button) button->interactable = true;
        if (TutorialScript* tutorial = tutorialScript.Get()) tutorial->ShowDelayedStepNow();
        Take(button);
        break;
    }
    case 39: Take(ButtonAt(bag, "TouchToMain")); break;
    case 49: Take(HudBattleButton(btnUIGroup.Get())); break;
    case 52:
        // The tutorial ends by starting a battle; the battle's tutorial follows from this key.
        TutorialScript::MarkCleared("tutorial_equipment");
        Take(ButtonAt(battleStartPage.Get(), kBattleStart));
        break;
    default: break;
    }
    Finish(turn);
}

engine::Routine TutorialMethodControl::BindGameTarget(int step, int turn) {
    co_await engine::NextFrame();
    if (!StillMine(turn)) co_return;
    engine::GameObject* page = battleStartPage.Get();
    switch (step) {
    case 11: {
        Take(HudBattleButton(btnUIGroup.Get()));
        Finish(turn);
        const auto switchOff = [this] {
            for (const char* slot : kBoosterSlots) SwitchButton(battleStartPage.Get(), slot, false);
            SwitchButton(battleStartPage.Get(), kBattleStart, false);
        };
        switchOff();
        // The page turns its start back on when it shows: until the steps that bring them in, the
        // boosters and the start stay off.
        co_await engine::WaitUntil([this] { return !battleStartPage || Shown(battleStartPage); });
        const TutorialScript* tutorial = tutorialScript.Get();
        if (battleStartPage && tutorial && !tutorial->isEnd && tutorial->currentStep < 17) switchOff();
        co_return;
    }
    case 12:
        Finish(turn);
        if (TutorialScript* tutorial = tutorialScript.Get()) co_await tutorial->DelayAction(kGameTargetHideSeconds);
        co_return;
    case 17: {
        co_await engine::WaitUntil([this] { return !battleStartPage || Shown(battleStartPage); });
        if (!battleStartPage || !StillMine(turn)) co_return;
        for (const char* slot : kBoosterSlots) SwitchButton(battleStartPage.Get(), slot, true);
        Take(ButtonAt(battleStartPage.Get(), kBoosterSlots[0]));
        break;
    }
    case 18: co_await TakeEntryWhenListed(page, kBoosterList, 0, {}, turn); co_return;
    case 19:
        TutorialScript::MarkCleared("tutorial_gameTarget");
        SwitchButton(page, kBattleStart, true);
        Take(ButtonAt(page, kBattleStart));
        break;
    default: break;
    }
    Finish(turn);
}
