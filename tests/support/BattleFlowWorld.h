// A game world for whole battles: a new game's city, the battle entered from it the way a player
// does, the living enemies, the way back to the city and the next save.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainBattleController.h"
#include "battle/ShowBattleResult.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/units/UserAction.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "engine/ui/UITap.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

namespace battleflow {

inline engine::GameObject* Find(const char* path) { return engine::World::Get().Find(path, true); }

inline std::string Penalty() { return engine::Platform::Get().prefs.GetString("Penalty"); }

// The result page's path and its OK button's.
inline constexpr const char* kResultViewPath = "UICamera/ResultCamera/resultView";
inline constexpr const char* kResultOkPath = "UICamera/ResultCamera/resultView/resultObj/btnReturnLocal";

// The result page of the battle scene, once the victory has shown it.
inline ShowBattleResult* ResultPage() {
    engine::GameObject* view = Find(kResultViewPath);
    return view && view->ActiveInHierarchy() ? view->GetComponent<ShowBattleResult>() : nullptr;
}

// The living enemies of the battle.
inline std::vector<EnemyAction*> LivingEnemies() {
    std::vector<EnemyAction*> living;
    if (engine::GameObject* group = Find("MainBattleScript/EnemyGroup"))
        for (const auto& child : group->Children())
            if (auto* enemy = child->GetComponent<EnemyAction>(); enemy && enemy->unitData.health > 0.0f)
                living.push_back(enemy);
    return living;
}

// Every living enemy drops as the hero's finishing hit would leave it.
inline void KillAll(bool summonsToo = true) {
    for (EnemyAction* enemy : LivingEnemies())
        if (summonsToo || !enemy->isSummon) enemy->unitData.health = 0.0f;
}

}  // namespace battleflow

class BattleFlow : public CityMapTest {
protected:
    MainBattleController* flow = nullptr;
    UserAction* hero = nullptr;

    // From a new game's city into the battle (unless the battle has begun), until the hero has landed
    // and the clock runs. `inCity` runs in the city before the battle is chosen.
    void EnterBattle(const std::function<void()>& inCity = {}) {
        if (engine::World::Get().ActiveSceneName() != "MainBattle") {
            LoadingPageScript::Create();
            EnterCity();
            if (inCity) inCity();
            ASSERT_TRUE(StartBattleFromCity(*world));
        }
        flow = battleflow::Find("MainBattleScript")->GetComponent<MainBattleController>();
        hero = battleflow::Find("MainBattleScript/userGroup/userUnit")->GetComponent<UserAction>();
        ASSERT_TRUE(world->RunUntil(
            [this] { return hero->gameObject->ActiveInHierarchy() && !GameManager::Instance()->pauseBattle; }, 20.0f));
        ASSERT_FALSE(battleflow::LivingEnemies().empty());
    }

    // The result page of a won battle played to its end (its OK button shown), then its OK tapped.
    bool PassResultPage(float seconds = 40.0f) {
        if (!world->RunUntil([] { return battleflow::ResultPage() && battleflow::ResultPage()->Finished(); }, seconds)) {
            ADD_FAILURE() << "the result page never showed its OK button";
            return false;
        }
        world->RunSeconds(1.0f);  // the button fades in
        std::string error;
        const bool tapped = engine::TapUI(battleflow::kResultOkPath, &error);
        EXPECT_TRUE(tapped) << error;
        return tapped;
    }

    bool BackInCity(float seconds) {
        const bool back = world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "LocalMap"; }, seconds);
        world->RunFrames(3);
        return back;
    }

    engine::Json NextSave() {
        SaveDataController::Instance()->ServerSave(true);
        engine::Platform::Get().Flush();
        std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(engine::Json::Object());
    }
};

