// Villain invasion: the roll's odds and conditions, the spread over the 3 x 3 block, the saved records,
// the marks (pulsing above their buildings, gone with a rebuild, back at the next load) and the end of
// an invasion when its building leaves the map.
#include "app/GameScenes.h"
#include "support/CityMapFixture.h"

#include <algorithm>

#include "city/map/VillainMark.h"
#include "core/clock/TimeController.h"
#include "core/state/NewsQueue.h"
#include "engine/physics/Collider.h"

TEST(VillainInvasion, RollOddsAndConditions) {
    struct Case {
        float u;
        int peace, invaded, level;
        bool blocked;
        int clearBoss;
        bool tutorial, expected;
    };
    for (const Case c :
         std::vector<Case>{{0.0100f, 50, 0, 0, false, 0, false, true},  // 1/99 at peace 50
                           {0.0102f, 50, 0, 0, false, 0, false, false},
                           {0.0199f, 0, 0, 0, false, 0, false, true},  // 1/50 at peace 0
                           {0.0200f, 0, 0, 0, false, 0, false, false},
                           {0.999f, -49, 0, 0, false, 0, false, true},  // every time at -49 or lower
                           {1.0f, -60, 0, 0, false, 0, false, false},   // except u exactly 1
                           {0.0f, 0, 5, 0, false, 0, false, true},      // at most 5 x level + 5 invaded already
                           {0.0f, 0, 6, 0, false, 0, false, false},
                           {0.0f, 0, 15, 2, false, 0, false, true},
                           {0.0f, 0, 0, 0, true, 0, false, false},  // city-wide block
                           {0.0f, 0, 0, 0, false, 9, false, true},
                           {0.0f, 0, 0, 0, false, 10, false, false},   // every boss beaten
                           {0.0f, 0, 0, 0, false, 0, true, false}}) {  // tutorial
        EXPECT_EQ(InvasionRollSucceeds(c.u, c.peace, c.invaded, c.level, c.blocked, c.clearBoss, c.tutorial),
                  c.expected)
            << c.u << " " << c.peace << " " << c.invaded;
    }
}

class InvasionScene : public CityMapTest {
protected:
    static engine::Json Records() { return GameManager::Instance()->invadedBuilding["INVADED"]; }
    static bool HasMark(int x, int y) {
        for (const auto& child : Tile(x, y)->Children())
            if (child->name == "villainMark") return true;
        return false;
    }
    // A block of houses filling columns x0..x1 and rows y0..y1, peace 50 so they never roll on their own.
    static engine::Json Houses(int x0, int x1, int y0, int y1) {
        std::vector<PlacedTile> placed;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) placed.push_back({x, y, "r1_0"});
        engine::Json map = MakeMap(8, 8, placed);
        for (const PlacedTile& tile : placed) map[std::to_string(tile.y)][std::to_string(tile.x)]["peace"] = 50;
        return map;
    }
};

TEST_F(InvasionScene, ASpreadMarksTheWholeBlockOnceAndIsSavedAndShownAgainAtTheNextLoad) {
    const engine::Json map = Houses(0, 3, 0, 3);
    LocalMapLoader* loader = EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;  // no roll of their own during the test

    Building(2, 2)->SetInvasion();
    ASSERT_EQ(Records().Count(), 9u);
    EXPECT_EQ(loader->totalInvadedBuilding, 9);
    EXPECT_EQ(Records()[0]["KEY"].AsString(), "1_1");  // column by column, row by row within a column
    EXPECT_EQ(Records()[1]["KEY"].AsString(), "1_2");
    EXPECT_EQ(Records()[3]["LOCATION_X"].AsInt(), 2);
    EXPECT_EQ(Records()[3]["LOCATION_Y"].AsInt(), 1);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            EXPECT_TRUE(Building(x, y)->nowInvasion) << x << "," << y;
            EXPECT_TRUE(HasMark(x, y)) << x << "," << y;
        }
    EXPECT_FALSE(Building(0, 0)->nowInvasion);

    // An invaded neighbour gets no second record; the corner building reaches only its three neighbours.
    Building(3, 3)->SetInvasion();
    EXPECT_EQ(Records().Count(), 9u);
    Building(0, 0)->SetInvasion();
    EXPECT_EQ(Records().Count(), 12u);  // (0,0), (0,1), (1,0) new; (1,1) was invaded
    int marks = 0;
    for (const auto& child : Tile(1, 1)->Children()) marks += child->name == "villainMark";
    EXPECT_EQ(marks, 1);

    // The next visit of the city shows the marks of the saved records.
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    EXPECT_EQ(LocalMapLoader::Instance()->totalInvadedBuilding, 12);
    EXPECT_TRUE(Building(2, 2)->nowInvasion);
    EXPECT_TRUE(HasMark(0, 1));
    EXPECT_FALSE(Building(3, 0)->nowInvasion);
}

TEST_F(InvasionScene, RemovingAnInvasionDropsItsLastRecordAndAMissingRecordIsLogged) {
    const engine::Json map = Houses(0, 2, 0, 0);
    LocalMapLoader* loader = EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;
    Building(1, 0)->SetInvasion();
    ASSERT_EQ(Records().Count(), 3u);
    Building(1, 0)->RemoveInvasion();
    EXPECT_EQ(Records().Count(), 2u);
    EXPECT_EQ(loader->totalInvadedBuilding, 2);
    engine::Log::Clear();
    Building(1, 0)->RemoveInvasion();
    EXPECT_TRUE(engine::Log::Contains("습격 종료 건물 indexNum 설정 오류!"));
    EXPECT_EQ(Records().Count(), 2u);
    EXPECT_EQ(loader->totalInvadedBuilding, 2);  // no record went, so the count stays
}

// Records outside the map, on ground or on a road are dropped at load: they neither fill the roll's
// cap nor come back in the next save; the records of standing buildings keep their marks.
TEST_F(InvasionScene, RecordsOfNoBuildingAreDroppedAtLoad) {
    engine::Json map = Houses(0, 1, 0, 0);
    map["2"]["2"]["tileType"] = "W0000";
    StartGame("");
    engine::Json invaded = GameManager::Instance()->invadedBuilding["INVADED"];
    invaded = engine::Json::Array();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {40, 3}, {-1, 0}, {5, 5}, {2, 2}, {1, 0}}) {
        engine::Json record = engine::Json::Object();
        record["KEY"] = std::to_string(x) + "_" + std::to_string(y);
        record["LOCATION_X"] = x;
        record["LOCATION_Y"] = y;
        invaded.Add(record);
    }
    LocalMapLoader* loader = EnterCity(&map);
    ASSERT_EQ(Records().Count(), 2u);
    EXPECT_EQ(Records()[0]["KEY"].AsString(), "0_0");
    EXPECT_EQ(Records()[1]["KEY"].AsString(), "1_0");
    EXPECT_EQ(loader->totalInvadedBuilding, 2);
    EXPECT_TRUE(HasMark(0, 0));
    EXPECT_TRUE(HasMark(1, 0));
    EXPECT_EQ(loader->invadedBuildingList, (std::vector<std::string>{"0_0", "1_0"}));
}

TEST_F(InvasionScene, ARollInvadesPutsTheNewsAndBlocksTheCityForAMinute) {
    std::vector<PlacedTile> placed{{3, 3, "r1_0"}, {4, 3, "r1_0"}};
    engine::Json map = MakeMap(8, 8, placed);
    map["3"]["3"]["peace"] = -49;  // rolls succeed every time
    map["3"]["4"]["peace"] = -49;
    EnterCity(&map);
    NewsQueue::Instance()->messageList.clear();
    world->RunSeconds(20.5f);
    EXPECT_TRUE(Building(3, 3)->nowInvasion);
    EXPECT_TRUE(Building(4, 3)->nowInvasion);
    EXPECT_EQ(Records().Count(), 2u);  // one roll invaded both; the block stopped the other's roll
    EXPECT_TRUE(TimeController::Instance()->blockInvasion);
    // The news is queued (or already shown by the ticker).
    const std::string news = "빌런이 도시를 습격했습니다.\n건물이 파괴되기 전에 해당 지역으로 출동해주세요.";
    const auto listed = [&news](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), news) != list.end();
    };
    EXPECT_TRUE(listed(NewsQueue::Instance()->messageList) || listed(NewsQueue::Instance()->totalMessageList));
    world->RunSeconds(62.0f);
    EXPECT_FALSE(TimeController::Instance()->blockInvasion);
}

TEST_F(InvasionScene, NoRollSucceedsOnceEveryBossIsBeatenOrDuringTheTutorial) {
    for (const bool tutorial : {false, true}) {
        NewRun(true);
        RegisterCityScenes();
        engine::Json map = MakeMap(6, 6, {{2, 2, "r1_0"}});
        map["2"]["2"]["peace"] = -49;
        StartGame("");
        if (tutorial) {
            MainManager::Instance()->isTutorial = true;
        } else {
            GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"] = 10;
        }
        EnterCity(&map);
        world->RunSeconds(45.0f);
        EXPECT_FALSE(Building(2, 2)->nowInvasion) << tutorial;
        EXPECT_EQ(Records().Count(), 0u) << tutorial;
    }
}

// The roll of an invaded building waits until its invasion ends: a saved invasion, shown again at the
// load, keeps the building from rolling (no news, no city-wide block), where the same building not
// invaded is invaded within its first 10 to 20 seconds.
TEST_F(InvasionScene, AnInvadedBuildingRollsNoMoreWhileItIsInvaded) {
    for (const bool invadedAtLoad : {true, false}) {
        NewRun(true);
        RegisterCityScenes();
        engine::Json map = MakeMap(6, 6, {{2, 2, "r1_0"}});
        map["2"]["2"]["peace"] = -49;  // a roll would succeed every time
        StartGame("");
        GameManager::Instance()->invadedBuilding["INVADED"] = engine::Json::Array();
        if (invadedAtLoad) {
            engine::Json record = engine::Json::Object();
            record["KEY"] = "2_2";
            record["LOCATION_X"] = 2;
            record["LOCATION_Y"] = 2;
            GameManager::Instance()->invadedBuilding["INVADED"].Add(record);
        }
        EnterCity(&map);
        EXPECT_EQ(Building(2, 2)->nowInvasion, invadedAtLoad);
        NewsQueue::Instance()->messageList.clear();
        NewsQueue::Instance()->totalMessageList.clear();
        world->RunSeconds(45.0f);
        const auto invasionNews = [](const std::vector<std::string>& list) {
            return std::count_if(list.begin(), list.end(), [](const std::string& line) {
                return line.find("빌런이 도시를 습격했습니다.") != std::string::npos;
            });
        };
        const auto news = invasionNews(NewsQueue::Instance()->messageList) +
                          invasionNews(NewsQueue::Instance()->totalMessageList);
        EXPECT_EQ(news, invadedAtLoad ? 0 : 1) << invadedAtLoad;
        EXPECT_EQ(TimeController::Instance()->blockInvasion, !invadedAtLoad) << invadedAtLoad;
        EXPECT_TRUE(Building(2, 2)->nowInvasion) << invadedAtLoad;
        EXPECT_EQ(Records().Count(), 1u) << invadedAtLoad;
    }
}

// The mark of an invaded building: above the building's body, pulsing by itself; a rebuild of the
// tile's model takes it away while the building stays invaded, and the next load brings it back.
TEST_F(InvasionScene, TheMarkPulsesAboveItsBuildingGoesWithARebuildAndComesBackAtLoad) {
    const engine::Json map = Houses(2, 2, 2, 2);
    EnterCity(&map);
    TimeController::Instance()->blockInvasion = true;
    Building(2, 2)->AddInvadedBuiliding();
    const auto mark = [](int x, int y) -> engine::GameObject* {
        for (const auto& child : Tile(x, y)->Children())
            if (child->name == "villainMark") return child.get();
        return nullptr;
    };
    engine::GameObject* shown = mark(2, 2);
    ASSERT_NE(shown, nullptr);
    auto* blink = shown->GetComponent<BlinkVillainMark>();
    ASSERT_NE(blink, nullptr);
    ASSERT_TRUE(blink->main && blink->additive);
    // Its foot floats over the top of the building's body.
    const auto* body = Tile(2, 2)->Child(0)->Child(0)->GetComponent<engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(shown->transform.localPosition.y, body->center.y + body->size.y * 0.5f);
    EXPECT_GT(blink->additive->transform().Position().y, Tile(2, 2)->Child(0)->Child(0)->transform.Position().y);
    // It pulses: the sign from nothing up to full, down to 0.3, up again, the glow at half of it.
    struct Step {
        float seconds, sign;
    };
    world->RunFrames(2);
    EXPECT_LT(blink->additive->Alpha(), 0.1f);
    for (const Step s : {Step{3.0f, 1.0f}, Step{3.0f, 0.3f}, Step{3.0f, 1.0f}}) {
        world->RunSeconds(s.seconds);
        EXPECT_NEAR(blink->additive->Alpha(), s.sign, 0.06f);
        EXPECT_NEAR(blink->main->Alpha(), s.sign * 0.5f, 0.03f);
    }

    Gts(2, 2)->ChangeBuildingObject();
    world->RunFrames(1);
    EXPECT_EQ(mark(2, 2), nullptr);
    EXPECT_TRUE(Building(2, 2)->nowInvasion);

    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    ASSERT_NE(mark(2, 2), nullptr);
    EXPECT_NE(mark(2, 2)->GetComponent<BlinkVillainMark>(), nullptr);
}
