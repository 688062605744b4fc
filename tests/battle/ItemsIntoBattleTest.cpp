// From the bag to the battle, as a player goes: a box opened from the inventory page and its piece
// worn, three equal pieces merged and the result worn; the hero of the next battle has the health the
// worn pieces give, and the save holds the bag and the slots.
#include <algorithm>
#include <string>

#include "combat/units/UserAction.h"
#include "core/shell/PopUpController.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ui/InventoryPageController.h"
#include "items/ui/ItemReveals.h"
#include "support/BattleFlowWorld.h"

namespace {

constexpr const char* kPage = "UICanvas/InventoryPage";

class ItemsIntoBattle : public BattleFlow {
protected:
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    void Yes(const char* question) {
        PopUpController* popups = PopUpController::Instance();
        ASSERT_NE(popups->Top(), nullptr);
        ASSERT_EQ(popups->Top()->message, question);
        popups->SelectYes();
        world->RunFrames(2);
    }
    // Taps the list entry of the record with this "GETORDER" in the category now shown.
    void TapRecord(InventoryPageController* page, int getOrder) {
        const engine::Json& list = page->itemJSONArray;
        for (size_t i = 0; i < list.Count(); ++i)
            if (list[i]["GETORDER"].AsInt() == getOrder)
                return Tap(std::string(kPage) + "/itemList/Content/item" + std::to_string(i));
        FAIL() << "no entry for the record " << getOrder;
    }
    static std::string TypeOf(const std::string& key) { return ItemCatalogue::Instance()->allItem.at(key).itemType; }
    static engine::Json Equip() { return GameManager::Instance()->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"]; }
    static float Health() { return HeroStats::Instance()->finalStat.Get("health"); }
};

}  // namespace

TEST_F(ItemsIntoBattle, ABoxAndAnUpgradeFromTheBagReachTheNextBattleAndTheSave) {
    GameManager* gm = nullptr;
    float healthBefore = 0.0f, healthWorn = 0.0f;
    int boxPiece = 0, merged = 0;
    std::string pieceType;
    EnterBattle([&] {
        gm = GameManager::Instance();
        Inventory::AddInventoryItem("specialEquipBox", 1, std::nullopt, true);
        for (int i = 0; i < 3; ++i) Inventory::AddInventoryItem("semiHeroDown", 2, ItemStatMap{{"HP", 2}}, false);
        healthBefore = Health();

        // The box, opened from the "기타" tab and turned over by a touch.
        Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
        InventoryPageController* page = InventoryPageController::Instance();
        ASSERT_NE(page, nullptr);
        Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
        Tap(std::string(kPage) + "/itemList/Content/item0");
        Yes(kAskOpenBox);
        GetItemScript* grants = GetItemScript::Instance();
        ASSERT_EQ(grants->newItemJSON.Count(), 1u);
        const engine::Json piece = grants->newItemJSON[size_t{0}].Clone();
        boxPiece = piece["GETORDER"].AsInt();
        EXPECT_GE(piece["RATING"].AsInt(), 3) << "a special box gives B or better";
        auto* reveal = dynamic_cast<RandomBoxAnimation*>(grants->randomBoxAnimation);
        ASSERT_NE(reveal, nullptr);
        ASSERT_TRUE(world->RunUntil([&] { return reveal->touchSceenBtn && reveal->touchSceenBtn->ActiveSelf(); }, 10.0f));
        Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
        ASSERT_TRUE(world->RunUntil([&] { return reveal->btnOKObj && reveal->btnOKObj->ActiveSelf(); }, 10.0f));
        Tap("UpperUICanvas/RandomBoxAnimation/btnOK");
        ASSERT_TRUE(page->gameObject->ActiveInHierarchy());

        // The piece worn from its category of the "장비" tab.
        pieceType = TypeOf(piece["KEY"].AsString());
        Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftEquipment");
        Tap(std::string(kPage) + "/boxBtnGroupParent/EQUIPMENT/" + pieceType);
        TapRecord(page, boxPiece);
        Yes(kAskEquip);
        const std::string pieceSlot = pieceType == "accesary" ? "accesary1" : pieceType;
        EXPECT_EQ(Equip()[pieceSlot]["GETORDER"].AsInt(), boxPiece);

        // Three equal lower pieces merged into one of rating 3, and the result worn.
        Tap(std::string(kPage) + "/boxBtnGroupParent/EQUIPMENT/clothesDown");
        Tap(std::string(kPage) + "/upgradeBtn");
        ASSERT_EQ(page->ListEntries().size(), 3u);
        for (int i : {0, 1, 2}) Tap(std::string(kPage) + "/itemList/Content/item" + std::to_string(i));
        const int total = gm->inventoryJSON["TOTAL"].AsInt();
        Tap(std::string(kPage) + "/upgradeBtn");
        merged = total + 1;
        auto* upgrade = dynamic_cast<UpgradeAnimation*>(grants->upgradeAnimation);
        ASSERT_NE(upgrade, nullptr);
        ASSERT_TRUE(world->RunUntil([&] { return upgrade->btnOKObj && upgrade->btnOKObj->ActiveSelf(); }, 10.0f));
        Tap("UpperUICanvas/UpgradeAnimation/btnOK");
        TapRecord(page, merged);
        Yes(kAskEquip);
        const engine::Json worn = Equip()["clothesDown"];
        EXPECT_EQ(worn["GETORDER"].AsInt(), merged);
        EXPECT_EQ(worn["KEY"].AsString(), "semiHeroDown");
        EXPECT_EQ(worn["RATING"].AsInt(), 3);
        // Its main stat "HP" was rolled afresh at rank 3 (6 to 10): 10 health a point.
        healthWorn = Health();
        EXPECT_GE(healthWorn, healthBefore + 60.0f);
        Tap(std::string(kPage) + "/TouchToMain");
    });

    // The next battle's hero has the health of what it wears.
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->unitData.health100, healthWorn);

    // The save: the bag without the box and the three, the slots holding the worn records.
    const engine::Json saved = NextSave();
    const engine::Json equip = saved["CharacterData"]["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"];
    EXPECT_EQ(equip["clothesDown"]["GETORDER"].AsInt(), merged);
    EXPECT_EQ(equip["clothesDown"]["RATING"].AsInt(), 3);
    const engine::Json bag = saved["InventoryData"];
    EXPECT_EQ(bag["BOX"]["box"].Count(), 0u);
    EXPECT_EQ(bag["EQUIPMENT"]["clothesDown"].Count(), pieceType == "clothesDown" ? 2u : 1u);
    bool pieceKept = false;
    for (const auto& [category, list] : bag["EQUIPMENT"].Items())
        for (const engine::Json& record : list.Elements()) pieceKept = pieceKept || record["GETORDER"].AsInt() == boxPiece;
    EXPECT_TRUE(pieceKept);
}
