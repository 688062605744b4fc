// The start of a battle: the battle grids from the city tiles, then the battle or the story scene.
#include "battle/EventLoader.h"

#include <string>

#include "combat/state/MainBattleManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"

namespace {

// Takes the player from a chosen battle into its scene. CallEvent first has the battle state copy
// the city tiles, then picks the battle scene or the dialogue scene. Both loaders go through the
// loading page and just log an error when there is none.
void LoadBattle() {
    if (LoadingPageScript::Instance())
        LoadingPageScript::Instance()->StartLoading("MainBattle", "임 무 시 작", "MISSION START");
    else engine::Log::Error("로딩 페이지가 없어 전투를 시작하지 못했습니다");
}

void LoadScenario() {
    if (LoadingPageScript::Instance())
        LoadingPageScript::Instance()->StartLoading("DialogueScene", "시 나 리 오", "SCENARIO");
    else engine::Log::Error("로딩 페이지가 없어 시나리오를 시작하지 못했습니다");
}

}  // namespace

void EventLoader::CopyBattleTiles() {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    eventPosition = battle->battleLocationVector;
    battle->CopyCityTiles();
}

void EventLoader::CallEvent() {
    CopyBattleTiles();
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle || !battle->isStoryBattle) {
        LoadBattle();
        return;
    }
    const engine::Json record = GameManager::Instance() ? GameManager::Instance()->dataJSON["ID"] : engine::Json();
    // Equal values start the dialogue without asking: CITY_LEVEL 3 with STORY_EVENT 3 plays it,
    // while 3 with 4 asks first, and the two answers are the two loaders.
    if (record["CITY_LEVEL"] == record["STORY_EVENT"]) {
        LoadScenario();
        return;
    }
    if (PopUpController::Instance())
        PopUpController::Instance()->ShowPopUp("시나리오를 다시 보시겠습니까?", LoadScenario, LoadBattle);
    else LoadBattle();
}
