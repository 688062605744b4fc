// The equipment and game-goal tutorials played in the real city by a player who taps only what each
// step shows: every bound control under its hole, the upgrade's overlay back with its OK, the invaded
// buildings, the battle's start after the equipment tutorial, and the game goal's way to the story.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "app/GameScenes.h"
#include "battle/MainBattleController.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "city/ui/BattleStartPage.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/tables/GameLayers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"
#include "story/GeneralDialogueReader.h"
#include "story/TutorialMethodControl.h"
#include "story/TutorialScript.h"
#include "story/TutorialSetup.h"
#include "support/HarnessTest.h"
#include "support/TutorialDriver.h"

namespace {

// A point's place in the overlay's units, to write into a step table.
std::string Units(glm::vec2 screen) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f_%.2f", (screen.x - engine::Screen::width * 0.5f) / 72.0f,
                  (engine::Screen::height * 0.5f - screen.y) / 72.0f);
    return text;
}

bool Inside(const engine::Rect& rect, glm::vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

// The screen rect of a control.
engine::Rect RectOf(const engine::GameObject* object) {
    return object ? engine::RectTransform::FrameOf(object).ScreenRect() : engine::Rect{};
}

bool Tappable(const engine::Button* button) { return button && button->IsInteractable(); }

class ItemTutorials : public HarnessTest {
protected:
    // The city of a new game whose last cleared tutorial is `cleared`, with the tutorial on.
    engine::Harness& EnterCity(const std::string& cleared, const std::function<void()>& beforeCity = {}) {
        engine::Harness& h = StartHarness();
        RegisterGameScenes();
        auto& platform = engine::Platform::Get();
        platform.cloud.Initialize();
        platform.gameService.SignIn();
        platform.cloud.SetBool("policy", true);
        platform.cloud.SetString("clearTutorial", cleared);
        EnsureGameManagers();
        LoadingPageScript::Create();  // the splash's, which the title and later scenes keep
        MainManager::Instance()->isTutorial = true;
        h.RunFrames(3);
        if (beforeCity) beforeCity();
        h.world().LoadSceneNow("LocalMap");
        h.RunSeconds(4.0f);
        return h;
    }

    // Every bound step: the control the hole acts as lies under the hole (its centre inside it).
    void ExpectTakenUnderHole(const TutorialScript& tutorial) {
        if (!tutorial.fullMask.empty() || tutorial.MapStep()) return;
        const TutorialMethodControl* control = tutorial.tutorialMethodControl.Get();
        ASSERT_NE(control, nullptr);
        const engine::Button* taken = control->taken.Get();
        ASSERT_NE(taken, nullptr) << DescribeTutorialStep();
        const engine::Rect rect = RectOf(taken->gameObject);
        EXPECT_TRUE(Inside(TutorialHoleRect(tutorial), rect.Center()))
            << DescribeTutorialStep() << ": " << taken->gameObject->name << " 중심 " << Units(rect.Center())
            << " 크기 " << rect.width / 72.0f << " x " << rect.height / 72.0f;
        EXPECT_TRUE(Tappable(taken)) << DescribeTutorialStep() << ": " << taken->gameObject->name;
    }
};

// A road the battle-location pick lets the player tap, and the screen point where it is seen.
std::vector<std::pair<glm::vec2, engine::GameObject*>> GlowingRoads() {
    std::vector<std::pair<glm::vec2, engine::GameObject*>> roads;
    engine::Camera* camera = engine::Camera::main();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!camera || !loader) return roads;
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* road = tile ? tile->GetComponent<RoadTileScript>() : nullptr;
        engine::GameObject* part = road ? road->BattleGlowPart() : nullptr;
        auto* box = part ? part->GetComponent<engine::BoxCollider>() : nullptr;
        if (!box || !box->Enabled()) return;
        const glm::vec3 centre = camera->WorldToScreenPoint(tile->transform.Position());
        roads.push_back({{centre.x, centre.y}, tile});
    });
    return roads;
}

// Whether the main camera's ray through `point` meets a glowing road first among the buildings.
bool SeesGlowingRoad(glm::vec2 point) {
    engine::RaycastHit hit;
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !engine::Physics().Raycast(camera->ScreenPointToRay(point), INFINITY,
                                              engine::LayerMask::Of(kBuildingLayer), hit))
        return false;
    for (const auto& [screen, tile] : GlowingRoads())
        if (hit.collider->gameObject == tile->GetComponent<RoadTileScript>()->BattleGlowPart()) return true;
    return false;
}

}  // namespace

TEST_F(ItemTutorials, TheEquipmentTutorialIsPlayedByItsHolesToTheBattle) {
    engine::Harness& h = EnterCity("tutorial_cityManagement");
    TutorialScript* tutorial = RunningTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->tutorialName, "tutorial_equipment");
    ASSERT_EQ(tutorial->tutorialData.size(), 52u);

    std::set<int> looked;
    double upgradeTapped = -1.0;
    const auto look = [&](TutorialScript& t) {
        looked.insert(t.currentStep);
        ExpectTakenUnderHole(t);
        const auto locked = [&](const char* path) {
            engine::GameObject* list = h.world().Find(path, true);
            auto* scroll = list ? list->GetComponent<engine::ScrollView>() : nullptr;
            return scroll && scroll->IsLocked();
        };
        switch (t.currentStep) {
        case 3:
            // The list of the page that is open is the one locked: the store's, not the bag's.
            EXPECT_TRUE(locked("UICanvas/StorePage/normalStore/itemList"));
            EXPECT_FALSE(locked("UICanvas/InventoryPage/itemList"));
            break;
        case 18: EXPECT_TRUE(locked("UICanvas/InventoryPage/itemList")); break;
        case 35: upgradeTapped = engine::Time::time; break;
        case 36: {
            // The overlay is back as soon as the result's OK shows, before the step's 6 s are out.
            const engine::GameObject* ok = h.world().Find("UpperUICanvas/UpgradeAnimation/btnOK", true);
            ASSERT_TRUE(ok && ok->ActiveInHierarchy());
            EXPECT_TRUE(t.tutorialCanvasObj->ActiveInHierarchy());
            EXPECT_LT(engine::Time::time - upgradeTapped, 5.9);
            break;
        }
        case 47:
            for (int column : {24, 25}) {
                engine::GameObject* tile = LocalMapLoader::Instance()->TileObject(column, 14);
                auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
                ASSERT_NE(building, nullptr) << "14행 " << column << "열";
                EXPECT_TRUE(building->nowInvasion) << "14행 " << column << "열";
            }
            break;
        case 52: {
            // The hole lies over a road the player can pick, and a tap in its middle picks it.
            const glm::vec2 centre = TutorialHoleRect(t).Center();
            std::string seen;
            for (const auto& [screen, tile] : GlowingRoads()) seen += " " + tile->name + "@" + Units(screen);
            EXPECT_TRUE(SeesGlowingRoad(centre)) << "구멍 " << Units(centre) << ", 빛나는 길:" << seen;
            break;
        }
        default: break;
        }
    };
    std::string stuck;
    ASSERT_TRUE(PlayEquipmentTutorial(h, look, &stuck)) << stuck;
    for (int step = 1; step <= 52; ++step) EXPECT_TRUE(looked.count(step)) << step << "단계를 거치지 않음";

    // The end: the key, the event, the veil gone from the pre-battle page, whose start leads to the battle.
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_equipment");
    EXPECT_NE(AnalyticsLines().find("Tutorial_Clear_Equipment"), std::string::npos);
    EXPECT_EQ(GameManager::Instance()->tutorialAction, "ready");
    EXPECT_FALSE(tutorial->tutorialCanvasObj->ActiveInHierarchy());
    BattleStartPage* page = FindInScene<BattleStartPage>();
    ASSERT_TRUE(page && page->gameObject->ActiveInHierarchy());
    const auto start = engine::UITapPoint(page->gameObject->FindChild("TouchBtnBattleStart"));
    ASSERT_TRUE(start);
    h.TapXY(start->x, start->y);
    ASSERT_TRUE(h.RunUntil([] { return FindInScene<MainBattleController>() != nullptr; }, 20.0f));
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_equipment");
}

TEST_F(ItemTutorials, TheGameGoalTutorialFillsTheGaugeKeepsThePageOffUntilItsStepsAndGoesToTheStory) {
    engine::Harness& h = EnterCity("tutorial_battle");
    TutorialScript* tutorial = RunningTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->tutorialName, "tutorial_gameTarget");
    ASSERT_EQ(tutorial->tutorialData.size(), 19u);
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat(), 100.0f);
    ASSERT_EQ(gm->inventoryJSON["CONSUMABLE"]["booster"].Count(), 1u);
    EXPECT_EQ(gm->inventoryJSON["CONSUMABLE"]["booster"][0]["KEY"].AsString(), "atkBooster");

    const auto pageButton = [](const char* path) {
        BattleStartPage* page = FindInScene<BattleStartPage>();
        engine::GameObject* object = page ? page->gameObject->FindChild(path) : nullptr;
        return object ? object->GetComponent<engine::Button>() : nullptr;
    };
    bool triedStart = false;
    const auto look = [&](TutorialScript& t) {
        ExpectTakenUnderHole(t);
        const int s = t.currentStep;
        if (s >= 12) {
            ASSERT_TRUE(FindInScene<BattleStartPage>()->gameObject->ActiveInHierarchy()) << s;
            // Off until the steps that bring them in.
            for (const char* slot : {"btnConsumable/btnConsumable0", "btnConsumable/btnConsumable1",
                                     "btnConsumable/btnConsumable2"})
                EXPECT_EQ(Tappable(pageButton(slot)), s >= 17) << slot << " " << s;
            EXPECT_EQ(Tappable(pageButton("TouchBtnBattleStart")), s >= 19) << s;
        }
        if (s == 19) {
            // The last step shows the start under its hole; its tap anywhere is the tutorial's end.
            const engine::Rect start = RectOf(pageButton("TouchBtnBattleStart")->gameObject);
            EXPECT_TRUE(Inside(TutorialHoleRect(t), start.Center())) << Units(start.Center());
        }
        if (s == 13 && !triedStart) {
            // A tap on the start or a booster slot itself while the veil is away (as in step 12's
            // wait) starts nothing and opens nothing.
            triedStart = true;
            t.tutorialCanvasObj->SetActive(false);
            for (const char* path : {"TouchBtnBattleStart", "btnConsumable/btnConsumable0"}) {
                const auto point = engine::UITapPoint(pageButton(path)->gameObject);
                ASSERT_TRUE(point) << path;
                h.TapXY(point->x, point->y);
                h.RunSeconds(0.5f);
            }
            BattleStartPage* page = FindInScene<BattleStartPage>();
            EXPECT_FALSE(page->consumablePage->ActiveInHierarchy());
            EXPECT_FALSE(LoadingPageScript::Instance() && LoadingPageScript::Instance()->IsBusy());
            EXPECT_EQ(t.currentStep, 13);
            t.tutorialCanvasObj->SetActive(true);
        }
    };
    std::string stuck;
    ASSERT_TRUE(PlayGameTargetTutorial(h, look, &stuck)) << stuck;

    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_gameTarget");
    EXPECT_NE(AnalyticsLines().find("Tutorial_Clear_GameTarget"), std::string::npos);
    ASSERT_TRUE(h.RunUntil([] { return GeneralDialogueReader::Instance() != nullptr; }, 20.0f));
    h.RunSeconds(2.0f);
    // One way out: the story, not a battle started by the same tap.
    EXPECT_EQ(FindInScene<MainBattleController>(), nullptr);
    EXPECT_NE(GeneralDialogueReader::Instance(), nullptr);
}

TEST_F(ItemTutorials, TheGameGoalGrantsABoosterOnlyToAPlayerWithout) {
    engine::Harness& h = EnterCity("tutorial_battle", [] {
        Inventory::AddInventoryItem("defBooster", 1, std::nullopt, true);
    });
    ASSERT_NE(RunningTutorial(), nullptr);
    h.RunSeconds(0.5f);
    const engine::Json boosters = GameManager::Instance()->inventoryJSON["CONSUMABLE"]["booster"];
    ASSERT_EQ(boosters.Count(), 1u);
    EXPECT_EQ(boosters[0]["KEY"].AsString(), "defBooster");
}
