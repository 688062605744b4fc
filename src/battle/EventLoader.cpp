// The start of a battle: the battle grids from the city tiles, then the battle or the story scene.
#include "battle/EventLoader.h"

#include <optional>
#include <string>

#include "combat/state/MainBattleManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/CityTileGrid.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"

namespace {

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
    const int column = eventPosition.x;
    const int row = -eventPosition.y;
    const int n = battle->battleMapSize > 0 ? battle->battleMapSize : 1;
    const int h = n / 2;
    const auto grid = [n](auto value) {
        return std::vector(static_cast<size_t>(n), std::vector(static_cast<size_t>(n), value));
    };
    battle->_keyTileClass = grid(std::string());
    battle->_keyTileClassDetail = grid(std::string());
    battle->_keyTileClassVariation = grid(std::string());
    battle->_keyTileRotation = grid(0);
    const CityTileGrid* city = CityTileGrid::current;
    if (!city) return;
    for (int r = row - h; r <= row + h; ++r) {
        for (int c = column - h; c <= column + h; ++c) {
            if (r < 0 || c < 0 || r >= city->Rows() || c >= city->Columns()) continue;
            const std::optional<CityTileCell> cell = city->CellAt(c, r);
            if (!cell) continue;
            const size_t i = static_cast<size_t>(r - row + h);
            const size_t j = static_cast<size_t>(c - column + h);
            battle->_keyTileClass[i][j] = cell->tileClass;
            battle->_keyTileClassDetail[i][j] = cell->tileClassDetail;
            battle->_keyTileClassVariation[i][j] = cell->tileClassVariation;
            battle->_keyTileRotation[i][j] = cell->rotation;
        }
    }
}

void EventLoader::CallEvent() {
    CopyBattleTiles();
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle || !battle->isStoryBattle) {
        LoadBattle();
        return;
    }
    const engine::Json record = GameManager::Instance() ? GameManager::Instance()->dataJSON["ID"] : engine::Json();
    if (record["CITY_LEVEL"] == record["STORY_EVENT"]) {
        LoadScenario();
        return;
    }
    if (PopUpController::Instance())
        PopUpController::Instance()->ShowPopUp("시나리오를 다시 보시겠습니까?", LoadScenario, LoadBattle);
    else LoadBattle();
}
