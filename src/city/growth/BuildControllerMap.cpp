// The construction singleton's side of the city map: constructable lists, building positions, the
// load-time count, build power held by the queue, the unlock offers, and the object that keeps it.
#include "city/growth/BuildController.h"

#include "core/state/GameStateHolders.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "city/economy/CityEconomy.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"

namespace {

// Rebuilds the construction controller's working figures from the loaded map, the saved queue and
// the saved unlock string. Counting runs in two passes: queue rows first mark their sites as
// running, then the tiles are counted without those sites. Unlock offers start from the fixed list
// below, lose what is already unlocked and gain the next step of each unlocked key, after which
// they are split by zone letter. The host at the end owns the controller and loads the catalogue
// before it asks for the offers.
constexpr const char* kStartingSpecialOffers[] = {"p2_0", "s2_0", "q1_0", "b1_0", "h1_0",
                                                  "g1_0", "f1_0", "t1_0", "d1_0"};

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Removes every occurrence of the key; a key that is not in the list changes nothing.
void Erase(std::vector<std::string>& list, const std::string& key) { std::erase(list, key); }

}  // namespace

// Naming a key in the loop is enough to create its empty entry, so after a reset all nine lists
// can be looked up even though no tile has been added.
void BuildController::ResetConstructableTile() {
    constructableTile.clear();
    for (const char* name : {"e", "ew", "ewSt", "r1", "r2", "c1", "c2", "i1", "i2"}) constructableTile[name];
}

// A position is kept once, however often it is added. Whole tile coordinates convert to float the
// same way here and in the removal, so exact comparison finds them again.
void BuildController::AddBuildingTileObjList(int x, int y) {
    const glm::vec2 position(static_cast<float>(x), static_cast<float>(y));
    if (std::find(buildingTileVectorList.begin(), buildingTileVectorList.end(), position) ==
        buildingTileVectorList.end())
        buildingTileVectorList.push_back(position);
}

void BuildController::RemoveBuildingTileObjList(int x, int y) {
    std::erase(buildingTileVectorList, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
}

// Takes one construction off the key's running count; a key without a counter is ignored.
void BuildController::BeforeBuildChangeCount(const std::string& key) {
    if (WaitBuildScript* counter = WaitBuildScriptByKey(key)) counter->buildingCountConst -= 1;
}

// Recounts finished buildings from zero, so it can run again without doubling. The queue pass has
// to come before the tile pass, because nowConst is what keeps an unfinished site out of the
// count. Without a loader the counters stay at zero; without a game manager the tiles are counted
// with whatever marks they already carry.
void BuildController::CountAllBuilidngType() {
    for (auto& [key, counter] : districtInfoDic.Entries()) counter.buildingCount = 0;
    LocalMapLoader* loader = LocalMapLoader::instance;
    GameManager* gm = GameManager::instance;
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
                // The row is only reported here and stays in the queue.
                engine::Log::Errorf("{}_{} 에서 {} 에 해당하는 건물의 건설을 재개할 수 없음", x, y, key);
            }
        }
    }
    loader->ForEachTile([&](engine::GameObject* tile) {
        auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        if (!gts) return;
        // Counters are keyed by the first four characters, so a longer type such as "r2_1" plus a
        // suffix counts under "r2_1"; shorter types are looked up whole.
        const std::string key = gts->tileType.size() > 3 ? gts->tileType.substr(0, 4) : gts->tileType;
        WaitBuildScript* counter = districtInfoDic.Find(key);
        auto* site = tile->GetComponent<ConstructionTileScript>();
        if (counter && !(site && site->nowConst)) counter->buildingCount += 1;
    });
}

// Sums the rows afresh instead of adjusting the old figure: rows holding 3 and 5 give 8, and an
// empty queue or no game manager gives 0.
void BuildController::CalcUsedBuildPowerBuildQueue() {
    usedBuildPower = 0;
    if (GameManager* gm = GameManager::instance) {
        const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
        for (size_t i = 0; i < queue.Count(); ++i) usedBuildPower += queue[i]["BUILDPOWER"].AsInt();
    }
}

void BuildController::AddUsedBuildPower(int value) {
    const int total = GameManager::instance ? CityEconomy::instance->buildPower : 0;
    // With a total of 10 and 8 in use, adding 5 stops at 10. Raising a negative total to 0 keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    usedBuildPower = std::clamp(usedBuildPower + value, 0, std::max(total, 0));
}

void BuildController::RemoveUsedBuildPower(int value) {
    const int total = GameManager::instance ? CityEconomy::instance->buildPower : 0;
    // With 3 in use, giving back 5 ends at 0. The upper bound also pulls the figure down when the
    // city's total has dropped below what was in use.
    usedBuildPower = std::clamp(usedBuildPower - value, 0, std::max(total, 0));
}

// --- Unlock offers ---

void BuildController::SetDefaultUnlockableSpecialBuilding() {
    unlockableSpecialBuildingList.assign(std::begin(kStartingSpecialOffers), std::end(kStartingSpecialOffers));
}

// Takes the unlocked keys from the save as one colon-separated string. Without a game manager the
// string is empty, which leaves just the starting special offers.
void BuildController::SetUnlockableBuilding() {
    std::string constructable;
    if (GameManager* gm = GameManager::instance) constructable = gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString();
    SetUnlockableBuilding(constructable);
}

// Derives the offers from keys shaped as letter, size digit, separator, variation digit. For
// "r1_0" alone it offers "r2_0", the next size, and "r1_1", the next variation. All keys are split
// before the loop so that an offer can be checked against keys that come later in the string.
void BuildController::SetUnlockableBuilding(const std::string& constructable) {
    std::vector<std::string> unlocked;
    std::stringstream stream(constructable);
    for (std::string key; std::getline(stream, key, ':');) unlocked.push_back(key);
    unlockableBuildingList.clear();
    SetDefaultUnlockableSpecialBuilding();

    for (const std::string& key : unlocked) {
        // Two colons in a row give an empty piece, which must go before its characters are read.
        if (key.empty()) continue;
        Erase(unlockableBuildingList, key);
        // Takes a starting offer off the list once the player owns it.
        Erase(unlockableSpecialBuildingList, key);
        // The variation is read at index 3, so shorter keys can't be parsed; they have still been
        // struck from both lists above.
        if (key.size() < 4) continue;
        const char letter = key[0];
        const int size = key[1] - '0';
        const int variation = key[3] - '0';
        // A character that is no digit lands outside 0 to 9 after the subtraction, for example 'x'
        // gives 72, and the key then offers nothing.
        if (size < 0 || size > 9 || variation < 0 || variation > 9) continue;
        const std::string cls(1, letter);
        const auto offer = [&](const std::string& next) {
            if (!Contains(unlocked, next) && !Contains(unlockableBuildingList, next))
                unlockableBuildingList.push_back(next);
        };
        if (letter == 'r' || letter == 'c' || letter == 'i') {
            // Size grows up to 3 within the same variation: "c2_1" offers "c3_1", while "c3_1"
            // offers no larger one.
            if (size < 3) offer(cls + std::to_string(size + 1) + "_" + std::to_string(variation));
            // A new variation starts at size 1 whatever the size of the unlocked key: "i2_3"
            // offers "i1_4", and variation 4 opens no further one.
            if (variation <= 3) offer(cls + "1_" + std::to_string(variation + 1));
        } else if (IsSpecialBuilding(cls)) {
            // Special buildings grow by size alone, with variation 0: "p2_0" leads to "p3_0",
            // provided that the building list has that key.
            const std::string next = cls + std::to_string(size + 1) + "_0";
            if (CheckKeyExistInBuilidngList(next) && !Contains(unlockableSpecialBuildingList, next))
                unlockableSpecialBuildingList.push_back(next);
        }
    }

    unlockableResiBuildingList.clear();
    unlockableCommBuildingList.clear();
    unlockableInduBuildingList.clear();
    // Each key here was built by the offer step from a letter r, c or i, so it isn't empty and
    // key[0] can be read. The order of the offers carries over.
    for (const std::string& key : unlockableBuildingList) {
        if (key[0] == 'r') unlockableResiBuildingList.push_back(key);
        else if (key[0] == 'c') unlockableCommBuildingList.push_back(key);
        else if (key[0] == 'i') unlockableInduBuildingList.push_back(key);
    }
}

// --- BuildControllerHost ---

void BuildControllerHost::Awake() {
    engine::DontDestroyOnLoad(gameObject);
    // A host that finds a controller already in place creates none, so its owned pointer stays
    // empty.
    if (BuildController::instance) return;
    HoldGameState(gameObject);
    owned = std::make_unique<BuildController>();
    // The catalogue comes first because the special offers ask whether the next size exists in the
    // building list.
    owned->LoadCatalogue();
    owned->SetUnlockableBuilding();
}

// Ends the controller with its host; for a host that never made one this does nothing.
void BuildControllerHost::OnDestroy() { owned.reset(); }
