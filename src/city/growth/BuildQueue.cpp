// The build queue: counts constructions down once a second (1.5 s in battle, never in the tutorial)
// and completes each due row on its tile once the city map stands and no battle runs.
#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "core/state/GameModes.h"
#include "city/growth/BuildController.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/ConstPageController.h"
#include "combat/units/StatCalculator.h"
#include "core/events/EventManager.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace {

// Retired size-3 special buildings; their rows complete as size 2 of the same class.
constexpr const char* kRetiredSpecialKeys[] = {"s3_0", "p3_0", "b3_0", "h3_0", "g3_0", "f3_0", "t3_0", "d3_0"};

bool SamePosition(const engine::Json& row, float x, float y) {
    return row["LOCATION_X"].AsFloat() == x && row["LOCATION_Y"].AsFloat() == y;
}

// True once the city's tiles stand, so a completion has a tile to finish on.
bool CityMapStands() {
    const LocalMapLoader* loader = LocalMapLoader::instance;
    return loader && loader->maxMapX > 0 && loader->maxMapY > 0;
}

bool BattleRuns() { return GameModes::nowBattle; }

}  // namespace

void BuildControllerHost::Update() {
    if (BuildController* build = BuildController::instance) build->UpdateBuildQueue(engine::Time::deltaTime);
}

float BuildController::TimeDelay() { return BattleRuns() ? 1.5f : 1.0f; }

void BuildController::UpdateBuildQueue(float deltaTime) {
    elaspedTime += deltaTime;
    const bool tutorial = MainManager::instance && MainManager::instance->isTutorial;
    if (elaspedTime >= TimeDelay() && !tutorial) {
        elaspedTime = 0.0f;
        CountBuildTime();
    }
    // Requested rows wait until no battle runs and the city's map is there to finish them on; a row
    // that falls due in another scene completes when the city is entered again.
    if (pendingCompletions.empty() || BattleRuns() || !CityMapStands()) return;
    const std::vector<glm::vec2> due = pendingCompletions;
    for (const glm::vec2 position : due) ConstructionComplete(position.x, position.y);
}

void BuildController::CountBuildTime() {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->buildQueue.Has("BUILDQUEUE")) return;
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    for (size_t i = 0; i < queue.Count(); ++i) {
        engine::Json row = queue[i];
        const int before = row["TIME"].AsInt();
        row["TIME"] = std::max(0, before - 1);
        if (before > 0) continue;
        const glm::vec2 position{row["LOCATION_X"].AsFloat(), row["LOCATION_Y"].AsFloat()};
        if (std::find(pendingCompletions.begin(), pendingCompletions.end(), position) != pendingCompletions.end())
            continue;
        row["FINISH"] = true;
        pendingCompletions.push_back(position);
    }
}

std::string BuildController::CompletionKeyOf(const engine::Json& row) {
    const engine::Json upgrade = row["UPGRADE_KEY"];
    std::string key = upgrade.IsNull() || upgrade.AsString().empty() ? row["KEY"].AsString() : upgrade.AsString();
    for (const char* retired : kRetiredSpecialKeys)
        if (key == retired) key = key.substr(0, 1) + "2_0";
    return key;
}

int BuildController::ReturnBuildQueueOrder(engine::GameObject* tile) const {
    GameManager* gm = GameManager::instance;
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gm || !gts) return -1;
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    for (size_t i = 0; i < queue.Count(); ++i) {
        const engine::Json row = queue[i];
        if (static_cast<int>(std::lround(row["LOCATION_X"].AsFloat())) == gts->posX &&
            static_cast<int>(std::lround(row["LOCATION_Y"].AsFloat())) == gts->posY)
            return static_cast<int>(i);
    }
    return -1;
}

void BuildController::ConstructionComplete(float x, float y) {
    std::erase(pendingCompletions, glm::vec2(x, y));
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    int order = -1;
    for (size_t i = queue.Count(); i-- > 0;)
        if (SamePosition(queue[i], x, y)) {
            order = static_cast<int>(i);
            break;
        }
    if (order < 0) {
        engine::Log::Errorf("BuildQueue에서 건설 완료되는 order를 찾지 못함! 위치 : {}_{} {}", x, y, queue.Dump());
        return;
    }
    const engine::Json row = queue[order];
    const int power = row["BUILDPOWER"].AsInt();
    const std::string key = CompletionKeyOf(row);

    const LocalMapLoader* loader = LocalMapLoader::instance;
    engine::GameObject* tile =
        loader ? loader->TileObject(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))) : nullptr;
    if (WaitBuildScript* counter = districtInfoDic.Find(key)) {
        if (auto* site = tile ? tile->GetComponent<ConstructionTileScript>() : nullptr) site->FinishConstruction();
        else engine::Log::Errorf("{}_{} 에 {} 의 건설 현장이 없어 타일을 바꾸지 못했습니다", x, y, key);
        ++counter->buildingCount;
        if (StatCalculator::instance) StatCalculator::instance->CalcStatTotal();
        else CityEconomy::instance->BuildingStatApply(*this);
    } else {
        if (key == "w") {
            if (auto* empty = tile ? tile->GetComponent<EmptyTileScript>() : nullptr) empty->ConstructRoad();
            else engine::Log::Errorf("{}_{} 에 도로 건설 현장이 없어 도로를 놓지 못했습니다", x, y);
        }
        if (WaitBuildScript* infra = infraInfoDic.Find(key)) ++infra->buildingCount;
    }

    if (ConstPageController* page = ConstPageController::instance) {
        page->RecoverBuildPower(power);
        page->RemoveCompleteBuildingQueue(order);
    } else {
        RemoveUsedBuildPower(power);
        engine::Json rows = gm->buildQueue["BUILDQUEUE"];
        rows.RemoveAt(static_cast<size_t>(order));
    }
    NewsQueue::ConvertColoredText(ConvertBuildingKeyToName(key), "{0} 건설이 완료되었습니다.", true);
    EventManager::Instance().Broadcast("checkEvent", key);
}
