// The build queue: constructions started with their material check, the build power they hold, the
// count down once a second (1.5 s in battle, never in the tutorial), the completion of each due row
// on its tile once the city map stands and no battle runs, and the per-key building counters.
#include "city/growth/BuildQueue.h"

#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueuePage.h"
#include "city/growth/BuildingRemoval.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/CityMapHooks.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "combat/units/StatCalculator.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/RetiredBuildingKeys.h"
#include "engine/core/Log.h"

namespace {

// Carries a construction from its start to its completion as a row in the game manager's build
// queue. StartConstruction charges the player, appends the row and sets the tile building;
// UpdateBuildQueue ticks the rows down and gathers the positions of those that are due.
// ConstructionComplete later finishes the tile, raises the counter and gives the build power back.
// Rows are found by tile position, not by an identifier, so the position has to stay unchanged
// while a row waits. Counters and used build power live in memory and are rebuilt from the map and
// the queue when the map is built.
bool SamePosition(const engine::Json& row, float x, float y) {
    return row["LOCATION_X"].AsFloat() == x && row["LOCATION_Y"].AsFloat() == y;
}

// True once the city's tiles stand, so a completion has a tile to finish on.
bool CityMapStands() {
    // Both sizes must be above zero: a loader can exist before it has a map, and a completion
    // would then find no tile.
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    return loader && loader->maxMapX > 0 && loader->maxMapY > 0;
}

bool BattleRuns() { return GameModes::nowBattle; }

// Falls back to the log when no pop-up controller exists, so the message isn't lost.
void Notice(const std::string& text) {
    if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(text);
    else engine::Log::Warning(text);
}

}  // namespace

// Only the first queue made takes the role and installs the hooks; a later one returns at once and
// leaves them alone. The hooks capture nothing and act through static calls or Instance(), so they
// hold no pointer to this object.
BuildQueue::BuildQueue() {
    if (!ClaimFirst(this)) return;
    CityBuildingCounts::current = this;
    CityMapHooks::mapBuilt = [] {
        if (!Instance()) return;
        Instance()->CountAllBuilidngType();
        Instance()->CalcUsedBuildPowerBuildQueue();
    };
    CityMapHooks::automaticUpgrade = [](const std::string& key, int seconds, engine::GameObject* model,
                                        engine::GameObject* tile) {
        // Automatic upgrades cost no material and hold no build power, hence the two zeros; the
        // duration is the caller's.
        StartConstruction(key, seconds, 0, 0, model, true, tile);
    };
    CityMapHooks::buildingCollapsed = [](engine::GameObject* tile) { BuildingRemoval::RemoveBuilding(tile, true); };
}

// A queue that never held the role must not clear the hooks, or destroying it would cut the map
// off from the one still working.
BuildQueue::~BuildQueue() {
    if (Instance() != this) return;
    ReleaseInstance(this);
    if (CityBuildingCounts::current == this) CityBuildingCounts::current = nullptr;
    CityMapHooks::mapBuilt = nullptr;
    CityMapHooks::automaticUpgrade = nullptr;
    CityMapHooks::buildingCollapsed = nullptr;
}

// --- Counters and build power ---

void BuildQueue::WaitBuildInitialize(const BuildingCatalogue& catalogue) {
    districtInfoDic.Clear();
    for (const BuildingListRecord& building : catalogue.Buildings()) {
        // Key length decides the dictionary: four characters for buildings, three or fewer for
        // infrastructure such as the road "w". Longer keys get no counter of their own.
        if (building.key.size() == 4) {
            districtInfoDic.Add(building.key);
        } else if (building.key.size() <= 3) {
            infraInfoDic.Add(building.key);
        }
    }
}

WaitBuildScript* BuildQueue::WaitBuildScriptByKey(std::string_view key) { return districtInfoDic.Find(key); }

// Sites named by the queue are marked before the tiles are counted; the other way round, a
// building still under construction would be counted as finished and then again on completion.
void BuildQueue::CountAllBuilidngType() {
    for (auto& [key, counter] : districtInfoDic.Entries()) counter.buildingCount = 0;
    LocalMapLoader* loader = LocalMapLoader::Instance();
    GameManager* gm = GameManager::Instance();
    if (!loader) return;
    if (gm) {
        const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
        for (size_t i = 0; i < queue.Count(); ++i) {
            const engine::Json row = queue[i];
            const int x = static_cast<int>(row["LOCATION_X"].AsFloat());
            const int y = static_cast<int>(row["LOCATION_Y"].AsFloat());
            const std::string key = row["KEY"].AsString();
            engine::GameObject* tile = loader->TileObject(x, y);
            auto* site = tile ? tile->GetComponent<ConstructionTileScript>() : nullptr;
            auto* empty = tile ? tile->GetComponent<EmptyTileScript>() : nullptr;
            if (site) {
                site->nowConst = true;
            } else if (empty && (key == "w" || key == "W")) {
                empty->ChangeTileObjectToRoadConst();
            } else {
                engine::Log::Errorf("{}_{} 에서 {} 에 해당하는 건물의 건설을 재개할 수 없음", x, y, key);
            }
        }
    }
    loader->ForEachTile([&](engine::GameObject* tile) {
        auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        if (!gts) return;
        // Whatever follows the first four characters of the tile type is dropped, since counters
        // exist per four-character key.
        const std::string key = gts->tileType.size() > 3 ? gts->tileType.substr(0, 4) : gts->tileType;
        WaitBuildScript* counter = districtInfoDic.Find(key);
        auto* site = tile->GetComponent<ConstructionTileScript>();
        // Tiles whose type has no counter, and sites still being built, add nothing.
        if (counter && !(site && site->nowConst)) counter->buildingCount += 1;
    });
}

// Starts from zero so that repeated calls don't pile up.
void BuildQueue::CalcUsedBuildPowerBuildQueue() {
    usedBuildPower = 0;
    if (GameManager* gm = GameManager::Instance()) {
        const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
        for (size_t i = 0; i < queue.Count(); ++i) usedBuildPower += queue[i]["BUILDPOWER"].AsInt();
    }
}

void BuildQueue::AddUsedBuildPower(int value) {
    const int total = CityEconomy::Instance() ? CityEconomy::Instance()->buildPower : 0;
    // If 4 of 6 are in use, adding 3 gives 6, not 7. With no economy the total counts as 0 and so
    // does the result. The inner max keeps the bounds in order for std::clamp.
    usedBuildPower = std::clamp(usedBuildPower + value, 0, std::max(total, 0));
}

void BuildQueue::RemoveUsedBuildPower(int value) {
    const int total = CityEconomy::Instance() ? CityEconomy::Instance()->buildPower : 0;
    // Giving back more than is in use ends at 0, and a total that has shrunk meanwhile caps what
    // remains.
    usedBuildPower = std::clamp(usedBuildPower - value, 0, std::max(total, 0));
}

// Roads are left out because they are counted in infraInfoDic. The stored total is only as fresh
// as the last call, so call this after changing a counter.
int BuildQueue::CountAllBuildings() {
    int total = 0;
    for (const auto& entry : districtInfoDic.Entries()) total += entry.second.buildingCount;
    totalBuilingCount = total;
    return total;
}

// Passes the catalogue and these counters when a catalogue is there, otherwise uses the economy's
// own form without arguments.
void BuildQueue::ApplyBuildingStats() const {
    CityEconomy* economy = CityEconomy::Instance();
    if (!economy) return;
    if (const BuildingCatalogue* catalogue = BuildingCatalogue::Instance())
        economy->BuildingStatApply(*catalogue, districtInfoDic);
    else economy->BuildingStatApply();
}

// --- Starting a construction ---

bool BuildQueue::StartConstruction(const std::string& key, int time, int material, int buildPower,
                                   engine::GameObject* model, bool isAutomatic, engine::GameObject* tile) {
    GameManager* gm = GameManager::Instance();
    BuildQueue* build = Instance();
    BuildQueuePage* page = BuildQueuePage::current;
    if (!gm) return false;
    if (!model && tile) model = tile;
    // The charge comes before the queue or the tile is touched, so a refusal leaves both as they
    // were. Automatic constructions skip both the check and the payment.
    if (!isAutomatic) {
        // The page's figures may be stale: the material must be there now.
        if (gm->nowMaterial < material) {
            Notice(kMaterialShortNotice);
            return false;
        }
        gm->nowMaterial -= material;
        if (page) page->MaterialSpent(material);
    }
    const GeneralTileScript* gts = model ? model->GetComponent<GeneralTileScript>() : nullptr;
    // The model can be a child object of the tile, in which case the tile's data sits on its
    // parent.
    if (!gts && model && model->Parent()) gts = model->Parent()->GetComponent<GeneralTileScript>();
    // The list may not exist yet in the save; it has to be an array before a row can be added.
    if (!gm->buildQueue["BUILDQUEUE"].IsArray()) gm->buildQueue["BUILDQUEUE"] = engine::Json::Array();
    engine::Json row = engine::Json::Object();
    row["KEY"] = key;
    row["UPGRADE_KEY"] = engine::Json::Null();
    row["BUILDPOWER"] = buildPower;
    row["TIME"] = time;
    // Keeps the full duration, since TIME is counted down.
    row["ORIGINTIME"] = time;
    row["LOCATION_X"] = gts ? gts->myPosition.x : 0.0f;
    row["LOCATION_Y"] = gts ? gts->myPosition.y : 0.0f;
    row["FINISH"] = false;
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    queue.Add(row);
    if (build) build->AddUsedBuildPower(buildPower);
    // The new row is the last one, so its index is one less than the count.
    if (page) page->RowQueued(static_cast<int>(queue.Count()) - 1);

    // Count the start: upgrade entries (longer keys) apart from plain constructions.
    if (build) {
        WaitBuildScript* counter = key.size() == 4 ? build->districtInfoDic.Find(key) : build->infraInfoDic.Find(key);
        if (key.size() > 4) {
            // CompletionKeyOf prefers this field over KEY, so a longer upgrade key is what the row
            // completes as.
            queue[queue.Count() - 1]["UPGRADE_KEY"] = key;
            if (counter) ++counter->buildingCountUpgrade;
        } else if (counter) {
            ++counter->buildingCountConst;
        }
    }

    // Takes a tile off the lists of buildable ground once something is being built there; without
    // tile lists or an object it does nothing.
    auto takeOut = [](engine::GameObject* object, std::initializer_list<const char*> lists) {
        if (CityTileLists* tiles = CityTileLists::Instance(); tiles && object)
            tiles->RemoveConstructable(object, lists);
    };
    auto* empty = model ? model->GetComponent<EmptyTileScript>() : nullptr;
    engine::GameObject* parent = model ? model->Parent() : nullptr;
    auto* building = parent ? parent->GetComponent<BuildingTileScript>() : nullptr;
    // Automatic upgrades may pass the tile itself as the model, and then the building component is
    // on the model and not on its parent.
    if (!building && model && isAutomatic) building = model->GetComponent<BuildingTileScript>();
    // The road case must come before the general one, because both stand on empty ground. A road
    // takes the tile off "e" alone, whereas a building takes it off all three lists.
    if (key == "w" && empty) {
        empty->StartConstructRoad();
        takeOut(model, {"e"});
    } else if (empty) {
        empty->ConstructBuilding(key);
        takeOut(model, {"e", "ew", "ewSt"});
    } else if (building) {
        building->SetThisTileUpgrade(queue[queue.Count() - 1]["KEY"].AsString());
    } else {
        engine::Log::Error("건물 타일 타입 지정 에러!");
    }

    if (page) page->ConstructionStarted(isAutomatic);
    // The HUD shows the currencies anew.
    EventManager::Instance().Broadcast("getMoney");
    return true;
}

// --- The queue's clock and completion ---

float BuildQueue::TimeDelay() { return BattleRuns() ? 1.5f : 1.0f; }

// Gathers time, ticks at most once a frame, then completes what is due. The gathered time goes
// back to zero without keeping the remainder, so a frame of 3 seconds is one tick. Time gathered
// in the tutorial makes the first frame after it tick at once.
void BuildQueue::UpdateBuildQueue(float deltaTime) {
    elaspedTime += deltaTime;
    const bool tutorial = MainManager::Instance() && MainManager::Instance()->isTutorial;
    if (elaspedTime >= TimeDelay() && !tutorial) {
        elaspedTime = 0.0f;
        CountBuildTime();
    }
    // Requested rows wait until no battle runs and the city's map is there to finish them on; a row
    // that falls due in another scene completes when the city is entered again.
    if (pendingCompletions.empty() || BattleRuns() || !CityMapStands()) return;
    // Works on a copy because ConstructionComplete erases from pendingCompletions, which would
    // upset a loop running over it.
    const std::vector<glm::vec2> due = pendingCompletions;
    for (const glm::vec2 position : due) ConstructionComplete(position.x, position.y);
}

// A row is requested on the tick that finds TIME already at 0, not on the one that brings it
// there. With TIME 2 the ticks leave 1, then 0, and the third requests completion.
void BuildQueue::CountBuildTime() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->buildQueue.Has("BUILDQUEUE")) return;
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    for (size_t i = 0; i < queue.Count(); ++i) {
        engine::Json row = queue[i];
        const int before = row["TIME"].AsInt();
        row["TIME"] = std::max(0, before - 1);
        if (before > 0) continue;
        const glm::vec2 position{row["LOCATION_X"].AsFloat(), row["LOCATION_Y"].AsFloat()};
        // A due row stays in the queue at 0 while it waits, for instance through a battle, and is
        // met again on each tick; this keeps its position from being added twice.
        if (std::find(pendingCompletions.begin(), pendingCompletions.end(), position) != pendingCompletions.end())
            continue;
        row["FINISH"] = true;
        // The pending list is not part of the saved row, so after a restart a row left at 0 is
        // simply requested again by the next tick.
        pendingCompletions.push_back(position);
    }
}

std::string BuildQueue::CompletionKeyOf(const engine::Json& row) {
    const engine::Json upgrade = row["UPGRADE_KEY"];
    // An upgrade key that is null or empty means a plain construction, which completes under KEY.
    const std::string key = upgrade.IsNull() || upgrade.AsString().empty() ? row["KEY"].AsString() : upgrade.AsString();
    return CurrentBuildingKey(key);
}

// Compares rounded positions with the tile's integer cell and searches from the front, while
// ConstructionComplete searches from the back. An empty queue, a missing manager or a tile without
// tile data gives -1.
int BuildQueue::ReturnBuildQueueOrder(engine::GameObject* tile) const {
    GameManager* gm = GameManager::Instance();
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

void BuildQueue::ConstructionComplete(float x, float y) {
    // The request is dropped before anything can return early; otherwise a position without a row
    // would be tried and logged again every frame.
    std::erase(pendingCompletions, glm::vec2(x, y));
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    int order = -1;
    // Counts down with an unsigned index: three rows are visited as 2, 1, 0, and an empty queue
    // never enters the loop.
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
    // Power and key are read now, because the row leaves the queue further down.
    const int power = row["BUILDPOWER"].AsInt();
    const std::string key = CompletionKeyOf(row);

    const LocalMapLoader* loader = LocalMapLoader::Instance();
    engine::GameObject* tile =
        loader ? loader->TileObject(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))) : nullptr;
    if (WaitBuildScript* counter = districtInfoDic.Find(key)) {
        if (auto* site = tile ? tile->GetComponent<ConstructionTileScript>() : nullptr) site->FinishConstruction();
        else engine::Log::Errorf("{}_{} 에 {} 의 건설 현장이 없어 타일을 바꾸지 못했습니다", x, y, key);
        // The counter goes up before the figures are recalculated, so the new building is already
        // part of them.
        ++counter->buildingCount;
        if (StatCalculator::Instance()) StatCalculator::Instance()->CalcStatTotal();
        else ApplyBuildingStats();
    } else {
        // Keys without a district counter end here; of these, only the road changes the tile.
        if (key == "w") {
            if (auto* empty = tile ? tile->GetComponent<EmptyTileScript>() : nullptr) empty->ConstructRoad();
            else engine::Log::Errorf("{}_{} 에 도로 건설 현장이 없어 도로를 놓지 못했습니다", x, y);
        }
        if (WaitBuildScript* infra = infraInfoDic.Find(key)) ++infra->buildingCount;
    }

    // Exactly one side settles the row. A standing page gives the power back and removes the row
    // itself, so doing it here as well would return the power twice and remove a different row.
    if (BuildQueuePage* page = BuildQueuePage::current) {
        page->RowCompleted(order, power);
    } else {
        RemoveUsedBuildPower(power);
        engine::Json rows = gm->buildQueue["BUILDQUEUE"];
        rows.RemoveAt(static_cast<size_t>(order));
    }
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    NewsQueue::ConvertColoredText(catalogue ? catalogue->ConvertBuildingKeyToName(key) : std::string(),
                                  "{0} 건설이 완료되었습니다.", true);
    // Sent last, so listeners find the counter already raised and the news already queued.
    EventManager::Instance().Broadcast("checkEvent", key);
}
