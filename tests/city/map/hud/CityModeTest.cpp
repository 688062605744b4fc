// One mode at a time in the city: while a construction tile is picked, a building inspected, a battle
// location chosen or a page open, the controls of the other modes do nothing, and every way out gives
// the HUD back as it was.
#include "support/CityMapFixture.h"

#include <functional>

#include "city/ui/ConstPageController.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "core/state/BuildingCounts.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"

namespace {

using Mode = GameModes::CityMode;

// Drives the city HUD through its modes and checks that one mode's controls cannot disturb
// another. The fixture starts a fresh game, enters the city and keeps the HUD controller, whose
// CurrentMode() the tests compare before and after each action. Tap goes through the real tap path
// and fails if the control cannot be tapped, while Press fires a button's handler directly, so a
// test can act on a hidden button. Helpers that act on the UI run a few frames afterwards, because
// the checks read state the game updates as frames pass.
class CityModes : public CityMapTest {
protected:
    // The HUD instance is read last, after EnterCity. A failed assertion here keeps the test body
    // from running, so the tests can use hud without checking it.
    void SetUp() override {
        CityMapTest::SetUp();
        StartGame("");
        engine::GameObject::Create("CityBuildOwnersHost")->AddComponent<CityBuildOwnersHost>();
        EnterCity();
        hud = LocalMapUIViewController::Instance();
        ASSERT_NE(hud, nullptr);
    }

    // The assertion leaves this helper, not the calling test: after a failed tap no frames run and
    // the test continues with its next line.
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(3);
    }
    // Projects the tile's world position through the main camera, so the tap lands on the tile
    // wherever the camera stands. Unlike Tap, it does not report what the tap hit.
    void TapTile(int x, int y) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(Tile(x, y)->transform.Position());
        engine::TapScreen({screen.x, screen.y});
        world->RunFrames(3);
    }
    // A tap that reaches a control whether or not it shows: what a stale or hurried tap would do.
    void Press(const std::string& path) {
        engine::GameObject* object = engine::World::Get().Find(path, true);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->OnClick().Invoke();
        world->RunFrames(3);
    }
    // A missing object counts as not shown. Being covered by another element or lying off screen
    // is not detected here.
    bool Shows(const std::string& path) {
        engine::GameObject* object = engine::World::Get().Find(path, true);
        if (!object || !object->ActiveInHierarchy()) return false;
        // An active object is still invisible if a canvas group on it or on an ancestor has faded
        // to zero, so the walk goes up to the root.
        for (engine::GameObject* o = object; o; o = o->Parent())
            if (auto* group = o->GetComponent<engine::CanvasGroup>(); group && group->alpha <= 0.0f) return false;
        return true;
    }

    // Must start from the plain map. It opens the page, a category and a building, then answers
    // yes to the question that follows, which leaves the game waiting for a tile.
    void EnterConstructionPick() {
        Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
        Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
        Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0");
        PopUpController::Instance()->SelectYes();
        world->RunFrames(5);
    }

    LocalMapUIViewController* hud = nullptr;
};

}  // namespace

TEST_F(CityModes, ABattleTapDuringAConstructionPickNeitherStartsABattleNorBuildsOnTheRoad) {
    GameManager* gm = GameManager::Instance();
    // Taken before the pick starts, so a charge made at any step of it would show in the final
    // comparison.
    const int material = gm->nowMaterial;
    const int buildings = CityBuildingCounts::current->CountAllBuildings();
    EnterConstructionPick();
    ASSERT_EQ(hud->CurrentMode(), Mode::ConstructionPick);
    EXPECT_FALSE(Shows("UICanvas/sideUI/TouchBtnBattleLocation")) << "the battle button hides during a pick";

    Press("UICanvas/sideUI/TouchBtnBattleLocation");
    EXPECT_EQ(hud->CurrentMode(), Mode::ConstructionPick);
    EXPECT_FALSE(hud->selectBattleLocation->ActiveSelf());
    TapTile(24, 15);  // a crossing of the new city's streets
    SelectConstructionTile* select = ConstPageController::Instance()->tileSelect.Get();
    EXPECT_FALSE(select->boxConstPop->ActiveSelf()) << "a road is no construction site";
    // If the box did open, confirming it lets the checks below show whether a building would
    // really follow.
    if (select->boxConstPop->ActiveSelf()) Tap("UICanvas/boxConstPop/BoxBtnOK");

    EXPECT_EQ(gm->nowMaterial, material);
    EXPECT_EQ(gm->buildQueue["BUILDQUEUE"].Count(), 0u);
    EXPECT_EQ(CityBuildingCounts::current->CountAllBuildings(), buildings);
    EXPECT_EQ(Gts(24, 15)->tileType.substr(0, 1), "w");
}

TEST_F(CityModes, TheControlsOfOtherModesDoNothingAndEveryWayOutRestoresTheHud) {
    // enter starts from the map and leave must lead back to it, since the cases run one after
    // another in the same city.
    struct Case {
        const char* name;
        std::function<void()> enter;
        Mode mode;
        std::function<void()> leave;
    };
    const std::vector<Case> modes{
        {"construction pick", [&] { EnterConstructionPick(); }, Mode::ConstructionPick,
         [&] {
             // Cancelling the pick leaves the construction page up, so a second tap is needed to
             // reach the map.
             Tap("UICanvas/btnCancelConst");
             Tap("UICanvas/ConstPage/TouchToMain");
         }},
        {"construction pick with its box open",
         [&] {
             EnterConstructionPick();
             // Read after the pick has begun. A tile from this list opens the confirm box, which
             // the road tile in the test above must not do.
             engine::GameObject* site = ConstPageController::Instance()->m_constructableTileList.front().Get();
             const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(site->transform.Position());
             engine::TapScreen({at.x, at.y});
             world->RunFrames(3);
         },
         Mode::ConstructionPick, [&] { hud->TouchToMain(); }},
        {"building inspection", [&] { Tap("UICanvas/uIBtnGroup/TouchBuildingInfoBtn"); }, Mode::BuildingInspect,
         [&] { Tap("UICanvas/BuildingInfo/TouchToMain"); }},
        {"battle location", [&] { Tap("UICanvas/sideUI/TouchBtnBattleLocation"); }, Mode::BattleLocation,
         [&] { Tap("UICanvas/SelectBattleLocation/ReturnToMain"); }},
        {"research page", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnResearchPage"); }, Mode::Page,
         [&] { hud->TouchToMain(); }},
        {"settings page", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnSettingPage"); }, Mode::Page,
         [&] { hud->TouchToMain(); }},
    };
    // The list also holds the entry buttons of some tested modes, so pressing a mode's own button
    // again must not leave or change it either.
    const char* otherControls[] = {"UICanvas/sideUI/TouchBtnBattleLocation", "UICanvas/uIBtnGroup/TouchBtnConstPage",
                                   "UICanvas/uIBtnGroup/TouchBuildingInfoBtn",
                                   "UICanvas/uIBtnGroup/TouchBtnMayorBonusPage", "UICanvas/TouchBtnPopulation"};
    for (const Case& c : modes) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(hud->CurrentMode(), Mode::Map);
        c.enter();
        ASSERT_EQ(hud->CurrentMode(), c.mode);
        // The mode is held both by the HUD and in this shared value, and the two must agree on
        // entering and on leaving.
        EXPECT_EQ(GameModes::cityMode, c.mode);
        EXPECT_FALSE(Shows("UICanvas/sideUI")) << "the side buttons are covered";
        for (const char* control : otherControls) {
            Press(control);
            EXPECT_EQ(hud->CurrentMode(), c.mode) << control;
        }
        c.leave();
        // Some ways out call the HUD directly and run no frames themselves.
        world->RunFrames(3);
        EXPECT_EQ(hud->CurrentMode(), Mode::Map);
        EXPECT_EQ(GameModes::cityMode, Mode::Map);
        EXPECT_TRUE(Shows("UICanvas/sideUI/TouchBtnBattleLocation"));
        EXPECT_TRUE(Shows("UICanvas/uIBtnGroup/TouchBtnConstPage"));
        EXPECT_TRUE(Shows("UICanvas/btnMaterial"));
        EXPECT_FALSE(ConstPageController::Instance()->tileSelect->boxConstPop->ActiveSelf())
            << "no confirm box outlives its mode";
        EXPECT_EQ(GameManager::Instance()->buildQueue["BUILDQUEUE"].Count(), 0u);
    }
}

// The quit question lifted to the front and cancelled leaves no raised blocking layer: the next
// construction question takes its taps, and the next back press asks to quit again.
TEST_F(CityModes, AfterACancelledQuitQuestionTheNextQuestionTakesItsTapsAndBackAsksAgain) {
    PopUpController* popups = PopUpController::Instance();
    const auto pressBack = [&] {
        engine::Input::Get().InjectKeyPress(engine::Key::Escape);
        world->RunFrames(3);
    };
    // What a player's tap at the middle of a popup's button reaches.
    const auto reaches = [&](const char* button) {
        // Needs an open popup, as Top() is used unchecked. The result is false when the button has
        // no tap point or when something else lies above it there.
        engine::GameObject* target = popups->Top()->canvas->FindDescendant(button);
        const std::optional<glm::vec2> at = engine::UITapPoint(target);
        return at && engine::UISystem::Get().Raycast(*at) == target;
    };
    // The first round answers with the button, the second with the back key. The second also
    // starts from whatever the first left behind.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pressBack();
        ASSERT_NE(popups->Top(), nullptr);
        EXPECT_EQ(popups->Top()->message, "게임을 종료하시겠습니까?");
        EXPECT_TRUE(reaches("btnNo"));
        if (round == 0) {
            engine::TapScreen(*engine::UITapPoint(popups->Top()->canvas->FindDescendant("btnNo")));
            world->RunFrames(3);
        } else {
            pressBack();  // the back key answers its own question "no"
        }
        world->RunSeconds(0.2f);
        EXPECT_EQ(popups->Top(), nullptr);
        EXPECT_FALSE(MainManager::Instance()->backBtnToggle);

        // The same steps as EnterConstructionPick, stopped while the question is still unanswered.
        Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
        Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
        Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0");
        ASSERT_NE(popups->Top(), nullptr);
        EXPECT_NE(popups->Top()->message.find("단독주택"), std::string::npos);
        EXPECT_TRUE(reaches("btnOK")) << "the question lies above the blocking layer";
        EXPECT_TRUE(reaches("btnNo"));
        // The back key now asks to quit over the question instead of answering it.
        const uint64_t question = popups->Top()->id;
        pressBack();
        ASSERT_EQ(popups->OpenPopups().size(), 2u);
        EXPECT_EQ(popups->OpenPopups().front().id, question);
        EXPECT_EQ(popups->Top()->message, "게임을 종료하시겠습니까?");
        // Closes the quit question alone, so the count falls from 2 to 1 and the construction
        // question takes taps again.
        pressBack();
        ASSERT_EQ(popups->OpenPopups().size(), 1u);
        EXPECT_TRUE(reaches("btnNo"));
        popups->SelectNo();
        world->RunSeconds(0.2f);
        // Declining leaves the construction page open, and the next round has to begin on the map.
        hud->TouchToMain();
        world->RunFrames(2);
    }
}
