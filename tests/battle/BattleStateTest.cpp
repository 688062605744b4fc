// The battle state: the villain stage list from the stage table, the hero's combo number and the
// delayed calls that run on the persistent state after their unit is gone.
#include "combat/state/MainBattleManager.h"
#include "engine/ui/Graphic.h"
#include "support/GameTestWorld.h"

namespace {

// Builds a header and the given number of rows: ten for doctorBoss, ten for electricBoss, the rest
// for shadowRunner, with stages running 1 to 10 in each block. Row r = 12 is electricBoss, stage
// 3.
CsvTable StageRows(int dataRows) {
    CsvTable rows{{"VILLAIN", "STAGE", "CITY_LEVEL"}};
    for (int r = 0; r < dataRows; ++r)
        rows.push_back({r < 10 ? "doctorBoss" : (r < 20 ? "electricBoss" : "shadowRunner"), std::to_string(r % 10 + 1), "0"});
    return rows;
}

}  // namespace

// A block counts when its ten rows are complete: 25 rows give two villains and drop the five of
// shadowRunner, and 9 rows give none.
TEST(BattleStageList, OneVillainPerWholeBlockOfTenRowsAndTheFirstTwoOpen) {
    const std::vector<std::pair<std::string, std::string>> names{
        {"doctorBoss", "닥터 매드"}, {"electricBoss", "일렉트릭 맨"}, {"shadowRunner", "섀도 러너"}};
    struct Case {
        int dataRows;
        std::vector<std::string> keys;
    };
    for (const Case& c : std::vector<Case>{{25, {"doctorBoss", "electricBoss"}},
                                           {30, {"doctorBoss", "electricBoss", "shadowRunner"}},
                                           {9, {}},
                                           {0, {}}}) {
        const engine::Json list = MainBattleManager::StageList(StageRows(c.dataRows), names);
        ASSERT_EQ(list["STAGE"].Count(), c.keys.size()) << c.dataRows;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(list["STAGE"][i]["KEY"].AsString(), c.keys[i]);
            EXPECT_EQ(list["STAGE"][i]["NAME"].AsString(), names[i].second);
            // LEVEL 1 marks an open villain and 0 a closed one, so with 30 rows the third is
            // listed but closed.
            EXPECT_EQ(list["STAGE"][i]["LEVEL"].AsInt(), i < 2 ? 1 : 0);
        }
        // These two starting values do not depend on the table: they are the same for 30 rows and
        // for none.
        EXPECT_EQ(list["NOW_VILLAIN"].AsInt(), 1);
        EXPECT_EQ(list["NOW_STAGE"].AsInt(), 15);
    }
    // The empty table reads as no rows at all.
    EXPECT_EQ(MainBattleManager::StageList({}, names)["STAGE"].Count(), 0u);
}

// Gives the battle state a combo display of its own, so the combo can be tested without loading a
// battle scene.
class BattleStateWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        battle = MainBattleManager::Instance();
        // The state loads its tables when it starts, so this frame must pass before a test reads
        // them.
        world->RunFrames(1);
        combo = engine::GameObject::Create("combo");
        auto* number = engine::GameObject::Create("comboNum", combo)->AddComponent<engine::Text>();
        battle->comboObj = engine::Ref<engine::GameObject>(combo);
        battle->comboText = engine::Ref<engine::Text>(number);
        // Hidden from the start, as the first two hits must leave it.
        combo->SetActive(false);
    }
    // Folds visibility and text into one value: a hidden display reads as empty whatever number
    // its text still holds.
    std::string Shown() const { return combo->ActiveSelf() ? battle->comboText->GetText() : ""; }

    MainBattleManager* battle = nullptr;
    engine::GameObject* combo = nullptr;
};

TEST_F(BattleStateWorld, TheStartLoadsTheShippedTablesNamesAndStageList) {
    EXPECT_GT(battle->enemyUnitData.size(), 15u);
    EXPECT_EQ(battle->m_stageJSON["STAGE"].Count(), 10u);
    EXPECT_EQ(battle->m_stageJSON["STAGE"][0]["KEY"].AsString(), "doctorBoss");
    EXPECT_EQ(battle->m_stageJSON["STAGE"][0]["NAME"].AsString(), "닥터 매드");
    ASSERT_FALSE(battle->villainKeyNameDic.empty());
    // The names begin with an ordinary enemy while the stage list begins with doctorBoss, so the
    // two lists cannot be paired by index.
    EXPECT_EQ(battle->villainKeyNameDic[0], (std::pair<std::string, std::string>{"experimental", "실험체"}));
}

// Each hit restarts the five seconds. The fourth hit comes 4.9 s after the third and still counts
// on; 4.9 s later the 4 is still shown, and another 0.2 s, 5.1 s in all, hides it and sets the
// count to 0. The next hit then starts again at 1.
TEST_F(BattleStateWorld, TheComboShowsFromTheThirdHitAndEndsFiveSecondsAfterTheLastOrAtAHitOnTheHero) {
    struct Step {
        float waitBefore;  // seconds
        const char* action;
        const char* shown;  // "" hidden
        int count;
    };
    for (const Step& s : std::vector<Step>{{0.0f, "hit", "", 1},
                                           {1.0f, "hit", "", 2},
                                           {1.0f, "hit", "3", 3},
                                           {4.9f, "hit", "4", 4},
                                           {4.9f, "none", "4", 4},
                                           {0.2f, "none", "", 0},
                                           {0.0f, "hit", "", 1},
                                           {0.5f, "hit", "", 2},
                                           {0.5f, "hit", "3", 3},
                                           {0.5f, "heroHit", "", 0}}) {
        // Waits add up from step to step, since the steps share one world and one combo.
        world->RunSeconds(s.waitBefore);
        if (std::string(s.action) == "hit") battle->ShowComboNum();
        if (std::string(s.action) == "heroHit") battle->ResetComboNum();
        EXPECT_EQ(Shown(), s.shown) << s.action << " after " << s.waitBefore;
        EXPECT_EQ(battle->comboNum, s.count) << s.action << " after " << s.waitBefore;
    }
}

TEST_F(BattleStateWorld, ADelayedCallRunsAfterItsUnitIsGoneAndAnUnstartedOneNever) {
    engine::GameObject* unit = engine::GameObject::Create("unit");
    int calls = 0;
    // The reference reads as null once the unit is destroyed, which lets the delayed call itself
    // record whether the unit was gone.
    engine::Ref<engine::GameObject> unitRef(unit);
    bool unitGoneAtCall = false;
    battle->ExternalRoutineStarter(
        [&] {
            ++calls;
            unitGoneAtCall = unitRef.Get() == nullptr;
        },
        1.0f);
    // Destroyed right after the call is scheduled, so the whole delay runs without the unit.
    engine::Destroy(unit);
    world->RunSeconds(0.5f);
    EXPECT_EQ(calls, 0);
    // Brings the time to 1.2 s, past the delay of 1 s; at 0.5 s the call must not have run yet.
    world->RunSeconds(0.7f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(unitGoneAtCall);
    int never = 0;
    {
        // ExternalRoutine builds the routine without starting it. Held here for 0.5 s, five times
        // its delay, it must not run, and it is dropped at the end of the block.
        engine::Routine routine = MainBattleManager::ExternalRoutine([&] { ++never; }, 0.1f);
        world->RunSeconds(0.5f);
    }
    EXPECT_EQ(never, 0);
}
