// The store in the city scene: opened from the HUD's store button on the first box, its tabs and
// categories, an entry's price buttons by what the wallet holds, and the purchases: a box pack through
// its reveal back to the store, money, a consumable, payment and items in one full save, and the
// refused purchases that leave wallet and save as they were.
#include "support/ItemPageTest.h"

#include <algorithm>
#include <set>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/shell/PopUpController.h"
#include "core/tables/DataCheckStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/ItemCatalogue.h"
#include "items/ui/ItemReveals.h"
#include "items/ui/StoreController.h"

namespace {

constexpr const char* kPage = "UICanvas/StorePage";
constexpr const char* kBody = "UICanvas/StorePage/normalStore";

class StoreTest : public ItemPageTest {
protected:
    StoreController* OpenStore() {
        Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
        StoreController* store = StoreController::Instance();
        EXPECT_NE(store, nullptr);
        EXPECT_TRUE(store && store->gameObject->ActiveInHierarchy());
        return store;
    }
    void TapTab(const std::string& classKey) { Tap(std::string(kPage) + "/leftBtnGroup/" + classKey); }
    void TapCategory(const std::string& classKey, const std::string& category) {
        Tap(std::string(kBody) + "/boxBtnGroup/" + classKey + "/" + category);
    }
    void TapEntry(int order) { Tap(std::string(kBody) + "/itemList/Content/item" + std::to_string(order)); }
    // The list entry whose "KEY" is `key` in the shown category, tapped; false when it is not listed.
    bool ChooseEntry(StoreController* store, const std::string& key) {
        const std::vector<engine::Json> entries = store->itemJSONArray.Elements();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]["KEY"].AsString() == key) {
                // Scrolled so that the entry is the first one shown.
                auto* scroll = store->m_scrollContent->Parent()->GetComponent<engine::ScrollView>();
                scroll->ResetContent();
                scroll->ScrollBy({0.0f, static_cast<float>(i) * engine::RectTransform::Of(store->ListEntries()[0])->sizeDelta.y});
                world->RunFrames(1);
                TapEntry(static_cast<int>(i));
                return store->selectedItemJSON["KEY"].AsString() == key;
            }
        return false;
    }
    // Taps the price button and says yes to the question.
    void Buy(const std::string& moneyType) {
        Tap(std::string(kBody) + "/detail/" + moneyType);
        const PopUpController::Popup* top = PopUpController::Instance()->Top();
        ASSERT_NE(top, nullptr);
        EXPECT_NE(top->message.find("구매하시겠습니까?"), std::string::npos) << top->message;
        PopUpController::Instance()->SelectYes();
        world->RunFrames(2);
    }
    static int CloudSaves() {
        const std::vector<engine::LogLine>& lines = engine::Log::Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const engine::LogLine& line) {
            return line.text.find("클라우드 저장-") != std::string::npos;
        }));
    }
    static engine::Text* PriceText(engine::GameObject* button) {
        return button->Child(0)->GetComponent<engine::Text>();
    }
};

}  // namespace

// The store button opens the page on the first tab with the first box in the detail; the close brings
// the HUD back, and opening again lands on the first box once more.
TEST_F(StoreTest, OpeningShowsTheFirstTabWithTheFirstBoxInTheDetail) {
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(hud->storePageObj.Get(), store->gameObject);
    EXPECT_EQ(TopPopup(), "");  // not the "not ready" notice
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_FALSE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_EQ(store->m_classKey, "EQUIP");
    EXPECT_EQ(store->m_categoryKey, "BOX");
    EXPECT_FALSE(store->initPage);
    const engine::Json first = store->storeItemJSON["STORE"]["EQUIP"]["BOX"][0];
    EXPECT_EQ(store->selectedItemJSON["KEY"].AsString(), first["KEY"].AsString());
    EXPECT_EQ(store->textItemName->GetText(), first["NAME"].AsString());
    ASSERT_FALSE(store->ListEntries().empty());
    EXPECT_TRUE(store->ListEntries()[0]->Child(4)->ActiveSelf());  // the selection highlight
    EXPECT_TRUE(store->selectedBoxBtnGroup->ActiveSelf());
    EXPECT_EQ(store->selectedBoxBtnGroup->name, "EQUIP");

    // Another tab shows its own categories and list; its category buttons name their category.
    TapTab("SKILL");
    EXPECT_EQ(store->m_classKey, "SKILL");
    EXPECT_EQ(store->m_categoryKey, "normal");
    EXPECT_EQ(store->selectedBoxBtnGroup->name, "SKILL");
    EXPECT_FALSE(store->boxBtnGroup->Child(0)->ActiveSelf());
    TapCategory("SKILL", "ex");
    EXPECT_EQ(store->m_categoryKey, "ex");
    EXPECT_EQ(store->ListEntries().size(), store->storeItemJSON["STORE"]["SKILL"]["ex"].Count());
    // A skill's detail is the skill table's text at the entry's level.
    TapEntry(0);
    const engine::Json skill = store->selectedItemJSON;
    EXPECT_EQ(store->textItemDesc->GetText(),
              StoreController::SetSkillDesc(skill["KEY"].AsString(), skill["RATING"].AsInt()));
    EXPECT_NE(store->textItemDesc->GetText(), "");

    Tap(std::string(kPage) + "/TouchToMain");
    EXPECT_FALSE(store->gameObject->ActiveSelf());
    EXPECT_TRUE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_FALSE(gm->blockCityScroll);
    store = OpenStore();
    EXPECT_EQ(store->m_classKey, "EQUIP");
    EXPECT_EQ(store->m_categoryKey, "BOX");
    EXPECT_EQ(store->selectedItemJSON["KEY"].AsString(), first["KEY"].AsString());
}

// As the app starts a city, its pages are made before the game state has read the item table: the
// store then pours its table without complaint and puts the goods on its shelves when it first shows.
TEST_F(StoreTest, AStoreMadeBeforeTheItemTableFillsItsShelvesWhenShown) {
    StoreController* store = LocalMapUIViewController::Instance()->storePageObj->GetComponent<StoreController>();
    ASSERT_NE(store, nullptr);
    ItemCatalogue* catalogue = ItemCatalogue::Instance();
    std::map<std::string, ItemData> items;
    items.swap(catalogue->allItem);
    const size_t errorsBefore = engine::Log::Lines().size();
    store->BuildCatalogue();
    items.swap(catalogue->allItem);
    for (size_t i = errorsBefore; i < engine::Log::Lines().size(); ++i)
        EXPECT_EQ(engine::Log::Lines()[i].text.find("storeData"), std::string::npos) << engine::Log::Lines()[i].text;
    EXPECT_EQ(store->storeItemJSON["STORE"]["EQUIP"]["BOX"].Count(), 0u);

    OpenStore();
    EXPECT_GT(store->storeItemJSON["STORE"]["EQUIP"]["BOX"].Count(), 0u);
    EXPECT_FALSE(store->ListEntries().empty());
    EXPECT_EQ(store->selectedItemJSON["KEY"].AsString(), store->storeItemJSON["STORE"]["EQUIP"]["BOX"][0]["KEY"].AsString());
}

// The VIP tab shows the VIP market in the body's place and hides the body; a class tab brings it back.
TEST_F(StoreTest, TheVipTabShowsTheVipMarketInsteadOfTheBody) {
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->vipMarketObj);
    EXPECT_EQ(store->vipMarketObj->name, "VIPMarketPage");
    EXPECT_EQ(store->vipMarketObj->Parent(), store->gameObject);
    EXPECT_FALSE(store->vipMarketObj->ActiveSelf());
    TapTab("VIP");
    EXPECT_TRUE(store->vipMarketObj->ActiveSelf());
    EXPECT_FALSE(store->normalStoreObj->ActiveSelf());
    TapTab("MONEY");
    EXPECT_FALSE(store->vipMarketObj->ActiveSelf());
    EXPECT_TRUE(store->normalStoreObj->ActiveSelf());
    EXPECT_EQ(store->m_classKey, "MONEY");
}

// Ten boxes for 1000 gold out of 5000: ten records, 4000 left, one cloud save holding both; the reveal
// shows all ten and its OK returns to the store.
TEST_F(StoreTest, TenBoxesForAThousandGoldMakeTenRecordsInOneSave) {
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(ChooseEntry(store, "normalEquipBox_10"));
    EXPECT_EQ(store->selectedItemJSON["CASH_PRICE"].AsInt(), 1000);
    gm->nowGold = 5000;
    store->EnoughMoneyCheck(1000, 0);
    const int totalBefore = gm->inventoryJSON["TOTAL"].AsInt();
    const int savesBefore = CloudSaves();
    Buy("cash");
    EXPECT_EQ(gm->nowGold, 4000);
    EXPECT_EQ(gm->inventoryJSON["TOTAL"].AsInt(), totalBefore + 10);
    EXPECT_EQ(CloudSaves(), savesBefore + 1);
    GetItemScript* grants = GetItemScript::Instance();
    ASSERT_EQ(grants->newItemJSON.Count(), 10u);
    for (const engine::Json& record : grants->newItemJSON.Elements()) EXPECT_GE(record["RATING"].AsInt(), 2);

    // The cloud's copy holds the payment and the ten pieces together.
    const engine::Json cloud = engine::Json::Parse(SaveFiles().second).value_or(engine::Json::Object());
    EXPECT_EQ(cloud["CharacterData"]["ID"]["CASH"].AsInt(), 4000);
    EXPECT_EQ(cloud["InventoryData"]["TOTAL"].AsInt(), totalBefore + 10);
    EXPECT_EQ(CloudSaves(), savesBefore + 1) << "no further cloud save";

    auto* box = dynamic_cast<RandomBoxAnimation*>(grants->randomBoxAnimation);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(store->gameObject->ActiveSelf());
    ASSERT_TRUE(world->RunUntil([&] { return box->touchSceenBtn && box->touchSceenBtn->ActiveSelf(); }, 15.0f));
    EXPECT_EQ(box->cards.size(), 10u);
    Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
    ASSERT_TRUE(world->RunUntil([&] { return box->btnOKObj && box->btnOKObj->ActiveSelf(); }, 15.0f));
    Tap("UpperUICanvas/RandomBoxAnimation/btnOK");
    EXPECT_TRUE(store->gameObject->ActiveSelf());
    EXPECT_EQ(store->m_categoryKey, "BOX");
}

// Money, a consumable, a set: what each purchase gives, and that gold buys with the gold price only.
TEST_F(StoreTest, EachClassGrantsItsItemsAndTakesOnlyThePricePaid) {
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);

    // "cash_1000" for 10 crystals adds 1000 gold.
    gm->nowGold = 300;
    gm->nowCrystal = 50;
    TapTab("MONEY");
    ASSERT_TRUE(ChooseEntry(store, "cash_1000"));
    EXPECT_FALSE(store->btnItemCashPrice->ActiveSelf());
    ASSERT_TRUE(store->btnItemCrystalPrice->ActiveSelf());
    EXPECT_EQ(PriceText(store->btnItemCrystalPrice.Get())->GetText(), "10");
    Buy("crystal");
    EXPECT_EQ(gm->nowGold, 1300);
    EXPECT_EQ(gm->nowCrystal, 40);
    EXPECT_EQ(TopPopup(), kBuyDone);
    CloseAllPopups();

    // An entry with both prices shows two buttons, gold over crystal; gold takes only the gold price.
    TapTab("CONSUMABLE");
    ASSERT_TRUE(ChooseEntry(store, "restoreHPLarge_1"));
    const int cash = store->selectedItemJSON["CASH_PRICE"].AsInt();
    ASSERT_GT(cash, 0);
    ASSERT_GT(store->selectedItemJSON["CRYSTAL_PRICE"].AsInt(), 0);
    ASSERT_TRUE(store->btnItemCashPrice->ActiveSelf());
    ASSERT_TRUE(store->btnItemCrystalPrice->ActiveSelf());
    EXPECT_GT(engine::RectTransform::Of(store->btnItemCashPrice.Get())->anchoredPosition.y,
              engine::RectTransform::Of(store->btnItemCrystalPrice.Get())->anchoredPosition.y);
    const int healsBefore = Held(gm->inventoryJSON, "CONSUMABLE", "restore", "restoreHPLarge");
    Buy("cash");
    EXPECT_EQ(gm->nowGold, 1300 - cash);
    EXPECT_EQ(gm->nowCrystal, 40);
    // One item per purchase.
    EXPECT_EQ(Held(gm->inventoryJSON, "CONSUMABLE", "restore", "restoreHPLarge"), healsBefore + 1);
    CloseAllPopups();

    // A set: its four pieces at the entry's rating, in the next save.
    gm->nowGold = 10000;
    TapTab("EQUIP");
    TapCategory("EQUIP", "PACKAGE");
    ASSERT_TRUE(ChooseEntry(store, "semiHero"));
    // A new game holds two of the set's shoes already.
    const int shoesBefore = Held(gm->inventoryJSON, "EQUIPMENT", "shoes", "semiHeroShoes");
    Buy("cash");
    CloseAllPopups();
    const engine::Json saved = SavedDocument();
    for (const char* piece : {"semiHeroUp", "semiHeroDown", "semiHeroGlove", "semiHeroShoes"})
        EXPECT_EQ(Held(saved["InventoryData"], "EQUIPMENT", piece == std::string("semiHeroUp")     ? "clothesUp"
                                                            : piece == std::string("semiHeroDown") ? "clothesDown"
                                                            : piece == std::string("semiHeroGlove") ? "glove"
                                                                                                    : "shoes",
                       piece),
                  1 + (piece == std::string("semiHeroShoes") ? shoesBefore : 0))
            << piece;
    EXPECT_EQ(saved["CharacterData"]["ID"]["CASH"].AsInt(), gm->nowGold);
    EXPECT_EQ(saved["CharacterData"]["ID"]["CASH"].AsInt(), 10000 - store->selectedItemJSON["CASH_PRICE"].AsInt());
}

// A price the wallet cannot pay: its button cannot be tapped and its text is dimmed, the other stays.
// A tab changed after choosing keeps the chosen entry in the detail; buying it then grants that entry,
// never the entry's key read as one of the new tab's (gold bought as 20000 equipment boxes).
TEST_F(StoreTest, BuyingAfterATabChangeGrantsTheEntryInTheDetail) {
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    gm->nowGold = 300;
    gm->nowCrystal = 50;
    TapTab("MONEY");
    ASSERT_TRUE(ChooseEntry(store, "cash_1000"));
    TapTab("EQUIP");
    ASSERT_EQ(store->selectedItemJSON["KEY"].AsString(), "cash_1000");
    const int totalBefore = gm->inventoryJSON["TOTAL"].AsInt();
    engine::Log::Clear();
    Buy("crystal");
    EXPECT_EQ(gm->nowGold, 1300);
    EXPECT_EQ(gm->nowCrystal, 40);
    EXPECT_EQ(gm->inventoryJSON["TOTAL"].AsInt(), totalBefore);
    for (const engine::LogLine& line : engine::Log::Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(StoreTest, APriceTheWalletCannotPayIsGreyedAndUntappable) {
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(ChooseEntry(store, "specialEquipBox_10"));
    ASSERT_EQ(store->selectedItemJSON["CRYSTAL_PRICE"].AsInt(), 100);
    struct Case {
        int crystals;
        bool payable;
    };
    for (const Case c : {Case{99, false}, Case{100, true}, Case{0, false}, Case{500, true}}) {
        gm->nowCrystal = c.crystals;
        ASSERT_TRUE(ChooseEntry(store, "specialEquipBox_10"));
        engine::GameObject* button = store->btnItemCrystalPrice.Get();
        EXPECT_EQ(button->GetComponent<engine::Button>()->interactable, c.payable) << c.crystals;
        EXPECT_FLOAT_EQ(PriceText(button)->color.a, c.payable ? 1.0f : kShortPriceAlpha) << c.crystals;
        // A tap asks to buy only when the wallet can pay.
        Tap(std::string(kBody) + "/detail/crystal");
        EXPECT_EQ(TopPopup().find("구매하시겠습니까?") != std::string::npos, c.payable) << c.crystals;
        CloseAllPopups();
        EXPECT_EQ(gm->nowCrystal, c.crystals);
    }
}

// Purchases refused for want of money (or of a price in that money) leave the wallet, the bag and both
// save copies exactly as they were, with the shortage notice where the wallet is short.
TEST_F(StoreTest, ARefusedPurchaseChangesNothingAndWritesNoSave) {
    StoreController* store = OpenStore();
    ASSERT_NE(store, nullptr);
    SaveDataController::Instance()->ServerSave(false);
    struct Case {
        const char* what;
        const char* tab;
        const char* key;
        const char* moneyType;
        int gold, crystals;
        const char* notice;
    };
    const Case cases[] = {
        {"gold short", "EQUIP", "normalEquipBox_10", "cash", 999, 500, kNeedMoney},
        {"nextButton with 119 crystals", "EQUIP", "normalEquipBox_10", "nextButton", 50000, 119, kNeedMoney},
        {"crystals short", "MONEY", "cash_1000", "crystal", 50000, 9, kNeedMoney},
        {"no gold price", "MONEY", "cash_1000", "cash", 50000, 500, ""},
        {"unknown money", "MONEY", "cash_1000", "ruby", 50000, 500, ""},
    };
    for (const Case& c : cases) {
        TapTab(c.tab);
        ASSERT_TRUE(ChooseEntry(store, c.key)) << c.what;
        gm->nowGold = c.gold;
        gm->nowCrystal = c.crystals;
        SaveDataController::Instance()->ServerSave(false);
        const std::pair<std::string, std::string> before = SaveFiles();
        const std::string bag = gm->inventoryJSON.Dump();
        const int saves = CloudSaves();
        EXPECT_FALSE(store->BuyItem(c.moneyType)) << c.what;
        EXPECT_EQ(TopPopup(), c.notice) << c.what;
        CloseAllPopups();
        EXPECT_EQ(gm->nowGold, c.gold) << c.what;
        EXPECT_EQ(gm->nowCrystal, c.crystals) << c.what;
        EXPECT_EQ(gm->inventoryJSON.Dump(), bag) << c.what;
        const std::pair<std::string, std::string> after = SaveFiles();
        EXPECT_EQ(after.first, before.first) << c.what;
        EXPECT_EQ(after.second, before.second) << c.what;
        EXPECT_EQ(CloudSaves(), saves) << c.what;
    }
    // 120 crystals pay the "nextButton" price: the one purchase with it that goes through.
    TapTab("MONEY");
    ASSERT_TRUE(ChooseEntry(store, "cash_1000"));
    gm->nowGold = 0;
    gm->nowCrystal = 120;
    EXPECT_TRUE(store->BuyItem("nextButton"));
    EXPECT_EQ(gm->nowCrystal, 0);
    EXPECT_EQ(gm->nowGold, 1000);
}

// The shipped store table pours into its template with nothing left out; broken rows are named and
// skipped while the rest are placed in table order.
TEST(StoreCatalogue, BrokenRowsAreNamedAndSkipped) {
    const engine::Json format = engine::Json::Parse(
                                    R"({"STORE":{"EQUIP":{"BOX":[],"PACKAGE":[]},"CONSUMABLE":{"restore":[]},)"
                                    R"("SKILL":{"normal":[]},"MONEY":{"cash":[]}}})")
                                    .value();
    const std::set<std::string> items{"normalEquipBox", "restoreHPSmall", "heroCharge", "cash", "semiHeroUp",
                                      "tacticalUp"};
    const CsvTable rows{
        {"KEY", "NAME", "class", "category", "RATING", "DESC", "CASH_PRICE", "CRYSTAL_PRICE"},
        {"normalEquipBox_10", "상자 10개", "EQUIP", "BOX", "2", "설명", "1000", ""},
        {"normalEquipBox", "개수 없는 상자", "EQUIP", "BOX", "2", "설명", "100", "0"},
        {"unknownThing_1", "모르는 상품", "CONSUMABLE", "restore", "1", "설명", "100", "0"},
        {"restoreHPSmall_1", "없는 분류", "CONSUMABLE", "booster", "1", "설명", "100", "0"},
        {"restoreHPSmall_1", "등급 6", "CONSUMABLE", "restore", "6", "설명", "100", "0"},
        {"restoreHPSmall_1", "음수 가격", "CONSUMABLE", "restore", "1", "설명", "-5", "3"},
        {"restoreHPSmall_1", "공짜", "CONSUMABLE", "restore", "1", "설명", "0", ""},
        {"tactical", "모르는 세트", "EQUIP", "PACKAGE", "2", "설명", "100", "0"},
        {"cash_1000", "짧은 줄", "MONEY"},
        {"semiHero", "세트", "EQUIP", "PACKAGE", "2", "설명", "1500", "15"},
        {"cash_1000", "골드 1000", "MONEY", "cash", "1", "설명", "0", "10"},
    };
    std::vector<std::string> problems;
    const engine::Json store = PourStoreTable(rows, format, items, problems);
    EXPECT_EQ(problems.size(), 8u);
    for (int line = 3; line <= 10; ++line)
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            return p.find(std::to_string(line) + "번째 줄") != std::string::npos;
        })) << line;
    EXPECT_EQ(store["STORE"]["EQUIP"]["BOX"].Count(), 1u);
    EXPECT_EQ(store["STORE"]["EQUIP"]["BOX"][0]["CRYSTAL_PRICE"].AsInt(), 0);
    EXPECT_EQ(store["STORE"]["EQUIP"]["PACKAGE"][0]["KEY"].AsString(), "semiHero");
    EXPECT_EQ(store["STORE"]["MONEY"]["cash"][0]["CRYSTAL_PRICE"].AsInt(), 10);
    EXPECT_EQ(store["STORE"]["CONSUMABLE"]["restore"].Count(), 0u);
    EXPECT_EQ(format["STORE"]["EQUIP"]["BOX"].Count(), 0u) << "the template is not changed";

    // A template whose shelves already hold something (a number, a stray entry) gives its shelves only.
    const engine::Json stocked =
        engine::Json::Parse(R"({"STORE":{"EQUIP":{"BOX":[4,{"NAME":"x"}],"PACKAGE":[]},"MONEY":{"cash":[]}}})").value();
    problems.clear();
    const engine::Json poured = PourStoreTable(rows, stocked, items, problems);
    ASSERT_EQ(poured["STORE"]["EQUIP"]["BOX"].Count(), 1u);
    EXPECT_EQ(poured["STORE"]["EQUIP"]["BOX"][0]["KEY"].AsString(), "normalEquipBox_10");
    EXPECT_EQ(stocked["STORE"]["EQUIP"]["BOX"].Count(), 2u) << "the template is not changed";

    // The shipped data passes its check.
    problems.clear();
    CheckStoreData(problems);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}
