// The VIP market in the city scene, as the store's fifth tab shows it: the offers and their
// effects, the record of what was bought with its time, the sale rules and the filter, and the
// purchases it refuses without paying, recording or saving anything.
#include "support/ItemPageTest.h"
#include "support/VipMarketShow.h"

#include <algorithm>
#include <functional>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/SaveDataController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/tables/DataCheckVipMarket.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteShapes.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"
#include "items/ui/VIPMarketPage.h"

namespace {

constexpr const char* kMarket = "UICanvas/StorePage/VIPMarketPage";

class VIPMarketTest : public ItemPageTest {
public:
    void SetUp() override {
        ItemPageTest::SetUp();
        if (HasFatalFailure()) return;
        // The clock stands still from here, so a purchase's time is known.
        buyTime = engine::Clock::Current().EpochSeconds();
        UseFakeClock(buyTime, false);
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        ASSERT_NE(hud, nullptr);
        page = ShowVipMarket(*hud);
        holder = page->gameObject;
        world->RunFrames(2);
    }

    static bool Tappable(const std::string& path) {
        std::string error;
        engine::GameObject* object = engine::World::Get().Find(path, false);
        if (!object) return false;
        auto* button = object->GetComponent<engine::Button>();
        return button && button->interactable && engine::UITapPoint(object, &error).has_value();
    }
    static std::string Entry(const std::string& key) { return std::string(kMarket) + "/itemList/Content/" + key; }
    void ClosePopups() {
        while (PopUpController::Instance()->Top()) {
            PopUpController::Instance()->SelectYes();
            world->RunFrames(2);
        }
    }
    // Buys `key` as a player does: its entry, then the detail's buy button; the success notice closed.
    void Buy(const std::string& key) {
        Tap(Entry(key));
        ASSERT_TRUE(page->detailPageObj->ActiveSelf());
        Tap(std::string(kMarket) + "/detailPage/btnBuyItem");
        EXPECT_EQ(TopPopup(), kVipBought) << key;
        ClosePopups();
    }
    engine::Json Record() { return gm->dataJSON["ID"]; }
    static int Price(const std::string& key) {
        for (const auto& row : SaveDataController::LoadCsvData(kVipMarketTable))
            if (!row.empty() && row[0] == key) return std::stoi(row[3]);
        ADD_FAILURE() << key;
        return 0;
    }
    // The stack counts of `key` in the bag's boxes, in order.
    std::vector<int> Stacks(const std::string& key) {
        std::vector<int> counts;
        for (const engine::Json& record : gm->inventoryJSON["BOX"]["box"].Elements())
            if (record["KEY"].AsString() == key) counts.push_back(record["COUNT"].AsInt());
        return counts;
    }
    int Held(const std::string& classKey, const std::string& category, const std::string& key, int rating) {
        int held = 0;
        for (const engine::Json& record : gm->inventoryJSON[classKey][category].Elements())
            if (record["KEY"].AsString() == key && record["RATING"].AsInt() == rating) ++held;
        return held;
    }
    // The last cloud copy and its count.
    static engine::Json CloudDocument() {
        return engine::Json::Parse(engine::Platform::Get().cloud.GetString("SAVE_DB")).value_or(engine::Json::Object());
    }
    // Full saves written to the cloud since the log was last cleared.
    static int64_t CloudCount() {
        return std::count_if(engine::Log::Lines().begin(), engine::Log::Lines().end(),
                             [](const engine::LogLine& line) { return line.text.find("클라우드 저장---") != std::string::npos; });
    }
    std::vector<std::string> ListedKeys() {
        std::vector<std::string> keys;
        for (engine::GameObject* entry : page->ListEntries()) keys.push_back(entry->name);
        return keys;
    }
    static bool MarkShown(engine::GameObject* entry, size_t child) { return entry && entry->Child(child)->ActiveSelf(); }
    engine::GameObject* ListedEntry(const std::string& key) {
        for (engine::GameObject* entry : page->ListEntries())
            if (entry->name == key) return entry;
        return nullptr;
    }

    int64_t buyTime = 0;
    engine::GameObject* holder = nullptr;
    VIPMarketPage* page = nullptr;
};

}  // namespace

// The shown tab lists every offer of the table in its order with its name, icon and price; the
// detail shows the description with its line breaks; hiding the tab drops the entries and the scroll.
TEST_F(VIPMarketTest, TheTabListsTheTableAndTheDetailShowsAnOffer) {
    // The filter is on at first: the upgrade waits for the second grade.
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{"1gradeMayor", "2gradeMayor", "starterPack", "moneyPack",
                                                      "battleBoxPack", "lotteryPack"}));
    engine::GameObject* entry = ListedEntry("moneyPack");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Child(1)->GetComponent<engine::Text>()->GetText(), "시정 운영 자금");
    EXPECT_EQ(entry->Child(3)->GetComponent<engine::Text>()->GetText(), std::to_string(Price("moneyPack")));
    EXPECT_TRUE(entry->Child(2)->ActiveSelf());
    EXPECT_EQ(entry->Child(0)->GetComponent<engine::Image>()->sprite, "Sprite/vipIcon/moneyPack");
    gm->nowCrystal = Price("moneyPack");
    Tap(Entry("moneyPack"));
    EXPECT_TRUE(page->detailPageObj->ActiveSelf());
    EXPECT_EQ(page->textName->GetText(), "시정 운영 자금");
    EXPECT_EQ(page->textDesc->GetText(), "골드 15000 / 자재 2000 / 크리스탈 350\n도시를 키울 자금을 한 번에 받습니다.");
    EXPECT_EQ(page->textPrice->GetText(), std::to_string(Price("moneyPack")));
    EXPECT_TRUE(Tappable(std::string(kMarket) + "/detailPage/btnBuyItem"));
    Tap(std::string(kMarket) + "/detailPage/BtnDetailBack");
    EXPECT_FALSE(page->detailPageObj->ActiveSelf());
    EXPECT_EQ(gm->nowCrystal, Price("moneyPack"));
}

// Each offer's effect, bought through its entry and the buy button, with its full save.
TEST_F(VIPMarketTest, EachOfferHasItsEffect) {
    struct Case {
        const char* key;
        int rankBefore;
        int rankAfter;
        int gold, material, crystal;  // added besides the price
    };
    for (const Case& c : std::vector<Case>{{"2gradeMayor", 0, 1, 0, 0, 0},
                                           {"1gradeMayor", 0, 2, 0, 0, 0},
                                           {"starterPack", 0, 0, 10000, 2500, 200},
                                           {"moneyPack", 1, 1, 15000, 2000, 350}}) {
        SCOPED_TRACE(c.key);
        Record()["VIP_ITEMS"] = "";
        Record()["MAYOR_LEVEL"] = c.rankBefore;
        gm->nowGold = 1000;
        gm->nowMaterial = 100;
        gm->nowCrystal = 2000;
        page->LoadDefaultData();
        page->SetItemBtn();
        world->RunFrames(1);
        const int64_t saves = CloudCount();
        Buy(c.key);
        EXPECT_EQ(Record()["MAYOR_LEVEL"].AsInt(), c.rankAfter);
        EXPECT_EQ(gm->nowGold, 1000 + c.gold);
        EXPECT_EQ(gm->nowMaterial, 100 + c.material);
        EXPECT_EQ(gm->nowCrystal, 2000 - Price(c.key) + c.crystal);
        // One full save holds the payment, the record and the effect.
        EXPECT_EQ(CloudCount(), saves + 1);
        const engine::Json saved = CloudDocument()["CharacterData"]["ID"];
        EXPECT_EQ(saved["CRYSTAL"].AsInt(), gm->nowCrystal);
        EXPECT_EQ(saved["CASH"].AsInt(), gm->nowGold);
        EXPECT_EQ(saved["MAYOR_LEVEL"].AsInt(), c.rankAfter);
        EXPECT_EQ(saved["VIP_ITEMS"].AsString(), Record()["VIP_ITEMS"].AsString());
        EXPECT_NE(saved["VIP_ITEMS"].AsString().find(c.key), std::string::npos);
    }
    // The starter pack's red hero suit, all four pieces at rating 2.
    EXPECT_EQ(Held("EQUIPMENT", "clothesUp", "redHeroUp", 2), 1);
    EXPECT_EQ(Held("EQUIPMENT", "clothesDown", "redHeroDown", 2), 1);
    EXPECT_EQ(Held("EQUIPMENT", "glove", "redHeroGlove", 2), 1);
    EXPECT_EQ(Held("EQUIPMENT", "shoes", "redHeroShoes", 2), 1);
}

// The box pack fills stacks of five, continuing a partial one; the lottery pack stays on sale and
// adds ten tickets to the one ticket stack each time.
TEST_F(VIPMarketTest, BoxAndLotteryPacksStackWhatTheyGive) {
    for (int i = 0; i < 3; ++i) Inventory::AddInventoryItem("normalEquipBox", 2, std::nullopt, true);
    gm->nowCrystal = 5000;
    const std::vector<int> entryBefore = Stacks("entryEquipBox");
    Buy("battleBoxPack");
    EXPECT_EQ(Stacks("normalEquipBox"), (std::vector<int>{5, 3}));
    EXPECT_EQ(Stacks("specialEquipBox"), (std::vector<int>{5}));
    std::vector<int> entryAfter = entryBefore;
    entryAfter.push_back(5);
    EXPECT_EQ(Stacks("entryEquipBox"), entryAfter);
    EXPECT_EQ(ListedEntry("battleBoxPack"), nullptr);  // sold out: not listed with the filter on

    const std::vector<int> ticketsBefore = Stacks("lottery");
    const int held = ticketsBefore.empty() ? 0 : ticketsBefore[0];
    for (int time = 1; time <= 3; ++time) {
        Buy("lotteryPack");
        EXPECT_EQ(Stacks("lottery"), (std::vector<int>{held + 10 * time}));
        EXPECT_TRUE(Tappable(Entry("lotteryPack")));
    }
}

// "VIP_ITEMS" gets the key and the clock's Unix seconds after a ":" (a leading one on an empty
// record; a new game's "0" stays in front, matching no offer), and "Buy_Item" names the offer; an
// exact price leaves no crystal.
TEST_F(VIPMarketTest, APurchaseIsRecordedWithItsTimeAndLogged) {
    EXPECT_EQ(Record()["VIP_ITEMS"].AsString(), "0");
    gm->nowCrystal = Price("lotteryPack");
    Buy("lotteryPack");
    EXPECT_EQ(Record()["VIP_ITEMS"].AsString(), "0:lotteryPack_" + std::to_string(buyTime));

    Record()["VIP_ITEMS"] = "";
    gm->nowCrystal = Price("2gradeMayor");
    Buy("2gradeMayor");
    EXPECT_EQ(gm->nowCrystal, 0);
    EXPECT_EQ(Record()["CRYSTAL"].AsInt(), 0);
    EXPECT_EQ(Record()["VIP_ITEMS"].AsString(), ":2gradeMayor_" + std::to_string(buyTime));
    const std::string analytics = AnalyticsLines();
    EXPECT_NE(analytics.find("Buy_Item"), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("2gradeMayor"), std::string::npos) << analytics;

    clock->SetEpochSeconds(buyTime + 60);
    gm->nowCrystal = 100;
    Buy("lotteryPack");
    EXPECT_EQ(Record()["VIP_ITEMS"].AsString(),
              ":2gradeMayor_" + std::to_string(buyTime) + ":lotteryPack_" + std::to_string(buyTime + 60));
    EXPECT_EQ(page->vipItems, (std::vector<std::string>{"", "2gradeMayor_" + std::to_string(buyTime),
                                                        "lotteryPack_" + std::to_string(buyTime + 60)}));
}

// With the second grade bought the first grade is locked, the upgrade on sale and the second grade
// sold out; the filter hides the two, or lists them untappable with their marks; the upgrade then
// gives the first grade and is sold out in turn.
TEST_F(VIPMarketTest, TheSaleRulesAndTheFilter) {
    engine::GameObject* knob = page->toggleAvailable->FindChild("knob");
    EXPECT_TRUE(page->showOnlyAvailable);
    EXPECT_FALSE(Tappable(Entry("gradeUpgrade")) && ListedEntry("gradeUpgrade"));
    gm->nowCrystal = 5000;
    Buy("2gradeMayor");
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{"gradeUpgrade", "starterPack", "moneyPack", "battleBoxPack",
                                                      "lotteryPack"}));
    const float onSaleX = engine::RectTransform::Of(knob)->anchoredPosition.x;

    Tap(std::string(kMarket) + "/toggleAvailable");
    EXPECT_FALSE(page->showOnlyAvailable);
    EXPECT_GT(engine::RectTransform::Of(knob)->anchoredPosition.x, onSaleX);
    EXPECT_EQ(ListedKeys().size(), 7u);
    struct Case {
        const char* key;
        bool tappable, soldOut, locked;
    };
    for (const Case& c : std::vector<Case>{{"1gradeMayor", false, false, true},
                                           {"2gradeMayor", false, true, false},
                                           {"gradeUpgrade", true, false, false},
                                           {"lotteryPack", true, false, false}}) {
        SCOPED_TRACE(c.key);
        engine::GameObject* entry = ListedEntry(c.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Tappable(Entry(c.key)), c.tappable);
        EXPECT_EQ(MarkShown(entry, 4), !c.tappable);  // the cover
        EXPECT_EQ(MarkShown(entry, 5), c.soldOut);
        EXPECT_EQ(MarkShown(entry, 6), c.locked);
    }
    std::string error;
    EXPECT_FALSE(engine::TapUI(Entry("1gradeMayor"), &error) && page->detailPageObj->ActiveSelf());
    world->RunFrames(2);
    EXPECT_FALSE(page->detailPageObj->ActiveSelf());

    Buy("gradeUpgrade");
    EXPECT_EQ(Record()["MAYOR_LEVEL"].AsInt(), 2);
    EXPECT_TRUE(MarkShown(ListedEntry("gradeUpgrade"), 5));
    Tap(std::string(kMarket) + "/toggleAvailable");
    EXPECT_TRUE(page->showOnlyAvailable);
    EXPECT_EQ(engine::RectTransform::Of(knob)->anchoredPosition.x, onSaleX);
    EXPECT_EQ(ListedEntry("gradeUpgrade"), nullptr);
}

// Purchases refused before anything moves: no crystal paid, nothing recorded, no save, no event.
TEST_F(VIPMarketTest, RefusedPurchasesPayRecordAndSaveNothing) {
    gm->nowCrystal = 5000;
    Buy("starterPack");
    struct Case {
        const char* name;
        std::function<void(VIPMarketTest&)> act;
        std::string popup;  // the notice shown, "" for none
        std::string log;    // part of a log line, "" for none
        int crystals = 5000;
    };
    const std::vector<Case> cases = {
        {"an offer the market does not know", [](VIPMarketTest& t) { t.page->BtnBuy("vipGoldenCity", 100); }, "",
         kVipUnknownOffer},
        {"a price that is not the table's", [](VIPMarketTest& t) { t.page->BtnBuy("moneyPack", -500); }, "", "표의"},
        {"an offer already bought (a stale entry)",
         [](VIPMarketTest& t) { t.page->BtnBuy("starterPack", Price("starterPack")); }, "", "다시 팔지 않습니다"},
        {"too few crystals",
         [](VIPMarketTest& t) {
             t.Tap(Entry("moneyPack"));
             EXPECT_FALSE(Tappable(std::string(kMarket) + "/detailPage/btnBuyItem"));
             t.page->BtnBuy("moneyPack", Price("moneyPack"));
         },
         kVipNoCrystal, "", Price("moneyPack") - 1},
        {"offline",
         [](VIPMarketTest& t) {
             engine::Platform::Get().network.SetReachable(false);
             t.Tap(Entry("moneyPack"));
             t.Tap(std::string(kMarket) + "/detailPage/btnBuyItem");
             engine::Platform::Get().network.SetReachable(true);
         },
         "네트워크", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gm->nowCrystal = c.crystals;
        engine::Log::Clear();
        const int crystals = gm->nowCrystal;
        const int gold = gm->nowGold;
        const std::string bought = Record()["VIP_ITEMS"].AsString();
        const int64_t saves = CloudCount();
        const size_t events = AnalyticsLines().size();
        c.act(*this);
        world->RunFrames(2);
        EXPECT_EQ(gm->nowCrystal, crystals);
        EXPECT_EQ(gm->nowGold, gold);
        EXPECT_EQ(Record()["VIP_ITEMS"].AsString(), bought);
        EXPECT_EQ(CloudCount(), saves);
        EXPECT_EQ(AnalyticsLines().size(), events);
        if (c.popup.empty()) {
            EXPECT_EQ(TopPopup(), "");
        } else {
            EXPECT_NE(TopPopup().find(c.popup), std::string::npos) << TopPopup();
        }
        if (!c.log.empty()) {
            EXPECT_TRUE(engine::Log::Contains(c.log)) << c.log;
        }
        EXPECT_FALSE(page->detailPageObj->ActiveSelf());
        ClosePopups();
    }
    // SetBoughtItem itself turns an unknown key away without a save.
    const int64_t saves = CloudCount();
    EXPECT_FALSE(page->SetBoughtItem("vipGoldenCity"));
    EXPECT_EQ(CloudCount(), saves);
}

// The rank only rises: a second-grade grant over the first grade keeps it, the beta gift included,
// which thanks the player on two lines and records its offer once.
TEST_F(VIPMarketTest, TheMayorRankNeverGoesDown) {
    gm->nowCrystal = 5000;
    Buy("1gradeMayor");
    EXPECT_EQ(Record()["MAYOR_LEVEL"].AsInt(), 2);
    EXPECT_TRUE(page->SetBoughtItem("2gradeMayor"));
    EXPECT_EQ(Record()["MAYOR_LEVEL"].AsInt(), 2);

    const int64_t saves = CloudCount();
    page->GetBetaBonus();
    EXPECT_EQ(Record()["MAYOR_LEVEL"].AsInt(), 2);
    EXPECT_EQ(CloudCount(), saves + 1);
    EXPECT_EQ(TopPopup(), "베타 테스트에 참여해주셔서 감사합니다.\n2등급 시장 임명서가 지급되었습니다.");
    ClosePopups();
    page->GetBetaBonus();
    ClosePopups();
    const std::string bought = Record()["VIP_ITEMS"].AsString();
    EXPECT_EQ(bought, "0:1gradeMayor_" + std::to_string(buyTime) + ":2gradeMayor_" + std::to_string(buyTime));
    // A first-grade mayor is offered neither rank nor the upgrade.
    for (const char* key : {"1gradeMayor", "2gradeMayor", "gradeUpgrade"}) EXPECT_NE(page->SaleBlock(key), "") << key;
    EXPECT_EQ(CloudDocument()["CharacterData"]["ID"]["MAYOR_LEVEL"].AsInt(), 2);
}

// On a fresh record the beta gift gives the second grade, which then shows sold out.
TEST_F(VIPMarketTest, TheBetaGiftGivesTheSecondGrade) {
    page->GetBetaBonus();
    ClosePopups();
    EXPECT_EQ(Record()["MAYOR_LEVEL"].AsInt(), 1);
    EXPECT_TRUE(page->CheckItemAlreadyBuy("2gradeMayor"));
    EXPECT_EQ(page->SaleBlock("2gradeMayor"), "soldOut");
    EXPECT_EQ(page->SaleBlock("gradeUpgrade"), "");
}

// A broken row of the table is left out of the list with a log line; an offer without a picture
// shows the default one.
TEST_F(VIPMarketTest, BrokenRowsAreLeftOutAndMissingIconsGetTheDefault) {
    page->vipMarketItemList = {{"KEY", "NAME", "DESC", "PRICE"},
                               {"moneyPack", "자금", "설명", "500"},
                               {"moneyPack", "자금", "설명", "500"},
                               {"lotteryPack", "복권", "설명", "공짜"},
                               {"vipCastle", "성", "설명", "100"},
                               {"starterPack", "꾸러미", "설명"},
                               {"battleBoxPack", "상자", "설명", "0"}};
    page->SetItemBtn();
    world->RunFrames(1);
    EXPECT_EQ(ListedKeys(), (std::vector<std::string>{"moneyPack"}));
    EXPECT_TRUE(engine::Log::Contains("목록에서 뺍니다"));

    engine::Log::Clear();
    EXPECT_EQ(VipIconSprite("vipCastle"), "Sprite/vipIcon/default");
    EXPECT_TRUE(engine::Log::Contains("vipCastle 의 아이콘이 없어"));
    EXPECT_EQ(VipIconSprite("moneyPack"), "Sprite/vipIcon/moneyPack");
    EXPECT_NE(engine::SpriteShapes::FindPicture("Sprite/vipIcon/moneyPack"), nullptr);
}

// Hiding the tab destroys the entries and brings the scroll back to the start; showing it builds them again.
TEST_F(VIPMarketTest, HidingTheTabDropsTheList) {
    page->showOnlyAvailable = false;
    page->SetItemBtn();
    world->RunFrames(1);
    engine::RectTransform::Of(page->m_content.Get())->anchoredPosition = {0.0f, 200.0f};
    Tap(Entry("moneyPack"));
    holder->SetActive(false);
    world->RunFrames(2);
    EXPECT_TRUE(page->ListEntries().empty());
    EXPECT_EQ(engine::RectTransform::Of(page->m_content.Get())->anchoredPosition, glm::vec2(0.0f, 0.0f));
    holder->SetActive(true);
    world->RunFrames(2);
    EXPECT_EQ(ListedKeys().size(), 7u);
    EXPECT_FALSE(page->detailPageObj->ActiveSelf());
}
