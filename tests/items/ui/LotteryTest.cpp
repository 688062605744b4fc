// The scratch lottery in the city scene: a ticket from the bag plays a card, the prize is drawn on the
// card's tables and held (and saved) before any scratching, the pointer scratches the winning line
// free until the sixth hit point reveals the result, and each card takes exactly the ticket it plays.
#include "support/ItemPageTest.h"

#include <algorithm>

#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "core/state/NewsQueue.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"
#include "items/ui/InventoryPageController.h"
#include "items/ui/LotteryScript.h"

namespace {

constexpr const char* kPage = "UICanvas/InventoryPage";
constexpr const char* kCard = "UICanvas/Lottery/board";

// --- The draw tables, on given draws ---

TEST(LotteryDraw, KindsFollowTheRunningSumOfTheirWeights) {
    struct Case {
        float r;
        const char* kind;
    };
    for (const Case& c : {Case{100.0f, "cash"}, Case{50.01f, "cash"}, Case{50.0f, "mat"}, Case{30.01f, "mat"},
                          Case{30.0f, "crystal"}, Case{20.0f, "boxD"}, Case{5.01f, "boxD"}, Case{5.0f, "boxC"},
                          Case{1.01f, "boxC"}, Case{1.0f, "boxB"}, Case{0.01f, "boxB"}})
        EXPECT_EQ(LotteryScript::KindForDraw(c.r), c.kind) << "r = " << c.r;
}

TEST(LotteryDraw, AmountTiersAtTheirEdgesAndAtZero) {
    const LotteryScript tables;
    struct Case {
        const char* kind;
        float r;
        int amount;
    };
    for (const Case& c : {Case{"cash", 100.0f, 100}, Case{"cash", 50.01f, 100}, Case{"cash", 50.0f, 500},
                          Case{"cash", 20.0f, 1000}, Case{"cash", 5.0f, 5000}, Case{"cash", 1.0f, 10000},
                          Case{"cash", 0.0f, 10000}, Case{"mat", 50.0f, 100}, Case{"mat", 0.5f, 1000},
                          Case{"crystal", 20.01f, 10}, Case{"crystal", 5.01f, 25}, Case{"boxB", 20.01f, 1},
                          Case{"boxD", 20.0f, 2}, Case{"boxC", 5.01f, 2}, Case{"boxB", 5.0f, 3},
                          Case{"boxB", 0.0f, 3}}) {
        const bool isBox = std::string(c.kind).rfind("box", 0) == 0;
        const size_t tier = isBox ? LotteryScript::TierForDraw(c.r, tables.itemCountBoxProb)
                                  : LotteryScript::TierForDraw(c.r, tables.itemCountMoneyProb);
        EXPECT_EQ(tables.AmountFor(c.kind, tier), c.amount) << c.kind << " r = " << c.r;
    }
}

// Every kind and amount has a picture, and the pictures are all different keys.
TEST(LotteryDraw, EveryPrizeKeyHasAPicture) {
    const SpriteDic pictures = LotteryScript::PrizePictures();
    EXPECT_EQ(pictures.Count(), 24u);
    for (const char* key : {"cash100", "cash10000", "mat50", "mat1000", "crystal5", "crystal100", "boxD1", "boxC2",
                            "boxB3"})
        EXPECT_TRUE(pictures.ContainsKey(key)) << key;
    EXPECT_EQ(LotteryScript::PrizeCaption("cash500"), "500 골드");
    EXPECT_EQ(LotteryScript::PrizeCaption("boxB3"), "특별 장비 상자 x3");
}

class LotteryTest : public ItemPageTest {
protected:
    void GiveTickets(int count) {
        for (int i = 0; i < count; ++i) Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    }
    int Tickets() const {
        int count = 0;
        for (const engine::Json& record : gm->inventoryJSON["BOX"]["box"].Elements())
            if (record["KEY"].AsString() == "lottery") count += record["COUNT"].AsInt();
        return count;
    }
    size_t TicketRecords() const {
        size_t records = 0;
        for (const engine::Json& record : gm->inventoryJSON["BOX"]["box"].Elements())
            if (record["KEY"].AsString() == "lottery") ++records;
        return records;
    }
    int Boxes(const std::string& key) const {
        int count = 0;
        for (const engine::Json& record : gm->inventoryJSON["BOX"]["box"].Elements())
            if (record["KEY"].AsString() == key) count += record["COUNT"].AsInt();
        return count;
    }
    // The bag's ticket entry tapped and its question answered yes: the card of the next frame.
    LotteryScript* PlayTicketFromBag() {
        Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
        Tap(std::string(kPage) + "/leftBtnGroup/TouchLeftOther");
        Tap(std::string(kPage) + "/itemList/Content/item0");
        const PopUpController::Popup* top = PopUpController::Instance()->Top();
        EXPECT_TRUE(top && top->message == kAskLottery);
        PopUpController::Instance()->SelectYes();
        world->RunFrames(2);
        return Card();
    }
    static LotteryScript* Card() {
        engine::GameObject* card = engine::World::Get().Find("UICanvas/Lottery");
        return card && !card->IsDestroying() ? card->GetComponent<LotteryScript>() : nullptr;
    }
    // The screen pixel of a card point.
    static glm::vec2 Screen(LotteryScript* card, glm::vec2 cardPoint) {
        engine::GameObject* origin = card->board->FindChild("cardOrigin");
        return engine::RectTransform::Of(origin)->Frame().LocalToScreen(cardPoint * kLotteryCardUnit);
    }
    // A finger pressed on `cardPoint` and rubbed there in moves of `step` pixels for `frames` frames.
    void Rub(LotteryScript* card, glm::vec2 cardPoint, float step, int frames = 9) {
        engine::Input& input = engine::Input::Get();
        const glm::vec2 at = Screen(card, cardPoint);
        input.InjectPointerDown(at.x, at.y);
        world->RunFrames(1);
        for (int i = 0; i < frames; ++i) {
            const float dx = (i % 2 ? -0.5f : 0.5f) * step;
            input.InjectPointerMove(at.x + dx, at.y);
            world->RunFrames(1);
        }
        input.InjectPointerUp();
        world->RunFrames(1);
    }
    // The result shown and its buttons faded in.
    void Reveal(LotteryScript* card) {
        card->ShowLotteryResult();
        ASSERT_TRUE(world->RunUntil([card] { return card->btnClose->ActiveSelf(); }, 3.0f));
        world->RunSeconds(0.6f);
    }
    engine::Json SavedGame() {
        world->RunSeconds(1.5f);
        engine::Platform::Get().Flush();
        return engine::Json::Parse(LocalCopy()).value_or(engine::Json::Object());
    }
};

}  // namespace

// The card opens over a hidden HUD and bag with its prize already held and saved with the ticket gone,
// before any scratching.
TEST_F(LotteryTest, ThePrizeIsHeldAndSavedBeforeAnyScratching) {
    GiveTickets(2);
    const int gold = gm->nowGold, material = gm->nowMaterial, crystal = gm->nowCrystal;
    const int boxes = Boxes("entryEquipBox") + Boxes("normalEquipBox") + Boxes("specialEquipBox");
    LotteryScript* card = PlayTicketFromBag();
    ASSERT_NE(card, nullptr);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    EXPECT_FLOAT_EQ(card->gameObject->transform.localScale.x, 0.01f);
    EXPECT_FALSE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_FALSE(hud->inventoryPageObj->ActiveSelf());
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_FALSE(NewsQueue::Instance()->canShowMessage);
    EXPECT_EQ(hud->CurrentMode(), GameModes::CityMode::Page);
    EXPECT_EQ(card->giveawayColliderCounter, 0);
    EXPECT_EQ(card->maskGroup->ChildCount(), 0u);

    const std::string kind = card->giveawayItem;
    const int amount = card->giveawayCount;
    EXPECT_EQ(card->giveawayKey, kind + std::to_string(amount));
    EXPECT_EQ(gm->nowGold - gold, kind == "cash" ? amount : 0);
    EXPECT_EQ(gm->nowMaterial - material, kind == "mat" ? amount : 0);
    EXPECT_EQ(gm->nowCrystal - crystal, kind == "crystal" ? amount : 0);
    EXPECT_EQ(Boxes("entryEquipBox") + Boxes("normalEquipBox") + Boxes("specialEquipBox") - boxes,
              kind.rfind("box", 0) == 0 ? amount : 0);
    EXPECT_EQ(Tickets(), 1);
    EXPECT_EQ(card->remainLottery, 1);

    // The winning line shows the prize twice; every other line two different pictures.
    for (size_t line = 0; line < card->giveawayArr.size(); ++line) {
        const std::string left = card->giveawayArr[line]->Child(0)->GetComponent<engine::Image>()->sprite;
        const std::string right = card->giveawayArr[line]->Child(1)->GetComponent<engine::Image>()->sprite;
        if (static_cast<int>(line) == card->winningLine)
            EXPECT_EQ(left, *card->giveawaySpr.Find(card->giveawayKey));
        else
            EXPECT_NE(left, right) << "line " << line;
    }

    const engine::Json saved = SavedGame();
    EXPECT_EQ(saved["CharacterData"]["ID"]["CASH"].AsInt(), gm->nowGold);
    EXPECT_EQ(saved["CharacterData"]["ID"]["MATERIAL"].AsInt(), gm->nowMaterial);
    EXPECT_EQ(saved["CharacterData"]["ID"]["CRYSTAL"].AsInt(), gm->nowCrystal);
    int savedTickets = 0, savedBoxes = 0;
    for (const engine::Json& record : saved["InventoryData"]["BOX"]["box"].Elements()) {
        const std::string key = record["KEY"].AsString();
        if (key == "lottery") savedTickets += record["COUNT"].AsInt();
        if (key.find("EquipBox") != std::string::npos) savedBoxes += record["COUNT"].AsInt();
    }
    EXPECT_EQ(savedTickets, 1);
    EXPECT_EQ(savedBoxes, Boxes("entryEquipBox") + Boxes("normalEquipBox") + Boxes("specialEquipBox"));
}

// Scratching by the pointer: a finger that barely moves marks nothing; rubbing each hit point of the
// winning line counts it once; the fifth leaves the result hidden and the sixth reveals it, then the
// buttons fade in.
TEST_F(LotteryTest, TheSixthHitPointRevealsTheResult) {
    GiveTickets(1);
    LotteryScript* card = PlayTicketFromBag();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->hitPoints.size(), static_cast<size_t>(kLotteryHitPoints));
    const glm::vec2 first = card->hitPoints[0]->cardPoint;

    Rub(card, first, 1.0f, 20);  // 0.01 card units a frame: no more than the threshold
    EXPECT_EQ(card->maskGroup->ChildCount(), 0u);
    EXPECT_EQ(card->giveawayColliderCounter, 0);

    Rub(card, {kScratchMaxX + 0.3f, 0.0f}, 6.0f);  // outside the ticket
    EXPECT_EQ(card->maskGroup->ChildCount(), 0u);

    // While the odds box is open the card under it is not scratched.
    Tap(std::string(kCard) + "/ShowProbability");
    ASSERT_NE(card->oddsBox.Get(), nullptr);
    Rub(card, first, 6.0f);
    EXPECT_EQ(card->giveawayColliderCounter, 0);
    Tap("ProbabilityShower/shade/box/DisableBox");
    EXPECT_EQ(card->oddsBox.Get(), nullptr);

    // The hit points rubbed one after another: each counts once (a neighbour whose cover went with the
    // rub counts too), and the result stays hidden until six have counted.
    const auto counted = [card] {
        return static_cast<int>(std::count_if(card->hitPoints.begin(), card->hitPoints.end(),
                                              [](const auto& hit) { return !hit->gameObject->ActiveSelf(); }));
    };
    bool sawHidden = false;
    for (size_t k = 0; k < card->hitPoints.size() && !card->isShowResult; ++k) {
        Rub(card, card->hitPoints[k]->cardPoint, 6.0f);
        if (!card->isShowResult) Rub(card, card->hitPoints[k]->cardPoint, 6.0f);  // it counts no more
        EXPECT_EQ(card->giveawayColliderCounter, counted());
        EXPECT_EQ(card->isShowResult, card->giveawayColliderCounter >= 6) << card->giveawayColliderCounter;
        if (!card->isShowResult && card->giveawayColliderCounter >= 4) {
            sawHidden = true;
            world->RunSeconds(1.2f);
            EXPECT_FLOAT_EQ(card->resultSpr->Alpha(), 0.0f);
            EXPECT_FALSE(card->btnClose->ActiveSelf());
        }
    }
    EXPECT_TRUE(sawHidden);
    EXPECT_GE(card->maskGroup->ChildCount(), 6u);
    ASSERT_TRUE(card->isShowResult);
    world->RunSeconds(0.3f);
    EXPECT_FALSE(card->btnClose->ActiveSelf());  // the result fades first
    world->RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(card->resultSpr->Alpha(), 1.0f);
    EXPECT_TRUE(card->btnClose->ActiveSelf());
    EXPECT_FALSE(card->btnNext->ActiveSelf());  // the only ticket was played
    EXPECT_EQ(TicketRecords(), 0u);

    // Close brings the bag back, the card gone.
    Tap(std::string(kCard) + "/TouchBtnCloseLottery");
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(LocalMapUIViewController::Instance()->inventoryPageObj->ActiveSelf());
}

// A finger dragged to and fro over the whole card at a brisk pace, as players scratch: once every hit
// point of the winning line shows through the cover, the result is revealed (the player is never left
// looking at an uncovered prize with no way on).
TEST_F(LotteryTest, ACardScratchedAllOverRevealsItsResult) {
    GiveTickets(1);
    LotteryScript* card = PlayTicketFromBag();
    ASSERT_NE(card, nullptr);
    engine::Input& input = engine::Input::Get();
    glm::vec2 at = Screen(card, {kScratchMinX + 0.05f, kScratchMaxY - 0.1f});
    input.InjectPointerDown(at.x, at.y);
    world->RunFrames(1);
    bool leftToRight = true;
    for (float y = kScratchMaxY - 0.1f; y > kScratchMinY; y -= 0.4f, leftToRight = !leftToRight)
        for (float t = 0.0f; t <= 1.0f; t += 0.125f / (kScratchMaxX - kScratchMinX)) {
            const float x = leftToRight ? kScratchMinX + 0.05f + t * (kScratchMaxX - kScratchMinX - 0.1f)
                                        : kScratchMaxX - 0.05f - t * (kScratchMaxX - kScratchMinX - 0.1f);
            at = Screen(card, {x, y});
            input.InjectPointerMove(at.x, at.y);
            world->RunFrames(1);
        }
    input.InjectPointerUp();
    world->RunFrames(1);
    bool lineUncovered = true;
    for (const auto& hit : card->hitPoints) lineUncovered = lineUncovered && card->Uncovered(hit->cardPoint);
    ASSERT_TRUE(lineUncovered);
    EXPECT_TRUE(card->isShowResult);
    ASSERT_TRUE(world->RunUntil([card] { return card->btnClose->ActiveSelf(); }, 3.0f));
}

// Three tickets played through with next give three cards and leave none; every card takes its own.
TEST_F(LotteryTest, ThreeTicketsGiveThreeCards) {
    GiveTickets(3);
    LotteryScript* card = PlayTicketFromBag();
    for (int played = 1; played <= 3; ++played) {
        ASSERT_NE(card, nullptr) << "card " << played;
        EXPECT_EQ(card->remainLottery, 3 - played);
        EXPECT_EQ(Tickets(), 3 - played);
        Reveal(card);
        EXPECT_EQ(card->btnNext->ActiveSelf(), played < 3) << "card " << played;
        if (played < 3) {
            Tap(std::string(kCard) + "/TouchBtnNewLottery");
            LotteryScript* next = Card();
            EXPECT_NE(next, card);
            card = next;
        }
    }
    EXPECT_EQ(Tickets(), 0);
    EXPECT_EQ(TicketRecords(), 0u);  // no record of COUNT 0 left behind
}

// Closing after the first of three cards leaves the two tickets the next cards would have played.
TEST_F(LotteryTest, ClosingAfterTheFirstOfThreeLeavesTwo) {
    GiveTickets(3);
    LotteryScript* card = PlayTicketFromBag();
    ASSERT_NE(card, nullptr);
    Reveal(card);
    EXPECT_TRUE(card->btnNext->ActiveSelf());
    Tap(std::string(kCard) + "/TouchBtnCloseLottery");
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(Tickets(), 2);
    InventoryPageController* page = InventoryPageController::Instance();
    EXPECT_TRUE(page->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(LocalMapUIViewController::Instance()->uIBtnGroup->ActiveSelf());
}

// TouchToMain from an open card takes it away and brings the map back; the prize stays held.
TEST_F(LotteryTest, TouchToMainRemovesAnOpenCard) {
    GiveTickets(2);
    LotteryScript* card = PlayTicketFromBag();
    ASSERT_NE(card, nullptr);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    hud->TouchToMain();
    world->RunFrames(2);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(hud->lotteryObj.Get(), nullptr);
    EXPECT_TRUE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_FALSE(hud->inventoryPageObj->ActiveSelf());
    EXPECT_FALSE(gm->blockCityScroll);
    EXPECT_EQ(hud->CurrentMode(), GameModes::CityMode::Map);
    EXPECT_EQ(Tickets(), 1);
}

// With the HUD's showAdballoon, closing a card brings the HUD buttons back instead of the bag.
TEST_F(LotteryTest, CloseWithShowAdballoonBringsTheHudBack) {
    GiveTickets(1);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    hud->showAdballoon = true;
    LotteryScript* card = PlayTicketFromBag();
    ASSERT_NE(card, nullptr);
    Reveal(card);
    Tap(std::string(kCard) + "/TouchBtnCloseLottery");
    EXPECT_TRUE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_TRUE(NewsQueue::Instance()->canShowMessage);
    EXPECT_FALSE(gm->blockCityScroll);
}

// A "boxB" prize of three adds three special boxes to a stack (five at most a record); a card opened
// without a ticket grants nothing and closes.
TEST_F(LotteryTest, BoxPrizesStackAndNoTicketGivesNothing) {
    Inventory::AddInventoryItem("specialEquipBox", 3, std::nullopt, true);
    Inventory::AddInventoryItem("specialEquipBox", 3, std::nullopt, true);
    Inventory::AddInventoryItem("specialEquipBox", 3, std::nullopt, true);
    GiveTickets(1);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    hud->ShowLottery();
    world->RunFrames(2);
    LotteryScript* card = Card();
    ASSERT_NE(card, nullptr);
    const int before = Boxes("specialEquipBox");
    card->giveawayItem = "boxB";
    card->giveawayCount = 3;
    card->granted = false;
    card->SetGiveawayAndLotteryUse();
    EXPECT_EQ(Boxes("specialEquipBox"), before + 3);
    std::vector<int> stacks;
    for (const engine::Json& record : gm->inventoryJSON["BOX"]["box"].Elements())
        if (record["KEY"].AsString() == "specialEquipBox") stacks.push_back(record["COUNT"].AsInt());
    ASSERT_GE(stacks.size(), 2u);
    EXPECT_EQ(stacks[0], 5);
    for (const engine::Json& record : gm->inventoryJSON["BOX"]["box"].Elements()) {
        if (record["KEY"].AsString() == "specialEquipBox") {
            EXPECT_EQ(record["RATING"].AsInt(), 3);
        }
    }

    // No ticket: the HUD's template played directly gives nothing and goes.
    hud->TouchToMain();
    world->RunFrames(2);
    const int gold = gm->nowGold, material = gm->nowMaterial, crystal = gm->nowCrystal;
    const int boxes = Boxes("entryEquipBox") + Boxes("normalEquipBox") + Boxes("specialEquipBox");
    ASSERT_EQ(Tickets(), 0);
    hud->ShowLottery();
    world->RunFrames(2);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_EQ(gm->nowGold, gold);
    EXPECT_EQ(gm->nowMaterial, material);
    EXPECT_EQ(gm->nowCrystal, crystal);
    EXPECT_EQ(Boxes("entryEquipBox") + Boxes("normalEquipBox") + Boxes("specialEquipBox"), boxes);
}
