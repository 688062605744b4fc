// The one start of every construction and the default unlock set of the construction page.
#include "city/growth/ConstPageController.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "city/growth/BuildController.h"
#include "city/map/BuildingTileScript.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"

ConstPageController* ConstPageController::instance = nullptr;

namespace {

// An empty text gives no keys, while a ":" at the start gives an empty first key.
std::vector<std::string> SplitKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::stringstream stream(text);
    for (std::string key; std::getline(stream, key, ':');) keys.push_back(key);
    return keys;
}

constexpr const char* kDefaultBuildings[] = {"r1_0", "r2_0", "c1_0", "i1_0", "q1_0", "g1_0", "f1_0",
                                             "t1_0", "d1_0", "s1_0", "s2_0", "p1_0", "p2_0"};

}  // namespace

void ConstPageController::Awake() {
    if (!instance) instance = this;
}

// Only the holder clears the pointer, so destroying a second page does not unregister the first.
void ConstPageController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The one refusal for cost comes before anything is changed, so a false result leaves the
// material, the queue and the build power as they were.
bool ConstPageController::StartConstruction(const std::string& key, int time, int material, int buildPower,
                                            engine::GameObject* model, bool isAutomatic, engine::GameObject* tile) {
    GameManager* gm = GameManager::instance;
    if (!gm) return false;
    if (!isAutomatic) {
        // An exact amount suffices: 100 in stock pays a cost of 100 and leaves 0.
        if (gm->nowMaterial < material) return false;
        gm->nowMaterial -= material;
    }
    // A queue that is missing or is not an array is replaced by an empty one, so the row can be
    // added.
    if (!gm->buildQueue["BUILDQUEUE"].IsArray()) gm->buildQueue["BUILDQUEUE"] = engine::Json::Array();
    engine::Json row = engine::Json::Object();
    row["KEY"] = key;
    row["UPGRADE_KEY"] = engine::Json::Null();
    // A plain four-character key such as "r1_0" leaves UPGRADE_KEY null; a longer key marks an
    // upgrade and is stored whole in both fields.
    if (key.size() > 4) row["UPGRADE_KEY"] = key;
    row["BUILDPOWER"] = buildPower;
    row["TIME"] = time;
    row["ORIGINTIME"] = time;
    row["LOCATION_X"] = 0.0f;
    row["LOCATION_Y"] = 0.0f;
    row["FINISH"] = false;
    gm->buildQueue["BUILDQUEUE"].Add(row);
    // The same amount is stored in the row as BUILDPOWER, and BuildController::RemoveBuilding
    // gives back what the row says. The two must stay equal or the used build power drifts.
    if (BuildController* build = BuildController::instance) build->AddUsedBuildPower(buildPower);

    // A caller that passes only the model gets the tile from the model's parent. The tile matters
    // only for automatic upgrades.
    if (!tile && model) tile = model->Parent();
    if (isAutomatic && tile) {
        if (auto* building = tile->GetComponent<BuildingTileScript>()) building->SetThisTileUpgrade(key);
    }
    return true;
}

// Held keys keep their place and the missing defaults follow in list order: "r1_0:r1_1" is
// followed by the other twelve. An empty text gives a result that begins with ":".
std::string ConstPageController::AddDefaultBuilding(const std::string& constructable) {
    const std::vector<std::string> held = SplitKeys(constructable);
    std::string result = constructable;
    for (const char* key : kDefaultBuildings) {
        if (std::find(held.begin(), held.end(), key) != held.end()) continue;
        result += ":";
        result += key;
    }
    return result;
}

void ConstPageController::AddDefaultBuilding() {
    if (GameManager* gm = GameManager::instance) {
        engine::Json record = gm->dataJSON["ID"];
        record["CONSTRUCTABLE"] = AddDefaultBuilding(record["CONSTRUCTABLE"].AsString());
    }
}
