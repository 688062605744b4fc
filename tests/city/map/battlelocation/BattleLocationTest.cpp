// Battle locations: the rule that makes a road glow, the pick by a tap, the blink and the way back, the
// boss warning's random road, the battle start's grids and the battle scene, and the change of peace
// and experience in the battle area after a battle.
#include "app/GameScenes.h"
#include "core/state/GameModes.h"
#include "core/tables/GameLayers.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

#include "battle/EventLoader.h"
#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "city/growth/BuildingRemoval.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/SelectBattleLocation.h"
#include "combat/state/GameEventManager.h"
#include "core/clock/TimeController.h"
#include "core/services/SoundController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Visual.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"

TEST(BattleLocationRule, AreaAndMeanPeace) {
    struct Area {
        int x, y, minX, maxX, minY, maxY;
    };
    for (const Area c : {Area{1, 0, 0, 3, 0, 2}, Area{10, 10, 8, 12, 8, 12}, Area{49, 29, 47, 49, 27, 29}}) {
        const BattleArea area = BattleAreaAround(c.x, c.y, 50, 30);
        EXPECT_EQ(area.minX, c.minX);
        EXPECT_EQ(area.maxX, c.maxX);
        EXPECT_EQ(area.minY, c.minY);
        EXPECT_EQ(area.maxY, c.maxY);
    }
    struct Mean {
        int total, count, mean;
    };
    for (const Mean c :
         {Mean{133, 3, 44}, Mean{136, 3, 45}, Mean{89, 2, 44}, Mean{91, 2, 46}, Mean{0, 0, 0}, Mean{-5, 2, -2}})
        EXPECT_EQ(PeaceAverage(c.total, c.count), c.mean) << c.total << "/" << c.count;
    EXPECT_TRUE(IsBattleAreaBuilding("r1_0"));
    EXPECT_FALSE(IsBattleAreaBuilding("edestroy"));
    EXPECT_FALSE(IsBattleAreaBuilding("w0101"));
    EXPECT_FALSE(IsBattleAreaBuilding("W0000"));
}

class BattleLocationScene : public CityMapTest {
protected:
    struct Block {
        int roadX, roadY;
        const char* roadKey;
        std::vector<int> peaces;  // houses at (x - 1, y - 1), (x + 1, y - 1), (x - 1, y + 1), (x + 1, y + 1)
    };
    static engine::Json MapOf(int rows, int columns, const std::vector<Block>& blocks) {
        std::vector<PlacedTile> placed;
        for (const Block& b : blocks) placed.push_back({b.roadX, b.roadY, b.roadKey});
        engine::Json map = MakeMap(rows, columns, placed);
        for (const Block& b : blocks) {
            const int offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
            for (size_t i = 0; i < b.peaces.size(); ++i) {
                engine::Json record =
                    map[std::to_string(b.roadY + offsets[i][1])][std::to_string(b.roadX + offsets[i][0])];
                record["tileType"] = "r1_0";
                record["peace"] = b.peaces[i];
            }
        }
        return map;
    }
    static RoadTileScript* Road(int x, int y) { return Tile(x, y)->GetComponent<RoadTileScript>(); }
    static bool Tappable(int x, int y) {
        engine::GameObject* part = Road(x, y)->BattleGlowPart();
        auto* box = part ? part->GetComponent<engine::BoxCollider>() : nullptr;
        return box && box->Enabled();
    }
    static LocalMapUIViewController* Hud() { return LocalMapUIViewController::Instance(); }
    // A screen point whose ray from the main camera meets the road's pick collider.
    static glm::vec2 ScreenPointOfRoad(int x, int y) {
        const glm::vec3 centre = engine::Camera::main()->WorldToScreenPoint(Tile(x, y)->transform.Position());
        for (float dy = -60.0f; dy <= 60.0f; dy += 3.0f)
            for (float dx = -60.0f; dx <= 60.0f; dx += 3.0f) {
                const glm::vec2 point{centre.x + dx, centre.y + dy};
                engine::RaycastHit hit;
                if (engine::Physics().Raycast(engine::Camera::main()->ScreenPointToRay(point), INFINITY,
                                              engine::LayerMask::Of(kBuildingLayer), hit) &&
                    hit.collider->gameObject == Road(x, y)->BattleGlowPart())
                    return point;
            }
        ADD_FAILURE() << "no screen point sees the road (" << x << ", " << y << ")";
        return {centre.x, centre.y};
    }
};

TEST_F(BattleLocationScene, RoadsGlowByTheMeanPeaceOfTheirBlockOrAnInvadedBuilding) {
    struct Case {
        Block block;
        bool invade;
        bool glows;
        int mean;
    };
    const std::vector<Case> cases{
        {{2, 2, "w0101", {40, 45, 48}}, false, true, 44},
        {{8, 2, "w0101", {45, 45, 46}}, false, false, 45},
        {{14, 2, "w0101", {45, 45, 46}}, true, true, 45},   // an invaded building calls for a battle
        {{20, 2, "w0101", {44, 45}}, false, true, 44},      // 44.5 rounds to the even 44
        {{26, 2, "w0101", {45, 46}}, false, false, 46},     // 45.5 rounds to 46
        {{2, 8, "w0000", {-40, -40}}, false, false, -40},   // a road open nowhere never glows
        {{8, 8, "w0101", {}}, false, false, 0},             // no building around
        {{14, 8, "w0101", {-40, -40}}, false, false, -40},  // a road under construction ("W0000"), below
    };
    std::vector<Block> blocks;
    for (const Case& c : cases) blocks.push_back(c.block);
    const engine::Json map = MapOf(12, 30, blocks);
    EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;
    Building(13, 1)->AddInvadedBuiliding();
    // The road at (14, 8) is taken up and laid again: a road site beside low-peace houses never glows.
    BuildingRemoval::RemoveRoad(Tile(14, 8));
    CityEconomy::Instance()->buildPower = 100;
    ASSERT_TRUE(BuildQueue::StartConstruction("w", 100, 0, 1, Tile(14, 8), false));
    ASSERT_EQ(Gts(14, 8)->tileType, "W0000");

    Hud()->TouchBtnBattleLocation();
    EXPECT_TRUE(Hud()->selectBattleLocation->ActiveSelf());
    EXPECT_FALSE(Hud()->uIBtnGroup->ActiveSelf());
    for (const Case& c : cases) {
        const RoadTileScript* road = Road(c.block.roadX, c.block.roadY);
        EXPECT_EQ(Tappable(c.block.roadX, c.block.roadY), c.glows) << c.block.roadX << "," << c.block.roadY;
        EXPECT_EQ(road->peaceAvg, c.mean) << c.block.roadX << "," << c.block.roadY;
        EXPECT_EQ(road->canBattleLocation, !c.block.peaces.empty());
    }
    // The picker's way back switches every glow off.
    Hud()->selectBattleLocation->GetComponent<SelectBattleLocation>()->ReturnToMain();
    EXPECT_FALSE(Tappable(2, 2));
    EXPECT_FALSE(Hud()->selectBattleLocation->ActiveSelf());
    EXPECT_TRUE(Hud()->uIBtnGroup->ActiveSelf());
}

TEST_F(BattleLocationScene, ATapOnAGlowingRoadChoosesTheLocationBlinksTheAreaAndTheWayBackKeepsIt) {
    const engine::Json map = MapOf(30, 50, {{25, 15, "w0101", {-10, -20, 0, 10}}});
    EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;
    GameManager* gm = GameManager::Instance();
    MainBattleManager* battle = MainBattleManager::Instance();
    Hud()->TouchBtnBattleLocation();
    ASSERT_TRUE(Tappable(25, 15));

    // A drag does not pick; a tap does.
    const glm::vec2 at = ScreenPointOfRoad(25, 15);
    auto& input = engine::Input::Get();
    input.InjectPointerDown(at.x, at.y);
    world->RunFrames(1);
    input.InjectPointerMove(at.x + 120.0f, at.y);
    world->RunFrames(1);
    input.InjectPointerUp(at.x, at.y);
    world->RunFrames(2);
    EXPECT_FALSE(Hud()->missionBoxObj->ActiveSelf());
    // The drag panned the camera: look for the road again.
    world->RunSeconds(1.0f);
    const glm::vec2 tap = ScreenPointOfRoad(25, 15);
    engine::TapScreen(tap);
    world->RunFrames(2);

    ASSERT_TRUE(Hud()->missionBoxObj->ActiveSelf());
    EXPECT_FALSE(Hud()->selectBattleLocation->ActiveSelf());
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_EQ(battle->battleLocationVector, glm::ivec3(25, -15, 0));
    EXPECT_NE(battle->realBattleLocationVector, glm::vec3(0.0f));
    EXPECT_NEAR(battle->realBattleLocationVector.x, Tile(25, 15)->transform.Position().x, 1e-4f);
    EXPECT_NEAR(battle->realBattleLocationVector.z, Tile(25, 15)->transform.Position().z, 1e-4f);
    EXPECT_EQ(battle->battleLocationTiles, (std::vector<std::string>{"24_14", "24_16", "26_14", "26_16"}));
    EXPECT_FALSE(Tappable(25, 15));
    // Four small houses bring four enemies in one wave.
    int enemies = 0;
    for (const auto& [key, count] : GameEventManager::Instance()->totalEnemyDic) enemies += count;
    EXPECT_EQ(enemies, 4);
    EXPECT_EQ(GameEventManager::Instance()->waveCount, 1);

    // The blink climbs from 0.2 to 0.5 and back, tinting the area and never beyond it.
    world->RunSeconds(1.0f);
    EXPECT_GE(Hud()->brightValue, 0.2f);
    EXPECT_LE(Hud()->brightValue, 0.5f);
    // A ground model carries its shape itself, a building's or a road's body (the model's first child) all of them.
    const auto tinted = [](int x, int y) {
        engine::GameObject* model = Tile(x, y)->Child(0);
        auto* visual = model ? model->GetComponent<engine::Visual>() : nullptr;
        if (!visual && model && model->Child(0)) visual = model->Child(0)->GetComponent<engine::Visual>();
        return visual && visual->blockEmission.has_value();
    };
    EXPECT_TRUE(tinted(24, 14));
    EXPECT_TRUE(tinted(27, 17));
    EXPECT_FALSE(tinted(28, 15));
    world->RunSeconds(3.5f);
    EXPECT_EQ(Hud()->sign, -1);

    Hud()->TouchToMainForBattle();
    world->RunSeconds(0.2f);
    EXPECT_FALSE(tinted(24, 14));
    EXPECT_FALSE(Hud()->missionBoxObj->ActiveSelf());
    EXPECT_TRUE(Hud()->uIBtnGroup->ActiveSelf());
    EXPECT_FALSE(gm->blockCityScroll);
    EXPECT_EQ(battle->battleLocationVector, glm::ivec3(25, -15, 0));

    // A boss warning later in this visit reuses that road.
    BattleLocationCalculator::bossBattleCheck = [] { return true; };
    Hud()->TouchBtnBattleLocation();
    BattleLocationCalculator::bossBattleCheck = nullptr;
    world->RunSeconds(1.0f);
    EXPECT_TRUE(Hud()->warningGroup->ActiveSelf());
    world->RunSeconds(1.2f);
    EXPECT_FALSE(Hud()->warningGroup->ActiveSelf());
    EXPECT_TRUE(Hud()->missionBoxObj->ActiveSelf());
    EXPECT_EQ(battle->battleLocationVector, glm::ivec3(25, -15, 0));
}

TEST_F(BattleLocationScene, TheRandomRoadOfABossBattleIsAFinishedRoadAndAMapWithoutOneEndsTheSearch) {
    const engine::Json map = MapOf(12, 12, {{6, 6, "w0101", {}}});
    EnterCity(&map);
    MainBattleManager* battle = MainBattleManager::Instance();
    ASSERT_EQ(battle->realBattleLocationVector, glm::vec3(0.0f));
    EXPECT_TRUE(LocalMapLoader::Instance()->SetBattleLocationRandom());
    EXPECT_EQ(battle->battleLocationVector, glm::ivec3(6, -6, 0));

    const engine::Json bare = MakeMap(6, 6);
    EnterCity(&bare);
    engine::Log::Clear();
    EXPECT_FALSE(LocalMapLoader::Instance()->SetBattleLocationRandom());
    EXPECT_TRUE(engine::Log::Contains("보스 전투 위치를 정하지 못했습니다"));
    // The boss warning then leads back to the map.
    BattleLocationCalculator::bossBattleCheck = [] { return true; };
    Hud()->TouchBtnBattleLocation();
    BattleLocationCalculator::bossBattleCheck = nullptr;
    world->RunSeconds(2.5f);
    EXPECT_FALSE(Hud()->missionBoxObj->ActiveSelf());
    EXPECT_TRUE(Hud()->uIBtnGroup->ActiveSelf());
}

// The boss warning's music plays while the warning shows and stops on both ways back to the map:
// from the pre-battle page, and when no road can be chosen.
TEST_F(BattleLocationScene, TheBossWarningMusicStopsOnTheWayBack) {
    const engine::Json withRoad = MapOf(12, 12, {{6, 6, "w0101", {}}});
    const engine::Json bare = MakeMap(6, 6);
    for (const bool hasRoad : {true, false}) {
        SCOPED_TRACE(hasRoad);
        EnterCity(hasRoad ? &withRoad : &bare);
        if (!SoundController::Instance()) SoundController::Create();
        SoundController* sound = SoundController::Instance();
        const engine::ClipPtr* warning = sound->bgmDictionary.Find("bossMeet");
        ASSERT_TRUE(warning && *warning);
        const auto warningPlays = [&] { return sound->BGMSource().Clip() == *warning && sound->BGMSource().IsPlaying(); };
        BattleLocationCalculator::bossBattleCheck = [] { return true; };
        Hud()->TouchBtnBattleLocation();
        BattleLocationCalculator::bossBattleCheck = nullptr;
        world->RunSeconds(0.5f);
        EXPECT_TRUE(warningPlays());
        world->RunSeconds(2.0f);
        EXPECT_EQ(Hud()->missionBoxObj->ActiveSelf(), hasRoad);
        if (hasRoad) {
            EXPECT_TRUE(warningPlays());
            Hud()->TouchToMainForBattle();
        }
        world->RunFrames(2);
        EXPECT_FALSE(warningPlays());
    }
}

TEST_F(BattleLocationScene, TheBattleStartCopiesTheTilesAroundTheRoadAndTheBattleSceneLeadsBackToTheCity) {
    const engine::Json map = MapOf(10, 10, {{1, 1, "w0101", {-10, -10, -10, -10}}});
    EnterCity(&map);
    LoadingPageScript::Create();
    MainBattleManager* battle = MainBattleManager::Instance();
    Hud()->TouchBtnBattleLocation();
    Hud()->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(Tile(1, 1));
    engine::TapUI("UICanvas/missionBoxObj/TouchBtnBattleStart");
    world->RunFrames(1);
    EXPECT_TRUE(GameModes::nowBattle);
    // No second start from the same page.
    EXPECT_FALSE(Hud()->missionBoxObj->FindChild("TouchBtnBattleStart")->GetComponent<engine::Button>()->interactable);
    ASSERT_EQ(battle->_keyTileClass.size(), 7u);
    // Cell [i][j] is row 1 + i - 3, column 1 + j - 3: the two first rows and columns lie outside the map.
    EXPECT_EQ(battle->_keyTileClass[0][0], "");
    EXPECT_EQ(battle->_keyTileClass[1][1], "");
    EXPECT_EQ(battle->_keyTileClass[2][2], "r");  // (0, 0)
    EXPECT_EQ(battle->_keyTileClassDetail[2][2], "1");
    EXPECT_EQ(battle->_keyTileClass[3][3], "w");  // the road
    EXPECT_EQ(battle->_keyTileClassDetail[3][3], "0101");
    EXPECT_EQ(battle->_keyTileClass[6][6], "e");  // (4, 4)
    ASSERT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "MainBattle"; }, 10.0f));
    // The battle stays until the player goes back.
    world->RunSeconds(5.0f);
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle");
    // The way back asks whether to give the battle up; yes leads back.
    std::string error;
    ASSERT_TRUE(engine::TapUI("BattleExitCanvas/TouchBtnBackToCity", &error)) << error;
    world->RunFrames(2);
    ASSERT_TRUE(PopUpController::Instance()->nowPopupShowing);
    PopUpController::Instance()->SelectYes();
    ASSERT_TRUE(world->RunUntil([] { return LocalMapLoader::Instance() != nullptr; }, 20.0f));
    world->RunSeconds(0.5f);
    EXPECT_FALSE(GameModes::nowBattle);
}

// The tutorial's boss battle begins from the story scene, not from the battle button: the tiles it
// is fought on are those of the road chosen last, each choice copying its own.
TEST_F(BattleLocationScene, EachChosenRoadGivesTheBattleTheTilesAroundItBeforeAnyStart) {
    const engine::Json map = MapOf(12, 12, {{2, 2, "w0101", {-10, -10, -10, -10}}, {8, 8, "w1010", {-10, -10, -10}}});
    EnterCity(&map);
    MainBattleManager* battle = MainBattleManager::Instance();
    Hud()->TouchBtnBattleLocation();
    auto* select = Hud()->selectBattleLocation->GetComponent<SelectBattleLocation>();
    struct Case {
        int x, y;
        const char* detail;           // the road's open sides, cell [3][3]
        const char* upperLeft;        // cell [2][2]: the house at (x - 1, y - 1)
        const char* lowerRight;       // cell [4][4]: the house at (x + 1, y + 1), none on the second road
    };
    for (const Case c : {Case{2, 2, "0101", "r", "r"}, Case{8, 8, "1010", "r", "e"}, Case{2, 2, "0101", "r", "r"}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        select->SelectTile(Tile(c.x, c.y));
        EXPECT_EQ(battle->battleLocationVector, glm::ivec3(c.x, -c.y, 0));
        ASSERT_EQ(battle->_keyTileClass.size(), 7u);
        EXPECT_EQ(battle->_keyTileClass[3][3], "w");
        EXPECT_EQ(battle->_keyTileClassDetail[3][3], c.detail);
        EXPECT_EQ(battle->_keyTileClass[2][2], c.upperLeft);
        EXPECT_EQ(battle->_keyTileClass[4][4], c.lowerRight);
    }
}

TEST_F(BattleLocationScene, AfterABattleTheAreaGainsOrLosesPeaceAndGainsExperience) {
    struct Case {
        float hpRatio;
        bool escape;
        int change;
    };
    for (const Case c : {Case{0.5f, false, 10}, Case{0.0f, false, -10}, Case{0.8f, true, -10}}) {
        NewRun(true);
        RegisterCityScenes();
        const engine::Json map = MapOf(10, 10, {{5, 5, "w0101", {45, 0, -45, -45}}});
        StartGame("");
        GameManager* gm = GameManager::Instance();
        gm->dataJSON["ID"]["HPRATIO"] = c.hpRatio;
        MainBattleManager* battle = MainBattleManager::Instance();
        battle->isAfterBattle = true;
        battle->isEscape = c.escape;
        battle->battleLocationVector = {5, -5, 0};
        gm->invadedBuilding["INVADED"] = engine::Json::Array();
        engine::Json record = engine::Json::Object();
        record["KEY"] = "4_6";
        record["LOCATION_X"] = 4;
        record["LOCATION_Y"] = 6;
        gm->invadedBuilding["INVADED"].Add(record);
        EnterCity(&map);
        EXPECT_FALSE(battle->isAfterBattle);
        EXPECT_EQ(Gts(4, 4)->buildingPeace, std::min(45 + c.change, 50)) << c.hpRatio;
        EXPECT_EQ(Gts(6, 4)->buildingPeace, c.change) << c.hpRatio;
        EXPECT_EQ(Gts(6, 4)->exp, 20) << c.hpRatio;
        EXPECT_EQ(Record(6, 4)["peace"].get<int>(), c.change);
        if (c.change < 0) {
            // -45 falls to -50: a ruin, and the invasion there ends.
            EXPECT_EQ(Gts(4, 6)->tileType, "edestroy");
            EXPECT_EQ(gm->invadedBuilding["INVADED"].Count(), 0u);
        } else {
            EXPECT_EQ(Gts(4, 6)->buildingPeace, -35);
        }
    }
}

// The city's peace supply after a battle moves by 10 for each building of the area (four here), up for
// a won battle and down for a lost one, never below 0 nor above the peace demand.
TEST_F(BattleLocationScene, AfterABattleTheCityPeaceSupplyMovesByTenForEachBuildingOfTheArea) {
    struct Case {
        float hpRatio;
        int supplyBefore, supplyAfter;
    };
    for (const Case c : {Case{1.0f, 100, 140}, Case{0.0f, 100, 60}, Case{0.0f, 30, 0}, Case{1.0f, 990, 1000}}) {
        NewRun(true);
        RegisterCityScenes();
        const engine::Json map = MapOf(10, 10, {{5, 5, "w0101", {0, 0, 0, 0}}});
        GameManager* gm = StartGame("");
        gm->mapDataJSON.Rebind(map.Clone());
        gm->dataJSON["ID"]["HPRATIO"] = c.hpRatio;
        MainBattleManager* battle = MainBattleManager::Instance();
        battle->isAfterBattle = true;
        battle->isEscape = false;
        battle->battleLocationVector = {5, -5, 0};
        world->LoadSceneNow("LocalMap");
        world->RunFrames(1);
        // Before the late step of 0.1 s.
        CityEconomy* economy = CityEconomy::Instance();
        economy->peaceSupply = c.supplyBefore;
        economy->peaceDemand = 1000;
        world->RunSeconds(0.3f);
        ASSERT_FALSE(battle->isAfterBattle);
        EXPECT_EQ(economy->peaceSupply, c.supplyAfter) << c.hpRatio << " from " << c.supplyBefore;
    }
}

// The pick by the pointer: the offsets from the press point, added up over the held frames, make a drag
// past `Sensitivity`; a drag, a blocked picker, a popup or a release over no road picks nothing and
// keeps the roads glowing.
TEST_F(BattleLocationScene, ATapPicksTheRoadUnderTheFingerAndADragBlockOrPopupPicksNothing) {
    const engine::Json map = MapOf(30, 50, {{25, 15, "w0101", {-10, -20, 0, 10}}});
    EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;
    struct Case {
        const char* name;
        std::vector<float> heldOffsets;  // x offset from the press point on each held frame
        float sensitivity;
        bool rayBlock, popup, offTheRoad;
        bool picks;
    };
    const std::vector<Case> cases{
        {"a still tap", {}, 100.0f, false, false, false, true},
        {"a tap that wanders 60 pixels", {30.0f, 30.0f}, 100.0f, false, false, false, true},
        {"a drag of 120 pixels", {120.0f}, 100.0f, false, false, false, false},
        {"30 pixels off for four frames", {30.0f, 30.0f, 30.0f, 30.0f}, 100.0f, false, false, false, false},
        {"120 pixels under a threshold of 200", {120.0f}, 200.0f, false, false, false, true},
        {"a tap while the tutorial blocks the pick", {}, 100.0f, true, false, false, false},
        {"a tap while a popup shows", {}, 100.0f, false, true, false, false},
        {"a tap on the ground beside the road", {}, 100.0f, false, false, true, false},
    };
    auto& input = engine::Input::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud()->TouchBtnBattleLocation();
        world->RunFrames(2);
        ASSERT_TRUE(Tappable(25, 15));
        // The camera holds still, so the road stays under the finger however the press moves.
        GameManager::Instance()->blockCityScroll = true;
        auto* picker = Hud()->selectBattleLocation->GetComponent<SelectBattleLocation>();
        picker->Sensitivity = c.sensitivity;
        picker->rayBlock = c.rayBlock;
        if (c.popup) PopUpController::Instance()->ShowSinglePop("알림");
        world->RunFrames(1);
        glm::vec2 at = ScreenPointOfRoad(25, 15);
        if (c.offTheRoad) {
            const glm::vec3 ground = engine::Camera::main()->WorldToScreenPoint(Tile(20, 20)->transform.Position());
            at = {ground.x, ground.y};
        }
        input.InjectPointerDown(at.x, at.y);
        world->RunFrames(1);
        for (const float dx : c.heldOffsets) {
            input.InjectPointerMove(at.x + dx, at.y);
            world->RunFrames(1);
        }
        input.InjectPointerUp(at.x, at.y);
        world->RunFrames(2);
        EXPECT_EQ(Hud()->missionBoxObj->ActiveSelf(), c.picks);
        EXPECT_EQ(Tappable(25, 15), !c.picks);  // the glow stays until a pick
        EXPECT_FALSE(picker->nowDrag);            // a release ends the press
        if (c.picks) {
            EXPECT_EQ(picker->selectedTile.Get(), Tile(25, 15));
        }
        if (c.popup) {
            PopUpController::Instance()->SelectNo();
            world->RunSeconds(0.1f);
        }
        picker->Sensitivity = 100.0f;
        picker->rayBlock = false;
        Hud()->TouchToMainForBattle();
        Hud()->TouchToMain();
        world->RunFrames(2);
    }
}

// After a pick no road glows or takes a tap, until the roads are marked again.
TEST_F(BattleLocationScene, AfterAPickNoRoadGlowsOrCanBePickedUntilTheRoadsAreMarkedAgain) {
    const engine::Json map = MapOf(12, 30, {{4, 4, "w0101", {-10, -10}}, {20, 4, "w0101", {-20, -20}}});
    EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;
    Hud()->TouchBtnBattleLocation();
    ASSERT_TRUE(Tappable(4, 4));
    ASSERT_TRUE(Tappable(20, 4));
    GameManager::Instance()->blockCityScroll = true;
    const glm::vec2 other = ScreenPointOfRoad(20, 4);
    engine::TapScreen(ScreenPointOfRoad(4, 4));
    world->RunFrames(2);
    ASSERT_TRUE(Hud()->missionBoxObj->ActiveSelf());
    EXPECT_EQ(FirstGlowingRoad(), nullptr);
    // The road outside the battle block has lost its glow (the picked one takes the block's red pulse).
    for (const engine::Visual* visual : Road(20, 4)->BattleGlowPart()->GetComponents<engine::Visual>())
        EXPECT_FALSE(visual->blockEmission.has_value());
    // The other road's place on the screen takes no pick while the pre-battle page is up.
    engine::TapScreen(other);
    world->RunFrames(2);
    EXPECT_EQ(MainBattleManager::Instance()->battleLocationVector, glm::ivec3(4, -4, 0));
    // Marked again, the roads glow and take taps once more.
    Hud()->TouchToMainForBattle();
    Hud()->TouchBtnBattleLocation();
    EXPECT_TRUE(Tappable(20, 4));
}
