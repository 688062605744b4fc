// The after-battle healing prompt in the city scene: when it asks, the list of healing items, the use
// confirmation both ways, a stack used once, a rating outside the table, and the save after a use.
#include "support/CityMapFixture.h"

#include "city/ui/LocalMapUIViewController.h"
#include "combat/units/HPRecover.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"
#include "items/ItemLook.h"
#include "items/ui/AskUseHealpack.h"

namespace {

// Drives the healing prompt through the real city scene instead of calling its handlers.
// EnterCityWith writes the bag, the HP ratio and the after-battle flag into the game's singletons,
// then loads the city, which reads them in its first frames. From there a test answers popups
// through PopUpController and taps list entries by UI path, running two frames after each step so
// the scene can react. Results are read back from the same shared JSON, the popup on top, the
// list's texts and, in one test, the saved copy.
constexpr const char* kPage = "UICanvas/boxRecoveryPage";
constexpr const char* kList = "UICanvas/boxRecoveryPage/recoveryPanel/itemList/Content";
constexpr const char* kAskText = "심각한 부상을 당해 전투를 할 수 없습니다.\n회복약을 사용하시겠습니까?";

struct HeldItem {
    const char* key;
    int rating;
    int count;
};

class AskUseHealpackTest : public CityMapTest {
protected:
    // A new game whose healing items are `items`, back in the city at `hpRatio` (after a battle when
    // `afterBattle`), run through its first frames.
    void EnterCityWith(float hpRatio, bool afterBattle, const std::vector<HeldItem>& items) {
        // The order matters: StartGame comes first because the bag and ratio written below belong
        // to the new game, and all of it must be in place before LoadSceneNow.
        StartGame("");
        GameManager* gm = GameManager::Instance();
        // Drops the healing items a new game already holds, so entry 0 of the list is the first of
        // `items`.
        gm->inventoryJSON["CONSUMABLE"]["restore"] = engine::Json::Array();
        // One call per piece, and equal pieces stack: {"restoreHPSmall", 1, 3} ends as one record
        // with COUNT 3.
        for (const HeldItem& item : items)
            for (int i = 0; i < item.count; ++i) Inventory::AddInventoryItem(item.key, item.rating, std::nullopt, true);
        gm->dataJSON["ID"]["HPRATIO"] = hpRatio;
        MainBattleManager::Instance()->isAfterBattle = afterBattle;
        world->LoadSceneNow("LocalMap");
        world->RunFrames(3);
    }
    static engine::Json HealItems() { return GameManager::Instance()->inventoryJSON["CONSUMABLE"]["restore"]; }
    static const PopUpController::Popup* Top() { return PopUpController::Instance()->Top(); }
    // A page that was not found and one that exists but is inactive both count as closed.
    static bool PageOpen() {
        engine::GameObject* page = engine::World::Get().Find(kPage, true);
        return page && page->ActiveSelf();
    }
    // Gives null for an index past the end, which is how an emptied list is recognised.
    static engine::GameObject* ListButton(size_t index) {
        engine::GameObject* list = engine::World::Get().Find(kList, true);
        return list && index < list->ChildCount() ? list->Child(index) : nullptr;
    }
    static std::string ButtonText(size_t index, size_t child) {
        engine::GameObject* button = ListButton(index);
        engine::GameObject* part = button ? button->Child(child) : nullptr;
        engine::Text* text = part ? part->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    void Tap(const std::string& path) {
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    void TapListButton(size_t index) {
        engine::GameObject* button = ListButton(index);
        ASSERT_NE(button, nullptr);
        Tap(std::string(kList) + "/" + button->name);
    }
};

}  // namespace

TEST_F(AskUseHealpackTest, AsksOnlyAfterABattleEndedOnZeroHpWithHealingItems) {
    struct Case {
        const char* what;
        float ratio;
        bool afterBattle;
        bool withItems;
        bool asks;
    };
    // Each of the last three cases changes one condition of the first, so a wrong answer points to
    // that condition. 0.01 shows that being nearly dead is not enough.
    for (const Case c : {Case{"after a battle on 0 HP with items", 0.0f, true, true, true},
                         Case{"after a battle on 0.01", 0.01f, true, true, false},
                         Case{"after a battle on 0 HP without items", 0.0f, true, false, false},
                         Case{"a visit without a battle on 0 HP", 0.0f, false, true, false}}) {
        std::vector<HeldItem> items;
        if (c.withItems) items.push_back({"restoreHPSmall", 1, 1});
        EnterCityWith(c.ratio, c.afterBattle, items);
        const PopUpController::Popup* top = Top();
        // Compares the text, so another popup on top would not pass for the question.
        const bool asked = top && top->message == kAskText;
        EXPECT_EQ(asked, c.asks) << c.what;
        if (asked) {
            EXPECT_EQ(top->kind, PopUpController::Kind::Question) << c.what;
            // No closes everything.
            PopUpController::Instance()->SelectNo();
            world->RunFrames(2);
            EXPECT_EQ(Top(), nullptr) << c.what;
            EXPECT_FALSE(PageOpen()) << c.what;
        }
        // The check runs once per visit.
        world->RunSeconds(1.0f);
        // Catches a question that comes late in the silent cases, or comes back after No in the
        // first.
        EXPECT_EQ(Top(), nullptr) << c.what;
        // The next pass starts another game, so this run is replaced and the city scenes are
        // registered again before they are loaded.
        NewRun();
        RegisterCityScenes();
    }
}

// Back from the battle the loading page still covers the city: the question waits until it has let
// the city show.
TEST_F(AskUseHealpackTest, TheQuestionWaitsForTheLoadingPage) {
    // Created and marked as loading before the city loads, so the question is held back from the
    // first frame on.
    LoadingPageScript* loading = LoadingPageScript::Create();
    loading->nowLoading = true;
    EnterCityWith(0.0f, true, {{"restoreHPSmall", 1, 1}});
    world->RunSeconds(1.0f);
    EXPECT_EQ(Top(), nullptr) << "asked over the loading page";
    loading->nowLoading = false;
    world->RunFrames(2);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->message, kAskText);
}

TEST_F(AskUseHealpackTest, ListConfirmationAndOneUseOfAStack) {
    // Two keys with different ratings make two entries with different shares, 25% and 100%.
    EnterCityWith(0.0f, true, {{"restoreHPSmall", 1, 3}, {"restoreHPLarge", 3, 1}});
    ASSERT_NE(Top(), nullptr);
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    ASSERT_TRUE(PageOpen());
    EXPECT_TRUE(GameManager::Instance()->blockCityScroll);
    // Four pieces, but two records: the list has one entry per stack.
    ASSERT_EQ(HealItems().Count(), 2u);
    EXPECT_EQ(ButtonText(0, 0), "소형 회복약 x3");
    EXPECT_EQ(ButtonText(0, 2), "HP를 25% 회복합니다");
    EXPECT_EQ(ButtonText(1, 0), "대형 회복약 x1");
    EXPECT_EQ(ButtonText(1, 2), "HP를 100% 회복합니다");
    engine::GameObject* button = ListButton(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetComponent<engine::Image>()->sprite, ItemButtonSprite(1));
    EXPECT_TRUE(button->Child(0)->GetComponent<engine::Text>()->outlineColor == RatingOutlineColor(1));
    EXPECT_FALSE(button->Child(1)->Child(0)->GetComponent<engine::Image>()->sprite.empty());

    // The confirmation closes the page; no brings the list back.
    TapListButton(0);
    EXPECT_FALSE(PageOpen());
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->message, "<color=#ffD200ff>소형 회복약</color>\n사용하시겠습니까?");
    PopUpController::Instance()->SelectNo();
    world->RunFrames(2);
    EXPECT_TRUE(PageOpen());
    // Declining must cost nothing: the stack and the ratio are as they were before the tap.
    EXPECT_EQ(HealItems()[0]["COUNT"].AsInt(), 3);
    EXPECT_FLOAT_EQ(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);

    // Yes: a quarter of the HP, one piece spent, the notice, the injury over, the page closed.
    TapListButton(0);
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    EXPECT_FALSE(PageOpen());
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);
    // From 0, a rating 1 piece adds 0.25, the 25% its label promised.
    EXPECT_FLOAT_EQ(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.25f);
    EXPECT_EQ(HealItems()[0]["COUNT"].AsInt(), 2);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->message, kHealedNotice);
    // Cleared by a partial heal as well: the ratio is only 0.25 here.
    EXPECT_FALSE(HPRecover::Instance()->isFullRecover);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    // The HUD swaps its recovery button for the battle start without the scene being loaded again.
    EXPECT_TRUE(hud->btnBattleStart->ActiveSelf());
    EXPECT_FALSE(hud->btnFullRecover->ActiveSelf());
    EXPECT_EQ(ButtonText(0, 0), "소형 회복약 x2");

    // The use reaches the local save.
    world->RunSeconds(1.5f);
    // Parses the saved text itself, so the checks below cannot pass on values that exist only in
    // memory.
    const std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["InventoryData"]["CONSUMABLE"]["restore"][0]["COUNT"].AsInt(), 2);
    EXPECT_FLOAT_EQ((*saved)["CharacterData"]["ID"]["HPRATIO"].AsFloat(), 0.25f);
}

TEST_F(AskUseHealpackTest, RatingOutsideTheTableShowsNoShareAndStillHeals) {
    // The error line is expected here, so output is muted; clearing the log keeps an earlier
    // message from satisfying the check below.
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    EnterCityWith(0.0f, true, {{"restoreHPSmall", 4, 1}});
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    // With no share for rating 4, the number is left blank and the rest of the sentence stays.
    EXPECT_EQ(ButtonText(0, 2), "HP를 % 회복합니다");
    EXPECT_TRUE(engine::Log::Contains("회복 아이템 rating 값 설정오류! rating : 4"));
    TapListButton(0);
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    // Asks only for some healing, without fixing an amount for a rating the table lacks.
    EXPECT_GT(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);
    // The last piece takes its record with it instead of leaving one with COUNT 0, and its button
    // goes too.
    EXPECT_EQ(HealItems().Count(), 0u);
    EXPECT_EQ(ListButton(0), nullptr);
    engine::Log::SetQuiet(false);
}

TEST_F(AskUseHealpackTest, APieceGoneMeanwhileHealsNothing) {
    EnterCityWith(0.0f, true, {{"restoreHPSmall", 1, 1}});
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    TapListButton(0);
    // The piece leaves another way while the confirmation is open.
    const int order = HealItems()[0]["GETORDER"].AsInt();
    // Removes the only piece by its GETORDER, so the open confirmation now refers to a record the
    // bag no longer has.
    Inventory::RemoveInventoryItem(order, "CONSUMABLE", "restore", true);
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    EXPECT_FLOAT_EQ(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);
    // Still set, since nothing was healed; a use that succeeds clears it.
    EXPECT_TRUE(HPRecover::Instance()->isFullRecover);
}
