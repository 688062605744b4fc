// The inventory page in the city scene: opened from the HUD's bag button, its tabs, counts and both
// sorts written back into the bag, the healing items, wearing and taking off with the accessory and
// full-set rules, and the choice of three equal items for an upgrade.
#include "support/ItemPageTest.h"

#include <algorithm>
#include <set>

#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ui/InventoryEdgeEffect.h"
#include "items/ui/InventoryPageController.h"
#include "items/ui/ItemReveals.h"

namespace {

constexpr const char* kPage = "UICanvas/InventoryPage";

class InventoryPageTest : public ItemPageTest {
protected:
    InventoryPageController* OpenBag() {
        Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
        InventoryPageController* page = InventoryPageController::Instance();
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(page && page->gameObject->ActiveInHierarchy());
        return page;
    }
    void TapCategory(const std::string& classKey, const std::string& category) {
        Tap(std::string(kPage) + "/boxBtnGroupParent/" + classKey + "/" + category);
    }
    void TapEntry(int order) { Tap(std::string(kPage) + "/itemList/Content/item" + std::to_string(order)); }
    void Yes() {
        PopUpController::Instance()->SelectYes();
        world->RunFrames(2);
    }
    void No() {
        PopUpController::Instance()->SelectNo();
        world->RunFrames(2);
    }
    static engine::Json Grant(const std::string& key, int rating, ItemStatMap stats = {{"POW", 2}}) {
        const bool noStat = key.find("Box") != std::string::npos || key == "lottery";
        return Inventory::AddInventoryItem(key, rating, noStat ? std::nullopt : std::optional<ItemStatMap>(stats),
                                           false);
    }
    static engine::Json Equip() { return GameManager::Instance()->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"]; }
    static std::vector<int> Orders(const engine::Json& list) {
        std::vector<int> orders;
        for (const engine::Json& record : list.Elements()) orders.push_back(record["GETORDER"].AsInt());
        return orders;
    }
    static std::string EntryName(InventoryPageController* page, size_t order) {
        return page->ListEntries().at(order)->Child(0)->GetComponent<engine::Text>()->GetText();
    }
    // The bag of the next local save, written by the page's save request.
    engine::Json SavedBag() { return SavedDocument()["InventoryData"]; }
};

}  // namespace

// The bag button opens the page on the equipment tab over a blocked city; another tab shows its own
// categories; the close brings the HUD back; opening again lands on the equipment tab once more.
TEST_F(InventoryPageTest, TheBagButtonOpensThePageOnTheEquipmentTab) {
    engine::GameObject* hudButtons = LocalMapUIViewController::Instance()->uIBtnGroup.Get();
    InventoryPageController* page = OpenBag();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_classKey, "EQUIPMENT");
    EXPECT_EQ(page->m_categoryKey, "clothesUp");
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_FALSE(hudButtons->ActiveSelf());
    EXPECT_EQ(TopPopup(), "");  // not the "not ready" notice

    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftConsumable");
    EXPECT_EQ(page->m_classKey, "CONSUMABLE");
    EXPECT_EQ(page->m_categoryKey, "restore");
    EXPECT_FALSE(page->upgradeBtn->ActiveSelf());
    EXPECT_TRUE(page->selectedBoxBtnGroup[1]->ActiveSelf());
    EXPECT_FALSE(page->selectedBoxBtnGroup[0]->ActiveSelf());
    // The new game's ten large healing potions in two stacks of five.
    ASSERT_EQ(page->ListEntries().size(), 2u);
    EXPECT_EQ(EntryName(page, 0), "대형 회복약 x 5");
    TapCategory("CONSUMABLE", "booster");
    EXPECT_EQ(page->m_categoryKey, "booster");
    EXPECT_TRUE(page->ListEntries().empty());  // no booster array: an empty list

    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftSkill");
    EXPECT_TRUE(page->upgradeBtn->ActiveSelf());
    Tap(std::string(kPage) + "/TouchToMain");
    EXPECT_FALSE(page->gameObject->ActiveSelf());
    EXPECT_TRUE(hudButtons->ActiveSelf());
    EXPECT_FALSE(gm->blockCityScroll);

    page = OpenBag();
    EXPECT_EQ(page->m_classKey, "EQUIPMENT");
    EXPECT_EQ(page->m_categoryKey, "clothesUp");
}

// "SAMEITEM" counts records of one key and rating; a stack counts once; the name shows a stack's size.
TEST_F(InventoryPageTest, SameItemCountsRecordsOfOneKeyAndRating) {
    for (int i = 0; i < 3; ++i) Grant("entryEquipBox", 1);
    Grant("entryEquipBox", 2);
    for (int i = 0; i < 5; ++i) Inventory::AddInventoryItem("normalEquipBox", 1, std::nullopt, true);
    InventoryPageController* page = OpenBag();
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
    const engine::Json boxes = gm->inventoryJSON["BOX"]["box"];
    ASSERT_EQ(boxes.Count(), 5u);
    for (const engine::Json& record : boxes.Elements()) {
        const std::string key = record["KEY"].AsString();
        const int expected = key == "entryEquipBox" && record["RATING"].AsInt() == 1 ? 3 : 1;
        EXPECT_EQ(record["SAMEITEM"].AsInt(), expected) << key << " " << record["RATING"].AsInt();
    }
    ASSERT_EQ(page->ListEntries().size(), 5u);
    EXPECT_EQ(EntryName(page, 4), "일반 장비 상자 x 5");
    // The counts are saved with the records.
    const engine::Json saved = SavedBag()["BOX"]["box"];
    ASSERT_EQ(saved.Count(), 5u);
    EXPECT_EQ(saved[0]["SAMEITEM"].AsInt(), 3);
}

// Both sorts rewrite the stored array: grade puts rating 5 first and one rating in catalogue order,
// time puts the newest first. Records of one key, a key outside the catalogue and a rating outside 1
// to 5 are all kept, none doubled, and the save holds the new order.
TEST_F(InventoryPageTest, SortsRewriteTheBagWithoutLosingOrDoublingRecords) {
    const int a = Grant("redHeroUp", 2)["GETORDER"].AsInt();
    const int b = Grant("semiHeroUp", 5)["GETORDER"].AsInt();
    const int c = Grant("semiHeroUp", 2)["GETORDER"].AsInt();
    const int d = Grant("redHeroUp", 5)["GETORDER"].AsInt();
    const int e = Grant("semiHeroUp", 2)["GETORDER"].AsInt();
    // A record the catalogue no longer knows, and one with a broken rating.
    engine::Json list = gm->inventoryJSON["EQUIPMENT"]["clothesUp"];
    engine::Json lost = Grant("semiHeroUp", 1);
    lost["KEY"] = "retiredSuitUp";
    const int f = lost["GETORDER"].AsInt();
    engine::Json broken = Grant("redHeroUp", 1);
    broken["RATING"] = 9;
    const int g = broken["GETORDER"].AsInt();
    ASSERT_EQ(list.Count(), 7u);

    InventoryPageController* page = OpenBag();
    // The page opens in time order: newest first.
    EXPECT_EQ(Orders(list), (std::vector<int>{g, f, e, d, c, b, a}));
    EXPECT_EQ(page->ListEntries().size(), 7u);

    Tap(std::string(kPage) + "/sortingBtn");
    EXPECT_EQ(page->nowSortingMode, "grade");
    // Rating 5: semiHero before redHero (catalogue order); rating 2 likewise, one key's records in
    // their previous order; then the two records no grade sort can place, in their order.
    EXPECT_EQ(Orders(list), (std::vector<int>{b, d, e, c, a, g, f}));
    EXPECT_EQ(page->ListEntries().size(), 7u);
    EXPECT_EQ(Orders(SavedBag()["EQUIPMENT"]["clothesUp"]), Orders(list));

    Tap(std::string(kPage) + "/sortingBtn");
    EXPECT_EQ(page->nowSortingMode, "time");
    EXPECT_EQ(Orders(list), (std::vector<int>{g, f, e, d, c, b, a}));
    EXPECT_EQ(Orders(SavedBag()["EQUIPMENT"]["clothesUp"]), Orders(list));
    // A category chosen again keeps the sort mode.
    TapCategory("EQUIPMENT", "clothesDown");
    TapCategory("EQUIPMENT", "clothesUp");
    EXPECT_EQ(Orders(list), (std::vector<int>{g, f, e, d, c, b, a}));
}

// A healing item is used only while the hero is hurt and the saved ratio is below 1; its use heals,
// takes one from the stack and says so; a booster points to the battle start.
TEST_F(InventoryPageTest, HealingItemsOnlyForAHurtHero) {
    HeroStats* hero = HeroStats::Instance();
    ASSERT_NE(hero, nullptr);
    InventoryPageController* page = OpenBag();
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftConsumable");
    struct Case {
        float healthNowShare;
        float ratio;
        const char* popup;
    };
    for (const Case& c : {Case{1.0f, 1.0f, kHpEnough}, Case{0.5f, 1.0f, kHpEnough}, Case{1.0f, 0.0f, kHpEnough},
                          Case{0.0f, 0.0f, kAskRestore}}) {
        hero->finalStat.Set("healthNow", hero->finalStat.Get("health") * c.healthNowShare);
        gm->dataJSON["ID"]["HPRATIO"] = c.ratio;
        TapEntry(0);
        EXPECT_EQ(TopPopup(), c.popup) << c.healthNowShare << " " << c.ratio;
        if (std::string(c.popup) == kHpEnough) No();
    }
    const int before = gm->inventoryJSON["CONSUMABLE"]["restore"][0]["COUNT"].AsInt();
    Yes();
    EXPECT_EQ(TopPopup(), kRestored);
    EXPECT_GT(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);
    EXPECT_LE(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), 1.0f);
    EXPECT_LE(hero->finalStat.Get("healthNow"), hero->finalStat.Get("health"));
    EXPECT_EQ(gm->inventoryJSON["CONSUMABLE"]["restore"][0]["COUNT"].AsInt(), before - 1);
    EXPECT_EQ(EntryName(page, 0), "대형 회복약 x " + std::to_string(before - 1));
    EXPECT_EQ(SavedBag()["CONSUMABLE"]["restore"][0]["COUNT"].AsInt(), before - 1);
    No();

    Inventory::AddInventoryItem("atkBooster", 1, std::nullopt, true);
    TapCategory("CONSUMABLE", "booster");
    TapEntry(0);
    EXPECT_EQ(TopPopup(), kBoosterNotice);
}

// A box stack asks before it opens; a ticket asks, and yes opens its lottery card (the card takes the
// ticket it plays).
TEST_F(InventoryPageTest, BoxesAndTicketsAskFirst) {
    Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    OpenBag();
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
    TapEntry(0);
    EXPECT_EQ(TopPopup(), kAskLottery);
    No();
    EXPECT_EQ(gm->inventoryJSON["BOX"]["box"][0]["COUNT"].AsInt(), 2);
    TapEntry(0);
    Yes();
    EXPECT_EQ(TopPopup(), "");
    EXPECT_NE(engine::World::Get().Find("UICanvas/Lottery"), nullptr);
    EXPECT_EQ(gm->inventoryJSON["BOX"]["box"][0]["COUNT"].AsInt(), 1);
    LocalMapUIViewController::Instance()->TouchToMain();
    world->RunFrames(2);
    Grant("normalEquipBox", 1);
    OpenBag();
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
    TapEntry(1);
    EXPECT_EQ(TopPopup(), kAskOpenBox);
    No();
    EXPECT_EQ(gm->inventoryJSON["BOX"]["box"].Count(), 2u);
}

// Accessories: a first fills slot 1, a second key slot 2, a key already worn replaces its own slot,
// and a third key with both full replaces one of the two, so no key is ever worn twice.
TEST_F(InventoryPageTest, AccessoriesFollowTheTwoSlotRule) {
    const engine::Json muffler = Grant("muffler", 1).Clone();
    const engine::Json goggle = Grant("goggle", 1).Clone();
    const engine::Json goggle2 = Grant("goggle", 3).Clone();
    const engine::Json cape = Grant("cape", 2).Clone();
    InventoryPageController* page = OpenBag();
    TapCategory("EQUIPMENT", "accesary");
    ASSERT_EQ(page->ListEntries().size(), 4u);
    page->EquipWithSound(muffler);
    EXPECT_EQ(Equip()["accesary1"]["KEY"].AsString(), "muffler");
    page->EquipWithSound(goggle);
    EXPECT_EQ(Equip()["accesary2"]["KEY"].AsString(), "goggle");
    page->EquipWithSound(goggle2);
    EXPECT_EQ(Equip()["accesary2"]["GETORDER"].AsInt(), goggle2["GETORDER"].AsInt());
    EXPECT_EQ(Equip()["accesary1"]["KEY"].AsString(), "muffler");
    // A third key with both slots full replaces one of the two, drawn.
    std::set<std::string> replaced;
    for (int i = 0; i < 12; ++i) {
        Equip()["accesary1"] = muffler;
        Equip()["accesary2"] = goggle;
        page->EquipWithSound(cape);
        const std::string after1 = Equip()["accesary1"]["KEY"].AsString();
        const std::string after2 = Equip()["accesary2"]["KEY"].AsString();
        ASSERT_TRUE(after1 == "cape" ? after2 == "goggle" : after1 == "muffler" && after2 == "cape");
        replaced.insert(after1 == "cape" ? "accesary1" : "accesary2");
    }
    EXPECT_EQ(replaced.size(), 2u);  // both slots were drawn
    // The slot buttons show what is worn.
    EXPECT_TRUE(page->itemSlot["accesary1"]->GetComponent<engine::Button>()->interactable);
}

// The four pieces of one set worn through the list show the set's decorations and passive icon, and
// the hero's stats change; one taken off through its slot hides them again. A skill slot emptied gives
// the default skill at level 1.
TEST_F(InventoryPageTest, AWornSetShowsItsSkillAndTakingAPieceOffEndsIt) {
    for (const char* key : {"semiHeroUp", "semiHeroDown", "semiHeroGlove", "semiHeroShoes"})
        Grant(key, 2, {{"POW", 7}});
    InventoryPageController* page = OpenBag();
    const float powBefore = HeroStats::Instance()->finalStat.Get("POW");
    for (const char* category : {"clothesUp", "clothesDown", "glove", "shoes"}) {
        TapCategory("EQUIPMENT", category);
        TapEntry(0);
        EXPECT_EQ(TopPopup(), kAskEquip);
        Yes();
        EXPECT_EQ(Equip()[category]["RATING"].AsInt(), 2) << category;
    }
    EXPECT_EQ(HeroStats::Instance()->setSkill, "semiHero");
    for (const auto& effect : page->fullSetEffectGroup) EXPECT_TRUE(effect->ActiveSelf());
    ASSERT_TRUE(page->passiveIconSpr->gameObject->ActiveSelf());
    EXPECT_EQ(page->passiveIconSpr->sprite, *SpriteDictionary::Instance()->passiveSkillSprDic.Find("semiHero"));
    EXPECT_GT(HeroStats::Instance()->finalStat.Get("POW"), powBefore);
    EXPECT_EQ(page->statTextObj["POW"]->GetText(), fmt::format("{}", HeroStats::Instance()->finalStat.Get("POW")));

    Tap(std::string(kPage) + "/glove");
    EXPECT_EQ(TopPopup(), kAskDetach);
    Yes();
    EXPECT_TRUE(Equip()["glove"].IsNull());
    EXPECT_EQ(HeroStats::Instance()->setSkill, "");
    for (const auto& effect : page->fullSetEffectGroup) EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_FALSE(page->passiveIconSpr->gameObject->ActiveSelf());
    EXPECT_FALSE(page->itemSlot["glove"]->GetComponent<engine::Button>()->interactable);

    // Skills: a worn normal skill, then its slot emptied.
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftSkill");
    const engine::Json skill = Grant("explosionBall", 3).Clone();
    page->EquipWithSound(skill);
    EXPECT_EQ(HeroStats::Instance()->equipSkillNormal, "explosionBall");
    EXPECT_EQ(HeroStats::Instance()->equipSkillNormalLevel, 3);
    page->DetachEquipAction("normal");
    EXPECT_EQ(HeroStats::Instance()->equipSkillNormal, "heroCharge");
    EXPECT_EQ(HeroStats::Instance()->equipSkillNormalLevel, 1);
    page->DetachEquipAction("normal");  // an empty slot: nothing happens
    EXPECT_TRUE(Equip()["normal"].IsNull());
}

// The choice of an upgrade: only three or more unworn records of one key and a rating up to 4 are
// offered; a worn record never is; a tap chooses and a second tap un-chooses; a fourth is refused;
// the button is tappable only with three chosen.
// The drawn figure wears what the battle's hero figure wears: the red suit's top in its red, and the
// plain blue top again once it comes off; bare hands show the skin.
TEST_F(InventoryPageTest, TheFigureWearsTheColoursOfTheHerosSkins) {
    const engine::Json top = Grant("redHeroUp", 2).Clone();
    InventoryPageController* page = OpenBag();
    const auto colour = [&](const char* slot) { return page->figureParts.at(slot)->color; };
    const engine::Color plainTop = colour("clothesUp");
    EXPECT_EQ(plainTop, engine::Color(0x3a / 255.0f, 0x64 / 255.0f, 0xc8 / 255.0f, 1.0f));
    page->EquipWithSound(top);
    EXPECT_EQ(colour("clothesUp"), engine::Color(0xc8 / 255.0f, 0x32 / 255.0f, 0x32 / 255.0f, 1.0f));
    page->DetachEquipAction("clothesUp");
    EXPECT_EQ(colour("clothesUp"), plainTop);
    EXPECT_NE(colour("glove"), colour("clothesUp"));
}

TEST_F(InventoryPageTest, TheUpgradeOffersOnlyThreeEqualUnwornItems) {
    for (int i = 0; i < 4; ++i) Grant("redHeroUp", 4);
    for (int i = 0; i < 3; ++i) Grant("redHeroUp", 5);  // the top rating is never offered
    for (int i = 0; i < 2; ++i) Grant("semiHeroUp", 2);  // two are not enough
    for (int i = 0; i < 3; ++i) Grant("powerSuitUp", 3);
    const engine::Json worn = Grant("tacticalUp", 1).Clone();
    for (int i = 0; i < 2; ++i) Grant("tacticalUp", 1);  // three, one of them worn: two unworn are not enough
    InventoryPageController* page = OpenBag();
    page->EquipWithSound(worn);
    Tap(std::string(kPage) + "/upgradeBtn");
    ASSERT_TRUE(page->upgradeMode);
    EXPECT_TRUE(page->upgradeText->ActiveSelf());
    EXPECT_FALSE(page->sortingBtn->ActiveSelf());
    EXPECT_FALSE(page->upgradeBtn->GetComponent<engine::Button>()->interactable);
    // Four red pieces of rating 4 first, then three power suits of rating 3.
    const std::vector<engine::GameObject*> entries = page->ListEntries();
    ASSERT_EQ(entries.size(), 7u);
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(EntryName(page, i), i < 4 ? "레드 히어로 상의" : "파워 슈트 상의") << i;

    TapEntry(0);
    EXPECT_TRUE(entries[0]->Child(3)->ActiveSelf());
    EXPECT_TRUE(entries[6]->Child(4)->ActiveSelf());  // another key is covered
    EXPECT_FALSE(entries[6]->GetComponent<engine::Button>()->interactable);
    TapEntry(0);  // un-chosen
    EXPECT_FALSE(entries[0]->Child(3)->ActiveSelf());
    EXPECT_TRUE(page->upgradeItemGetorderList.empty());
    EXPECT_FALSE(entries[6]->Child(4)->ActiveSelf());
    for (int order : {0, 1, 2}) TapEntry(order);
    EXPECT_EQ(page->upgradeItemGetorderList.size(), 3u);
    EXPECT_TRUE(page->upgradeBtn->GetComponent<engine::Button>()->interactable);
    // A fourth of the same key is covered, and refused even when called.
    EXPECT_FALSE(entries[3]->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(entries[3]->Child(4)->ActiveSelf());
    page->SelectUpgradeItem(3);
    EXPECT_EQ(page->upgradeItemGetorderList.size(), 3u);
    EXPECT_FALSE(entries[3]->Child(3)->ActiveSelf());
    TapEntry(2);  // one un-chosen: the button is not tappable any more
    EXPECT_EQ(page->upgradeItemGetorderList.size(), 2u);
    EXPECT_FALSE(page->upgradeBtn->GetComponent<engine::Button>()->interactable);

    // Another category leaves choice mode.
    TapCategory("EQUIPMENT", "clothesDown");
    EXPECT_FALSE(page->upgradeMode);
    EXPECT_TRUE(page->sortingBtn->ActiveSelf());
    EXPECT_TRUE(page->upgradeBtn->GetComponent<engine::Button>()->interactable);
}

// A worn record that left the bag (a save from before the fix) empties its slot when the page shows.
TEST_F(InventoryPageTest, ASlotNeverKeepsARecordThatLeftTheBag) {
    const engine::Json piece = Grant("redHeroDown", 3).Clone();
    InventoryPageController* page = OpenBag();
    page->EquipWithSound(piece);
    ASSERT_EQ(Equip()["clothesDown"]["GETORDER"].AsInt(), piece["GETORDER"].AsInt());
    Tap(std::string(kPage) + "/TouchToMain");
    Inventory::RemoveInventoryItem(piece["GETORDER"].AsInt(), "EQUIPMENT", "clothesDown", false);
    page = OpenBag();
    EXPECT_TRUE(Equip()["clothesDown"].IsNull());
    EXPECT_FALSE(page->itemSlot["clothesDown"]->GetComponent<engine::Button>()->interactable);
    // Nor can a record that is no longer held be worn.
    engine::Log::Clear();
    page->EquipWithSound(piece);
    EXPECT_TRUE(Equip()["clothesDown"].IsNull());
    EXPECT_TRUE(engine::Log::Contains("가방에 없어 장착할 수 없습니다"));
}

// An item granted before the visit blinks as new for the whole visit and loses its mark once the
// player is back on the main HUD, even when a sort moved it meanwhile.
TEST_F(InventoryPageTest, ANewItemKeepsItsMarkForTheVisit) {
    for (const char* key : {"redHeroUp", "semiHeroUp"}) Grant(key, 3);
    for (engine::Json record : gm->inventoryJSON["EQUIPMENT"]["clothesUp"].Elements()) record["ISNEW"] = false;
    const int fresh = Grant("tacticalUp", 5)["GETORDER"].AsInt();
    InventoryPageController* page = OpenBag();
    engine::GameObject* mark = page->ListEntries().at(0)->Child(5);
    EXPECT_TRUE(mark->ActiveSelf());
    EXPECT_FALSE(page->ListEntries().at(1)->Child(5)->ActiveSelf());
    world->RunSeconds(3.0f);
    EXPECT_NEAR(mark->GetComponent<engine::Image>()->color.a, 0.5f, 0.05f);  // the blink's low point
    Tap(std::string(kPage) + "/sortingBtn");  // grade: the new record moves to the top of another order
    const auto isNew = [&] {
        for (const engine::Json& record : gm->inventoryJSON["EQUIPMENT"]["clothesUp"].Elements())
            if (record["GETORDER"].AsInt() == fresh) return record["ISNEW"].AsBool();
        return false;
    };
    EXPECT_TRUE(isNew());
    Tap(std::string(kPage) + "/TouchToMain");
    world->RunFrames(2);
    EXPECT_FALSE(isNew());
    for (const engine::Json& record : gm->inventoryJSON["EQUIPMENT"]["clothesUp"].Elements())
        EXPECT_FALSE(record["ISNEW"].AsBool());
}

// Sorting the bag again and again while a new item shows starts no more routines than sorting it
// once: one blink for the mark and one clear waiting for the way back, not one of each per sort.
TEST_F(InventoryPageTest, SortingOverANewItemDoesNotPileUpRoutines) {
    Grant("redHeroUp", 3);
    const int fresh = Grant("tacticalUp", 5)["GETORDER"].AsInt();
    OpenBag();
    Tap(std::string(kPage) + "/sortingBtn");
    world->RunSeconds(3.0f);  // what a sort sets off for a moment is over
    const size_t afterOneSort = world->RunningRoutineCount();
    for (int i = 0; i < 40; ++i) {
        Tap(std::string(kPage) + "/sortingBtn");
        world->RunFrames(2);
    }
    world->RunSeconds(3.0f);
    EXPECT_LE(world->RunningRoutineCount(), afterOneSort + 1);
    Tap(std::string(kPage) + "/TouchToMain");
    world->RunFrames(2);
    for (const engine::Json& record : gm->inventoryJSON["EQUIPMENT"]["clothesUp"].Elements())
        if (record["GETORDER"].AsInt() == fresh) {
            EXPECT_FALSE(record["ISNEW"].AsBool());
        }
}

// Shown again after a reveal the page keeps its tab; the frame's two glints run round it at opposite corners.
TEST_F(InventoryPageTest, ARevealKeepsTheTabAndTheGlintsRunRoundTheFrame) {
    InventoryPageController* page = OpenBag();
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
    page->afterBoxOpen = true;
    page->gameObject->SetActive(false);
    page->gameObject->SetActive(true);
    EXPECT_EQ(page->m_classKey, "BOX");
    EXPECT_FALSE(page->afterBoxOpen);
    page->gameObject->SetActive(false);
    page->gameObject->SetActive(true);
    EXPECT_EQ(page->m_classKey, "EQUIPMENT");

    engine::GameObject* frame = world->Find(std::string(kPage) + "/edgeFrame");
    ASSERT_NE(frame, nullptr);
    auto* edge = frame->GetComponent<InventoryEdgeEffect>();
    const auto at = [](const engine::Ref<engine::GameObject>& glint) {
        return engine::RectTransform::Of(glint.Get())->anchoredPosition;
    };
    const glm::vec2 corner = edge->halfSize * edge->maxValue;
    // Half way through each rest, every two seconds: one leg more, x, then y, then x, then y again.
    world->RunSeconds(1.5f);
    const glm::vec2 legs[] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& leg : legs) {
        EXPECT_NEAR(at(edge->effect1).x, corner.x * leg.x, 1.0f);
        EXPECT_NEAR(at(edge->effect1).y, corner.y * leg.y, 1.0f);
        EXPECT_NEAR(at(edge->effect2).x, -corner.x * leg.x, 1.0f);
        EXPECT_NEAR(at(edge->effect2).y, -corner.y * leg.y, 1.0f);
        world->RunSeconds(2.0f);
    }
}

// A stack of four boxes opened from the page: the record goes, four new pieces come at once and reach
// the next save before the reveal is even turned over; the reveal's OK brings the page back on its tab.
TEST_F(InventoryPageTest, AStackOfBoxesOpensAtOnceAndItsContentsAreSaved) {
    for (int i = 0; i < 4; ++i) Inventory::AddInventoryItem("normalEquipBox", 1, std::nullopt, true);
    ASSERT_EQ(gm->inventoryJSON["BOX"]["box"].Count(), 1u);
    const int total = gm->inventoryJSON["TOTAL"].AsInt();
    size_t piecesBefore = 0;  // a new game's own
    for (const auto& [category, list] : gm->inventoryJSON["EQUIPMENT"].Items()) piecesBefore += list.Count();
    InventoryPageController* page = OpenBag();
    Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
    TapEntry(0);
    ASSERT_EQ(TopPopup(), kAskOpenBox);
    Yes();
    EXPECT_EQ(gm->inventoryJSON["BOX"]["box"].Count(), 0u);
    EXPECT_EQ(gm->inventoryJSON["TOTAL"].AsInt(), total + 4);
    EXPECT_EQ(GetItemScript::Instance()->newItemJSON.Count(), 4u);
    EXPECT_FALSE(GetItemScript::Instance()->isStore);
    EXPECT_FALSE(page->gameObject->ActiveSelf());  // the reveal covers it
    // Still face down: the next save holds the four new pieces and not the boxes.
    const engine::Json saved = SavedBag();
    EXPECT_EQ(saved["BOX"]["box"].Count(), 0u);
    EXPECT_EQ(saved["TOTAL"].AsInt(), total + 4);
    size_t pieces = 0;
    for (const auto& [category, list] : saved["EQUIPMENT"].Items()) pieces += list.Count();
    EXPECT_EQ(pieces, piecesBefore + 4);

    auto* box = dynamic_cast<RandomBoxAnimation*>(GetItemScript::Instance()->randomBoxAnimation);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(world->RunUntil([&] { return box->touchSceenBtn && box->touchSceenBtn->ActiveSelf(); }, 10.0f));
    Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
    ASSERT_TRUE(world->RunUntil([&] { return box->btnOKObj && box->btnOKObj->ActiveSelf(); }, 10.0f));
    Tap("UpperUICanvas/RandomBoxAnimation/btnOK");
    EXPECT_TRUE(page->gameObject->ActiveSelf());
    EXPECT_EQ(page->m_classKey, "BOX");
}

// Three equal rating-4 pieces become one rating-5 piece of the same key with freshly rolled stats: the
// three leave the bag, "TOTAL" counts the one new grant, the save holds it, and the page comes back on
// its tab after the reveal. A slot holding another piece keeps it.
TEST_F(InventoryPageTest, ThreeEqualPiecesMergeIntoOneOfTheNextRating) {
    std::vector<int> merged;
    for (int i = 0; i < 3; ++i) merged.push_back(Grant("redHeroUp", 4, {{"DEF", 1}})["GETORDER"].AsInt());
    const engine::Json worn = Grant("semiHeroUp", 4).Clone();
    InventoryPageController* page = OpenBag();
    page->EquipWithSound(worn);
    const int total = gm->inventoryJSON["TOTAL"].AsInt();
    Tap(std::string(kPage) + "/upgradeBtn");
    ASSERT_EQ(page->ListEntries().size(), 3u);
    for (int order : {0, 1, 2}) TapEntry(order);
    Tap(std::string(kPage) + "/upgradeBtn");

    const engine::Json list = gm->inventoryJSON["EQUIPMENT"]["clothesUp"];
    EXPECT_EQ(gm->inventoryJSON["TOTAL"].AsInt(), total + 1);
    ASSERT_EQ(list.Count(), 2u);  // the new piece and the worn one
    engine::Json result;
    for (const engine::Json& record : list.Elements()) {
        EXPECT_EQ(std::count(merged.begin(), merged.end(), record["GETORDER"].AsInt()), 0);
        if (record["GETORDER"].AsInt() == total + 1) result = record.Clone();
    }
    EXPECT_EQ(result["KEY"].AsString(), "redHeroUp");
    EXPECT_EQ(result["RATING"].AsInt(), 5);
    EXPECT_EQ(result["STAT"].Count(), 3u);
    EXPECT_EQ(Equip()["clothesUp"]["GETORDER"].AsInt(), worn["GETORDER"].AsInt());
    EXPECT_FALSE(page->upgradeMode);
    const engine::Json saved = SavedBag()["EQUIPMENT"]["clothesUp"];
    EXPECT_EQ(Orders(saved), Orders(list));

    auto* reveal = dynamic_cast<UpgradeAnimation*>(GetItemScript::Instance()->upgradeAnimation);
    ASSERT_NE(reveal, nullptr);
    ASSERT_TRUE(world->RunUntil([&] { return reveal->btnOKObj && reveal->btnOKObj->ActiveSelf(); }, 10.0f));
    Tap("UpperUICanvas/UpgradeAnimation/btnOK");
    EXPECT_TRUE(page->gameObject->ActiveSelf());
    EXPECT_EQ(page->m_classKey, "EQUIPMENT");
    EXPECT_EQ(page->ListEntries().size(), 2u);
}
