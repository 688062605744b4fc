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
#include "core/shell/PopUpController.h"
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

    // Back in the city after a loss: the question answered yes, the first healing item of the list
    // used, the notice's OK. False (with the failure added) where a step does not show.
    bool HealByTheFirstItem() {
        PopUpController* popups = PopUpController::Instance();
        const auto answer = [&](const std::string& expected) {
            if (!world->RunUntil([&] { return popups->Top() != nullptr; }, 5.0f)) {
                ADD_FAILURE() << "no popup where " << expected << " was expected";
                return false;
            }
            EXPECT_EQ(popups->Top()->message, expected);
            const std::optional<glm::vec2> yes = engine::UITapPoint(popups->btnYesObj.Get());
            if (!yes) return false;
            engine::TapScreen(*yes);
            world->RunFrames(3);
            return true;
        };
        if (!answer("심각한 부상을 당해 전투를 할 수 없습니다.\n회복약을 사용하시겠습니까?")) return false;
        engine::GameObject* list = battleflow::Find("UICanvas/boxRecoveryPage/recoveryPanel/itemList/Content");
        const std::optional<glm::vec2> item =
            list && list->ChildCount() > 0 ? engine::UITapPoint(list->Child(0)) : std::nullopt;
        if (!item) {
            ADD_FAILURE() << "the healing page shows no item";
            return false;
        }
        engine::TapScreen(*item);
        world->RunFrames(3);
        if (!popups->Top()) {
            ADD_FAILURE() << "no question before the use";
            return false;
        }
        const std::string useQuestion = popups->Top()->message;
        if (!answer(useQuestion) || !answer("HP가 회복되었습니다.")) return false;
        world->RunSeconds(1.0f);
        return popups->Top() == nullptr;
    }

    engine::Json NextSave() {
        SaveDataController::Instance()->ServerSave(true);
        engine::Platform::Get().Flush();
        std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(engine::Json::Object());
    }
};

