// A game world for whole battles: a new game's city, the battle entered from it the way a player
// does, the living enemies, the way back to the city and the next save.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainBattleController.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/units/UserAction.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

namespace battleflow {

inline engine::GameObject* Find(const char* path) { return engine::World::Get().Find(path, true); }

inline std::string Penalty() { return engine::Platform::Get().prefs.GetString("Penalty"); }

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

