// The build queue: constructions started with their material check, the build power they hold, the
// count down once a second and the completion on the tile, and the per-key building counters.
#pragma once

#include "engine/scene/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/state/BuildingCounts.h"
#include "engine/json/Json.h"

namespace engine {
class GameObject;
}
class BuildingCatalogue;

// The refusal notice of a construction whose material is short.
inline constexpr const char* kMaterialShortNotice = "자재가 부족합니다.";

class BuildQueue : public CityBuildingCounts, public engine::Object, public engine::Singleton<BuildQueue> {
public:
    // The queue that holds the role; the first one made claims it (with the city's building counts
    // and the map's construction hooks), and gives it up when destroyed.

    BuildQueue();
    ~BuildQueue() override;
    BuildQueue(const BuildQueue&) = delete;
    BuildQueue& operator=(const BuildQueue&) = delete;

    // Counters of the four-character keys (every building) and of the road.
    WaitBuildScriptDic districtInfoDic;
    WaitBuildScriptDic infraInfoDic;
    // Build power held by queued constructions.
    int usedBuildPower = 0;
    // Finished buildings in the city (the sum of districtInfoDic's buildingCount), read by the level checker.
    int totalBuilingCount = 0;
    // Seconds gathered toward the next tick of the queue.
    float elaspedTime = 0.0f;
    // Positions of rows whose completion was requested in this run and waits for a time without battle.
    std::vector<glm::vec2> pendingCompletions;

    // A zeroed counter for every catalogue key.
    void WaitBuildInitialize(const BuildingCatalogue& catalogue);
    // The districtInfoDic counter of a four-character key, or null.
    WaitBuildScript* WaitBuildScriptByKey(std::string_view key);
    // At city start: finished buildings counted from the map, queued sites marked as running.
    void CountAllBuilidngType();
    // usedBuildPower = the build power of every queued row (not clamped).
    void CalcUsedBuildPowerBuildQueue();
    // used + v, clamped to 0..the city's build power (and used - v).
    void AddUsedBuildPower(int value);
    void RemoveUsedBuildPower(int value);
    // Sets and returns totalBuilingCount.
    int CountAllBuildings() override;
    WaitBuildScriptDic& DistrictCounts() override { return districtInfoDic; }
    // The city's figures from these counters and the catalogue's effects (GameManager::BuildingStatApply).
    void ApplyBuildingStats() const;

    // Takes the material, appends the build-queue row holding its build power and places the site on
    // `model` (an empty tile, or a building's model whose tile is upgraded; `tile` is that tile when the
    // caller knows it). Constructions of the player take the material as it is at that moment: when it
    // is short nothing is taken, nothing is queued, the player is told and false comes back.
    static bool StartConstruction(const std::string& key, int time, int material, int buildPower,
                                  engine::GameObject* model, bool isAutomatic, engine::GameObject* tile = nullptr);

    // One frame of `deltaTime` scaled seconds: a tick each TimeDelay() seconds (none while the tutorial
    // runs, the time keeps gathering), then the completions that may run now.
    void UpdateBuildQueue(float deltaTime);
    // 1.5 seconds while a battle runs, else 1.
    static float TimeDelay();
    // One tick: every row one second nearer, a row past 0 requested once.
    void CountBuildTime();
    // Completes the last row at this position: the building or road on its tile, counts, build power,
    // news, "checkEvent". Logged and nothing changed when no row stands there.
    void ConstructionComplete(float x, float y);
    // The first row whose position is the tile's (posX, posY), or -1.
    int ReturnBuildQueueOrder(engine::GameObject* tile) const;
    // The catalogue key a completing row builds: "UPGRADE_KEY" when set, retired size-3 specials as size 2.
    static std::string CompletionKeyOf(const engine::Json& row);
};
