// The build queue on the city map: the tick and its lengths, completion and all it changes, site
// stages, retired keys, rows without a tile, and a construction that falls due away from the city.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "city/ui/ConstPageController.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameModes.h"
#include "core/state/NewsQueue.h"
#include "engine/scene/Scene.h"

namespace {

class BuildQueueTest : public CityMapTest {
protected:
    // A city with a road at (0, 0) and ground beside it at (1, 0).
    void EnterRoadCity() {
        const engine::Json map = MakeMap(10, 10, {{0, 0, "w0100"}});
        EnterCity(&map);
        CityEconomy::Instance()->buildPower = 50;
        BuildQueue::Instance()->usedBuildPower = 0;
    }
    static engine::Json Queue() { return GameManager::Instance()->buildQueue["BUILDQUEUE"]; }
    static void Tick(float seconds = 1.0f) { BuildQueue::Instance()->UpdateBuildQueue(seconds); }
};

}  // namespace

// A row of "TIME" 5 reaches 0 at the fifth tick, is requested at the sixth and completes right after it,
// with everything its completion does.
TEST_F(BuildQueueTest, ARowOfFiveSecondsCompletesRightAfterTheSixthTick) {
    EnterRoadCity();
    std::vector<std::string> checked;
    engine::GameObject* listener = engine::GameObject::Create("Listener");
    EventManager::Instance().Listen(
        "checkEvent", listener,
        [&](const std::string&, engine::Object*, const EventParam& p) { checked.push_back(std::get<std::string>(p)); });
    const int material = GameManager::Instance()->nowMaterial;
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 5, 150, 10, Tile(1, 0), false));
    EXPECT_EQ(GameManager::Instance()->nowMaterial, material - 150);
    EXPECT_EQ(BuildQueue::Instance()->usedBuildPower, 10);
    ASSERT_EQ(Queue().Count(), 1u);
    EXPECT_EQ(Queue()[0]["LOCATION_X"].AsFloat(), 1.0f);
    EXPECT_TRUE(Tile(1, 0)->GetComponent<ConstructionTileScript>()->nowConst);
    const int population = CityEconomy::Instance()->cityPopulation;

    for (int tick = 1; tick <= 5; ++tick) {
        Tick();
        ASSERT_EQ(Queue().Count(), 1u) << "tick " << tick;
        EXPECT_EQ(Queue()[0]["TIME"].AsInt(), 5 - tick);
        EXPECT_FALSE(Queue()[0]["FINISH"].AsBool());
    }
    Tick();
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_FALSE(Tile(1, 0)->GetComponent<ConstructionTileScript>()->nowConst);
    EXPECT_EQ(Gts(1, 0)->tileType, "r1_0");
    EXPECT_EQ(Record(1, 0)["tileType"], "r1_0");
    EXPECT_EQ(BuildQueue::Instance()->districtInfoDic.Find("r1_0")->buildingCount, 1);
    EXPECT_EQ(BuildQueue::Instance()->usedBuildPower, 0);
    EXPECT_GT(CityEconomy::Instance()->cityPopulation, population);
    ASSERT_FALSE(NewsQueue::Instance()->messageList.empty());
    EXPECT_NE(NewsQueue::Instance()->messageList.back().find("단독주택"), std::string::npos);
    EXPECT_NE(NewsQueue::Instance()->messageList.back().find("건설이 완료되었습니다."), std::string::npos);
    EXPECT_EQ(checked, std::vector<std::string>{"r1_0"});
    EventManager::Instance().UnlistenAll(listener);
}

TEST_F(BuildQueueTest, TheTickTakesOneAndAHalfSecondsInBattleAndNeverRunsInTheTutorial) {
    EnterRoadCity();
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 0, 0, 10, Tile(1, 0), false));
    // A battle: 1.5 s per tick, and the due row waits for the battle's end.
    GameModes::nowBattle = true;
    EXPECT_FLOAT_EQ(BuildQueue::TimeDelay(), 1.5f);
    Tick(1.0f);
    EXPECT_FALSE(Queue()[0]["FINISH"].AsBool());
    Tick(0.5f);
    EXPECT_TRUE(Queue()[0]["FINISH"].AsBool());
    Tick(1.5f);
    EXPECT_EQ(Queue().Count(), 1u);
    GameModes::nowBattle = false;
    EXPECT_FLOAT_EQ(BuildQueue::TimeDelay(), 1.0f);
    Tick(0.0f);
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(Gts(1, 0)->tileType, "r1_0");

    // The tutorial: no tick, the time keeps gathering.
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 3, 0, 10, Tile(1, 1), false));
    MainManager::Instance()->isTutorial = true;
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(Queue()[0]["TIME"].AsInt(), 3);
    EXPECT_FLOAT_EQ(BuildQueue::Instance()->elaspedTime, 4.0f);
    MainManager::Instance()->isTutorial = false;
    Tick(0.0f);
    EXPECT_EQ(Queue()[0]["TIME"].AsInt(), 2);
}

TEST_F(BuildQueueTest, SeveralRowsDueInBattleCompleteOnceEachWhenItEnds) {
    EnterRoadCity();
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 1, 0, 5, Tile(1, 0), false));
    ASSERT_TRUE(BuildQueue::StartConstruction("w", 1, 0, 1, Tile(0, 1), false));
    GameModes::nowBattle = true;
    for (int i = 0; i < 6; ++i) Tick(1.5f);
    EXPECT_EQ(Queue().Count(), 2u);
    GameModes::nowBattle = false;
    engine::Log::Clear();
    Tick(0.0f);
    Tick(0.0f);
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(Gts(1, 0)->tileType, "r1_0");
    EXPECT_EQ(Gts(0, 1)->tileType.substr(0, 1), "w");
    EXPECT_EQ(BuildQueue::Instance()->infraInfoDic.Find("w")->buildingCount, 1);
    EXPECT_FALSE(engine::Log::Contains("order를 찾지 못함"));
}

// A row that falls due while the city's map is not there (another scene) waits, and completes when
// the city stands again: no building is lost.
TEST_F(BuildQueueTest, ARowDueAwayFromTheCityCompletesWhenTheCityIsBack) {
    EnterRoadCity();
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 2, 0, 10, Tile(1, 0), false));
    engine::SceneRegistry::Register("Elsewhere", [] { engine::GameObject::Create("Nothing"); });
    world->LoadSceneNow("Elsewhere");
    world->RunFrames(2);
    ASSERT_EQ(LocalMapLoader::Instance(), nullptr);
    for (int i = 0; i < 5; ++i) Tick();
    ASSERT_EQ(Queue().Count(), 1u);
    EXPECT_TRUE(Queue()[0]["FINISH"].AsBool());

    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    Tick(0.0f);
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(Gts(1, 0)->tileType, "r1_0");
    EXPECT_EQ(Record(1, 0)["tileType"], "r1_0");
}

TEST_F(BuildQueueTest, SiteStagesFollowTheElapsedTime) {
    EnterRoadCity();
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 3000, 0, 10, Tile(1, 0), false));
    auto* site = Tile(1, 0)->GetComponent<ConstructionTileScript>();
    struct Case {
        int elapsed;
        const char* stage;
    };
    for (const Case c : {Case{599, "0"}, Case{600, "1"}, Case{1200, "1"}, Case{1201, "2"}}) {
        EXPECT_EQ(ConstructionStageFor(c.elapsed), c.stage) << c.elapsed;
        engine::Json row = engine::Json::Object();
        row["ORIGINTIME"] = 3000;
        row["TIME"] = 3000 - c.elapsed;
        site->oldState.clear();
        ASSERT_NE(site->ChangeConstObjStatic(row), nullptr);
        EXPECT_EQ(site->oldState, c.stage);
        // The same stage again places nothing.
        EXPECT_EQ(site->ChangeConstObjStatic(row), nullptr);
    }
    // The live site follows its row: 600 s into the construction it shows stage "1".
    Queue()[0]["TIME"] = 2400;
    world->RunSeconds(1.2f);
    EXPECT_EQ(site->oldState, "1");
}

TEST_F(BuildQueueTest, ARetiredSpecialKeyCompletesAsSizeTwo) {
    struct Case {
        const char* key;
        const char* upgrade;
        const char* builds;
    };
    for (const Case c : {Case{"s3_0", nullptr, "s2_0"}, Case{"d3_0", nullptr, "d2_0"}, Case{"r3_0", nullptr, "r3_0"},
                         Case{"w", nullptr, "w"}, Case{"r2_0", "r2_0x", "r2_0x"}}) {
        engine::Json row = engine::Json::Object();
        row["KEY"] = c.key;
        row["UPGRADE_KEY"] = c.upgrade ? engine::Json::Null() : engine::Json::Null();
        if (c.upgrade) row["UPGRADE_KEY"] = c.upgrade;
        EXPECT_EQ(BuildQueue::CompletionKeyOf(row), c.builds) << c.key;
    }

    EnterRoadCity();
    std::vector<std::string> checked;
    engine::GameObject* listener = engine::GameObject::Create("Listener");
    EventManager::Instance().Listen(
        "checkEvent", listener,
        [&](const std::string&, engine::Object*, const EventParam& p) { checked.push_back(std::get<std::string>(p)); });
    ASSERT_TRUE(BuildQueue::StartConstruction("s2_0", 0, 0, 0, Tile(1, 0), false));
    Queue()[0]["KEY"] = "s3_0";
    Tick();
    EXPECT_EQ(BuildQueue::Instance()->districtInfoDic.Find("s2_0")->buildingCount, 1);
    EXPECT_EQ(checked, std::vector<std::string>{"s2_0"});
    EXPECT_NE(
        NewsQueue::Instance()->messageList.back().find(BuildingCatalogue::Instance()->ConvertBuildingKeyToName("s2_0")),
        std::string::npos);
    EventManager::Instance().UnlistenAll(listener);
}

TEST_F(BuildQueueTest, TwoRowsAtOnePlaceAndACompletionThatFindsNoRow) {
    EnterRoadCity();
    engine::Json queue = Queue();
    for (int i = 0; i < 2; ++i) {
        engine::Json row = engine::Json::Object();
        row["KEY"] = i == 0 ? "r1_0" : "r1_1";
        row["UPGRADE_KEY"] = engine::Json::Null();
        row["BUILDPOWER"] = 0;
        row["TIME"] = 100;
        row["ORIGINTIME"] = 100;
        row["LOCATION_X"] = 5.0f;
        row["LOCATION_Y"] = 5.0f;
        row["FINISH"] = false;
        queue.Add(row);
    }
    EXPECT_EQ(BuildQueue::Instance()->ReturnBuildQueueOrder(Tile(5, 5)), 0);
    BuildQueue::Instance()->ConstructionComplete(5.0f, 5.0f);
    ASSERT_EQ(Queue().Count(), 1u);
    EXPECT_EQ(Queue()[0]["KEY"].AsString(), "r1_0");  // the later row went

    engine::Log::Clear();
    const std::string before = GameManager::Instance()->buildQueue.Dump();
    BuildQueue::Instance()->ConstructionComplete(7.0f, 2.0f);
    EXPECT_TRUE(engine::Log::Contains("BuildQueue에서 건설 완료되는 order를 찾지 못함! 위치 : 7_2"));
    EXPECT_EQ(GameManager::Instance()->buildQueue.Dump(), before);
}

// The page's figures may be stale: a start is refused when the material is short at that moment.
TEST_F(BuildQueueTest, AStartWithTooLittleMaterialTakesNothingAndSaysSo) {
    EnterRoadCity();
    GameManager::Instance()->nowMaterial = 100;
    EXPECT_FALSE(BuildQueue::StartConstruction("r1_0", 30, 150, 10, Tile(1, 0), false));
    EXPECT_EQ(GameManager::Instance()->nowMaterial, 100);
    EXPECT_EQ(Queue().Count(), 0u);
    EXPECT_EQ(BuildQueue::Instance()->usedBuildPower, 0);
    EXPECT_EQ(Gts(1, 0)->tileType.substr(0, 1), "e");
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message, "자재가 부족합니다.");
    // An automatic construction costs nothing and goes ahead.
    EXPECT_TRUE(BuildQueue::StartConstruction("r1_0", 30, 150, 0, Tile(1, 0), true));
    EXPECT_EQ(GameManager::Instance()->nowMaterial, 100);
}

// A saved row that cannot finish on its tile (a tile key or a row key the catalogue does not know, a
// road row on a finished road) is dropped at load with its build power: it never completes into
// nothing (no news line, no count, no "checkEvent"). A retired size-3 tile is read as its size-2
// building, so its row still completes there.
TEST_F(BuildQueueTest, ARowThatCannotFinishOnItsTileIsDroppedAtLoad) {
    struct Case {
        const char* what;
        const char* tileKey;  // the saved key at (3, 3), beside a road
        const char* rowKey;
        bool kept;
        const char* built;  // the tile key the row completes into, or null
    };
    for (const Case& c : std::vector<Case>{
             {"unknown tile key", "zz1_0", "r1_0", false, nullptr},
             {"unknown row key", "r1_0", "zz1_0", false, nullptr},
             {"road row on a finished road", "w0100", "w", false, nullptr},
             {"retired tile key", "g3_0:90", "g3_0", true, "g2_0"},
             {"a house under construction", "r1_0", "r1_0", true, "r1_0"},
         }) {
        NewRun(true);
        RegisterCityScenes();
        StartGame("");
        GameManager* gm = GameManager::Instance();
        engine::Json row = engine::Json::Object();
        row["KEY"] = c.rowKey;
        row["UPGRADE_KEY"] = engine::Json::Null();
        row["BUILDPOWER"] = 7;
        row["TIME"] = 2;
        row["ORIGINTIME"] = 2;
        row["LOCATION_X"] = 3.0f;
        row["LOCATION_Y"] = 3.0f;
        row["FINISH"] = false;
        gm->buildQueue["BUILDQUEUE"] = engine::Json::Array();
        gm->buildQueue["BUILDQUEUE"].Add(row);
        gm->invadedBuilding["INVADED"] = engine::Json::Array();
        gm->FixBuildingKeyInQueue();  // as the load of a saved game does
        const engine::Json map = MakeMap(10, 10, {{2, 3, "w0100"}, {3, 3, c.tileKey}});
        std::vector<std::string> checked;
        engine::GameObject* listener = engine::GameObject::Create("Listener");
        engine::DontDestroyOnLoad(listener);
        EventManager::Instance().Listen("checkEvent", listener,
                                        [&](const std::string&, engine::Object*, const EventParam& p) {
                                            if (const auto* key = std::get_if<std::string>(&p)) checked.push_back(*key);
                                        });
        engine::Log::Clear();
        EnterCity(&map);
        EXPECT_EQ(Queue().Count(), c.kept ? 1u : 0u) << c.what;
        EXPECT_EQ(BuildQueue::Instance()->usedBuildPower, c.kept ? 7 : 0) << c.what;
        if (!c.kept) {
            EXPECT_TRUE(engine::Log::Contains("기록을 지웁니다")) << c.what;
        }
        NewsQueue::Instance()->messageList.clear();
        checked.clear();
        for (int tick = 0; tick < 4; ++tick) Tick();
        EXPECT_EQ(Queue().Count(), 0u) << c.what;
        int completions = 0;
        for (const std::string& line : NewsQueue::Instance()->messageList)
            completions += line.find("건설이 완료되었습니다.") != std::string::npos;
        EXPECT_EQ(completions, c.built ? 1 : 0) << c.what;
        std::vector<std::string> expectedChecks;
        if (c.built) expectedChecks.push_back(c.built);
        std::erase_if(checked, [](const std::string& key) { return key == "safety" || key == "population"; });
        EXPECT_EQ(checked, expectedChecks) << c.what;
        int counted = 0;
        for (const auto& [key, counter] : BuildQueue::Instance()->districtInfoDic.Entries())
            counted += counter.buildingCount;
        // The house of a tile the catalogue knows stands and counts once; nothing counts for the rest.
        const bool standing = std::string(c.tileKey).starts_with("r1_0") || c.built;
        EXPECT_EQ(counted, standing ? 1 : 0) << c.what;
        if (c.built) {
            EXPECT_EQ(Gts(3, 3)->tileType.substr(0, 4), c.built) << c.what;
        }
        EXPECT_FALSE(Tile(3, 3)->GetComponent<ConstructionTileScript>() &&
                     Tile(3, 3)->GetComponent<ConstructionTileScript>()->nowConst)
            << c.what;
        EventManager::Instance().UnlistenAll(listener);
    }
}
