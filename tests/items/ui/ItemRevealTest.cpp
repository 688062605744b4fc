// The reveals in the city scene: opened boxes laid out face down with their stars and glow, turned over
// on a touch and sent back to the page that opened them; the upgrade's copies merging into the result;
// and a box opened just before the app quits is in the save.
#include "support/CityMapFixture.h"

#include "city/ui/LocalMapUIViewController.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"
#include "items/ui/ItemReveals.h"

namespace {

// Plays the box-opening and item-upgrade reveals frame by frame in a running city and checks what
// is on screen at each stage. The fixture enters the city, takes both reveals from the one
// GetItemScript instance and makes sure there are two HUD pages to return to. Tests start a reveal
// through a grant or directly, wait for its touch control or OK button to become active, compare
// the cards with the granted records, then tap through to the page that must come back. One test
// quits in the middle of a reveal and reads the save, and the last covers the separate odds box.
class ItemRevealTest : public CityMapTest {
protected:
    void SetUp() override {
        CityMapTest::SetUp();
        EnterCity();
        grants = GetItemScript::Instance();
        ASSERT_NE(grants, nullptr);
        box = dynamic_cast<RandomBoxAnimation*>(grants->randomBoxAnimation);
        upgrade = dynamic_cast<UpgradeAnimation*>(grants->upgradeAnimation);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(upgrade, nullptr);
        hud = LocalMapUIViewController::Instance();
        // Pages to come back to, where the city has none of its own yet.
        for (engine::Ref<engine::GameObject>* page : {&hud->inventoryPageObj, &hud->storePageObj})
            if (!page->Get()) {
                engine::GameObject* stand = engine::GameObject::Create("standInPage", hud->gameObject);
                engine::RectTransform::Of(stand)->SetStretch();
                stand->SetActive(false);
                *page = stand;
            }
    }

    // The ASSERT leaves only this helper, so a failed tap is recorded but the calling test runs
    // on. The two frames let the tap take effect before the caller checks anything.
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    // The reference is captured, not copied, so each check reads the field as it is at that
    // moment. An empty one counts as not yet active.
    bool RunUntilActive(const engine::Ref<engine::GameObject>& object, float seconds) {
        return world->RunUntil([&] { return object && object->ActiveSelf(); }, seconds);
    }
    // Gives the position in the reveal's own units, so the expected numbers below hold whatever
    // kRevealUnit is.
    static glm::vec2 Position(engine::GameObject* object) {
        return engine::RectTransform::Of(object)->anchoredPosition / kRevealUnit;
    }
    // A record as a grant makes it, for a reveal shown directly.
    static engine::Json Record(const std::string& key, int rating) {
        engine::Json record = engine::Json::Object();
        record["KEY"] = key;
        record["RATING"] = rating;
        record["COUNT"] = 1;
        record["STAT"]["DEF"] = 3;
        return record;
    }
    // Checks the face-down cards of `records`: the row, the stars and the glow.
    void ExpectFaceDown(const std::vector<engine::Json>& records) {
        const size_t n = records.size();
        ASSERT_EQ(box->cards.size(), n);
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE("card " + std::to_string(i));
            engine::GameObject* card = box->cards[i].Get();
            ASSERT_NE(card, nullptr);
            const int rating = records[i]["RATING"].AsInt();
            const glm::vec2 at = Position(card);
            // Cards stand 3 units apart, centred on zero: three lie at -3, 0 and 3, two at -1.5
            // and 1.5, and a single one at 0.
            EXPECT_FLOAT_EQ(at.x, 3.0f * static_cast<float>(i) - 1.5f * static_cast<float>(n - 1));
            EXPECT_FLOAT_EQ(at.y, 0.3f);
            // Runs one past five stars, so even a card of rating 5 is checked for having no star5.
            for (int j = 0; j < 6; ++j) {
                engine::GameObject* star = card->FindChild("star" + std::to_string(j));
                // A star object must exist exactly when its index is below the rating. For rating
                // 2, star0 and star1 are there and star2 to star5 are missing.
                ASSERT_EQ(star != nullptr, j < rating) << "star " << j;
                if (!star) continue;
                // Stars are centred like the cards but 0.3 apart: rating 3 gives -0.3, 0 and 0.3,
                // rating 2 gives -0.15 and 0.15. The tolerance absorbs float rounding.
                EXPECT_NEAR(Position(star).x, 0.3f * static_cast<float>(j) - 0.15f * static_cast<float>(rating - 1),
                            1e-5f);
                EXPECT_FLOAT_EQ(Position(star).y, 0.9f);
                EXPECT_FLOAT_EQ(star->GetComponent<engine::Image>()->Alpha(), 1.0f);
            }
            engine::GameObject* glow = card->FindChild("glow");
            // The glow child is expected on every card, since it is read without a null check;
            // below rating 3 it is merely inactive.
            EXPECT_EQ(glow->ActiveSelf(), rating >= 3);
            if (rating >= 3) {
                EXPECT_EQ(glow->GetComponent<engine::Image>()->color, RatingGlowColor(rating, false));
            }
            EXPECT_FALSE(card->FindChild("textName")->ActiveSelf()) << "face down";
            EXPECT_FALSE(card->FindChild("icon")->ActiveSelf());
        }
    }

    GetItemScript* grants = nullptr;
    RandomBoxAnimation* box = nullptr;
    UpgradeAnimation* upgrade = nullptr;
    LocalMapUIViewController* hud = nullptr;
};

}  // namespace

TEST_F(ItemRevealTest, ThreeBoxesFromTheInventoryLieFaceDownTurnOverOnATouchAndReturnToTheInventory) {
    hud->inventoryPageObj->SetActive(true);
    // With isStore false the OK button must lead back to the inventory; the store case below sets
    // the flag on the box itself because it skips the grant.
    grants->isStore = false;
    grants->RandomBoxOpen("normalEquipBox", 3);
    EXPECT_TRUE(box->gameObject->ActiveSelf());
    EXPECT_FALSE(hud->inventoryPageObj->ActiveSelf());
    EXPECT_FALSE(hud->storePageObj->ActiveSelf());
    // Copied before the touch, in card order: record i is compared with card i both face down and
    // turned over.
    const std::vector<engine::Json> records = grants->newItemJSON.Elements();
    ASSERT_EQ(records.size(), 3u);

    // Three cards at 0.3 s each with 0.1 s a star, then a second before the touch is asked for.
    ASSERT_TRUE(RunUntilActive(box->touchSceenBtn, 8.0f));
    ExpectFaceDown(records);
    EXPECT_TRUE(box->textTouch->gameObject->ActiveSelf());
    world->RunSeconds(5.0f);  // nothing turns over by itself
    EXPECT_FALSE(box->btnOKObj->ActiveSelf());
    EXPECT_FALSE(box->cards[0]->FindChild("textName")->ActiveSelf());

    Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
    EXPECT_FALSE(box->touchSceenBtn->ActiveSelf());
    EXPECT_FALSE(box->textTouch->gameObject->ActiveSelf());
    ASSERT_TRUE(RunUntilActive(box->btnOKObj, 6.0f));
    // An active button may still be fading in; the wait lets its alpha reach the 1 expected below.
    world->RunSeconds(0.6f);
    for (size_t i = 0; i < records.size(); ++i) {
        engine::GameObject* card = box->cards[i].Get();
        const std::string key = records[i]["KEY"].AsString();
        const int rating = records[i]["RATING"].AsInt();
        auto* name = card->FindChild("textName")->GetComponent<engine::Text>();
        EXPECT_EQ(name->GetText(), ItemCatalogue::Instance()->allItem.at(key).viewName);
        EXPECT_EQ(name->outlineColor, RatingOutlineColor(rating));
        // Frames are indexed from zero, so rating 1 uses entry 0. The rating must be at least 1
        // here.
        EXPECT_EQ(card->FindChild("ratingBox")->GetComponent<engine::Image>()->sprite,
                  SpriteDictionary::Instance()->ratingBox[static_cast<size_t>(rating - 1)]);
        EXPECT_TRUE(card->FindChild("icon")->ActiveSelf());
    }
    EXPECT_FLOAT_EQ(box->btnOKObj->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);

    Tap("UpperUICanvas/RandomBoxAnimation/btnOK");
    EXPECT_FALSE(box->gameObject->ActiveSelf());
    EXPECT_TRUE(hud->inventoryPageObj->ActiveSelf());
    EXPECT_FALSE(hud->storePageObj->ActiveSelf());
    EXPECT_TRUE(box->itemGroup->Children().empty()) << "the cards are destroyed";
    EXPECT_FALSE(box->btnOKObj->ActiveSelf());
}

TEST_F(ItemRevealTest, CardsStarsAndGlowByRatingAndTheStoreGetsItsPageBack) {
    struct Case {
        std::vector<int> ratings;
    };
    // Rows of one, two and five cards, with ratings on both sides of the glow's threshold of 3.
    // The same box plays all three rounds, so cards left over from one round would upset the count
    // in the next.
    for (const Case& c : std::vector<Case>{{{5}}, {{2, 5}}, {{1, 3, 4, 5, 2}}}) {
        std::vector<engine::Json> records;
        engine::Json arr = engine::Json::Array();
        for (int rating : c.ratings) {
            arr.Add(Record("semiHeroUp", rating));
            records.push_back(Record("semiHeroUp", rating));
        }
        hud->storePageObj->SetActive(true);
        box->isStore = true;
        box->ShowAnimation(arr);
        EXPECT_FALSE(hud->storePageObj->ActiveSelf());
        // The longest row has five cards and 15 stars: 5 * 0.3 + 15 * 0.1 + 1 = 4 s.
        ASSERT_TRUE(RunUntilActive(box->touchSceenBtn, 10.0f));
        ExpectFaceDown(records);
        Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
        ASSERT_TRUE(RunUntilActive(box->btnOKObj, 8.0f));
        Tap("UpperUICanvas/RandomBoxAnimation/btnOK");
        EXPECT_TRUE(hud->storePageObj->ActiveSelf());
        EXPECT_FALSE(hud->inventoryPageObj->ActiveSelf());
        hud->storePageObj->SetActive(false);
    }
}

TEST_F(ItemRevealTest, AnEmptyOpeningAsksForTheTouchAtOnce) {
    grants->RandomBoxOpen("entryEquipBox", 0);
    // Without cards only the one-second pause is left, so 1.2 s is enough. The OK button gets the
    // same short limit, as there is nothing to turn over.
    ASSERT_TRUE(RunUntilActive(box->touchSceenBtn, 1.2f));
    EXPECT_TRUE(box->cards.empty());
    Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
    ASSERT_TRUE(RunUntilActive(box->btnOKObj, 1.2f));
}

TEST_F(ItemRevealTest, BoxesOpenedJustBeforeTheAppQuitsAreInItsSave) {
    grants->RandomBoxOpen("specialEquipBox", 3);
    world->RunSeconds(0.5f);  // the first card is still turning up
    std::vector<std::string> keys;
    for (const engine::Json& record : grants->newItemJSON.Elements()) keys.push_back(record["KEY"].AsString());
    ASSERT_EQ(keys.size(), 3u);
    // The quit has to come before the local copy is read, because the test is about what the quit
    // leaves in it.
    world->NotifyQuit();
    const std::string saved = LocalCopy();
    ReopenCity(saved, 0.5f);
    int found = 0;
    // The drawn equipment types are not known beforehand, so every type's list is searched. The
    // exact count of three also relies on the bag having held no other record of rating 3 or more
    // with a STAT object.
    for (const auto& [type, list] : GameManager::Instance()->inventoryJSON["EQUIPMENT"].Items())
        for (const engine::Json& record : list.Elements())
            if (record["RATING"].AsInt() >= 3 && record["STAT"].IsObject()) ++found;
    EXPECT_EQ(found, 3);
}

TEST_F(ItemRevealTest, AnUpgradeMergesThreeOldCopiesIntoTheResultAndReturnsToTheInventory) {
    hud->inventoryPageObj->SetActive(true);
    // The 2 is the rating of the result: the copies must show frame entry 0, for rating 1, and the
    // finished card entry 1.
    grants->UpgradeItemRandomStat("redHeroGlove", 2);
    EXPECT_TRUE(upgrade->gameObject->ActiveSelf());
    EXPECT_FALSE(hud->inventoryPageObj->ActiveSelf());
    EXPECT_TRUE(upgrade->blackObj->ActiveSelf());
    // The copies come one after the other, with the old rating's frame.
    world->RunSeconds(1.4f);
    ASSERT_EQ(upgrade->itemBeforeObjs.size(), 3u);
    const std::string oldFrame = SpriteDictionary::Instance()->ratingBox[0];
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* copy = upgrade->itemBeforeObjs[static_cast<size_t>(i)].Get();
        // The copies stand 4 units apart around the middle, at -4, 0 and 4.
        EXPECT_FLOAT_EQ(Position(copy).x, 4.0f * static_cast<float>(i) - 4.0f);
        EXPECT_EQ(copy->FindChild("ratingBox")->GetComponent<engine::Image>()->sprite, oldFrame);
    }
    // They meet in the middle; the flash brings the result.
    world->RunSeconds(1.25f);
    // By now 2.65 s have passed since the start. The copies have met, but the result must still be
    // hidden until the flash.
    for (const auto& copy : upgrade->itemBeforeObjs) EXPECT_NEAR(Position(copy.Get()).x, 0.0f, 1e-4f);
    EXPECT_FALSE(upgrade->itemUpgradeIcon->ActiveSelf());
    ASSERT_TRUE(RunUntilActive(upgrade->itemUpgradeIcon, 2.0f));
    // The copies are hidden rather than destroyed at this point, so their references can still be
    // followed.
    for (const auto& copy : upgrade->itemBeforeObjs) EXPECT_FALSE(copy->ActiveSelf());
    // Takes the first glove in the bag as the upgraded one; a glove placed before it would make
    // the description check compare the wrong record.
    const engine::Json record = GameManager::Instance()->inventoryJSON["EQUIPMENT"]["glove"][0];
    engine::GameObject* card = upgrade->itemUpgradeIcon.Get();
    EXPECT_EQ(card->GetComponent<engine::Image>()->sprite, ItemButtonSprite(2));
    EXPECT_EQ(card->FindChild("ratingBox")->GetComponent<engine::Image>()->sprite,
              SpriteDictionary::Instance()->ratingBox[1]);
    EXPECT_EQ(card->FindChild("textName")->GetComponent<engine::Text>()->GetText(),
              ItemCatalogue::Instance()->allItem.at("redHeroGlove").viewName);
    EXPECT_EQ(card->FindChild("textDesc")->GetComponent<engine::Text>()->GetText(),
              ItemDescription("redHeroGlove", record));
    // The upgrade's aura passes true where the face-down cards pass false, so the two colours are
    // looked up separately.
    EXPECT_EQ(upgrade->auraEffect->GetComponent<engine::Image>()->color, RatingGlowColor(2, true));

    ASSERT_TRUE(RunUntilActive(upgrade->btnOKObj, 3.0f));
    world->RunSeconds(0.6f);
    Tap("UpperUICanvas/UpgradeAnimation/btnOK");
    EXPECT_FALSE(upgrade->gameObject->ActiveSelf());
    EXPECT_TRUE(hud->inventoryPageObj->ActiveSelf());
    EXPECT_FALSE(upgrade->itemUpgradeIcon->ActiveSelf());
}

TEST_F(ItemRevealTest, TheOddsBoxComesFromItsTemplateAndItsCloseControlDestroysIt) {
    engine::GameObject* shower = engine::Prefabs::Instantiate(kProbabilityShowerTemplate);
    ASSERT_NE(shower, nullptr);
    world->RunFrames(2);
    // Watches the object without relying on the raw pointer, which must not be used once the close
    // control has destroyed it.
    const engine::Ref<engine::GameObject> alive(shower);
    EXPECT_NE(shower->FindChild("shade/box/text_specialEquipBox")->GetComponent<engine::Text>()->GetText().find("80"),
              std::string::npos);
    // The path starts at the odds box itself, not at UpperUICanvas, since it was instantiated
    // without a parent.
    Tap("ProbabilityShower/shade/box/DisableBox");
    world->RunFrames(2);
    EXPECT_FALSE(alive);
}
