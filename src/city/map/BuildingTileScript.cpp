// A building tile: influence over its square, road contact, hourly peace and experience, collapse,
// automatic upgrade and the daily peace loss under low safety.
#include "city/map/BuildingTileScript.h"

#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "city/map/CityMapHooks.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/MapTypes.h"
#include "city/map/RoadTileScript.h"
#include "core/state/BuildingCounts.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"

// Gives a building its effect on the tiles around it and its own change over time. InfluenceOf
// turns class, size and variation into values that AffectOtherTile adds to the neighbours or takes
// back. The satisfaction gathered this way drives ChangePeaceAndExpBySatis, which can lower peace
// until the building collapses or raise experience until an upgrade is requested. StartUpgrade
// withdraws the old influence, changes the key and starts construction. ReadKey caches class, size
// and variation, so methods using them depend on an earlier call to it.
BuildingInfluence InfluenceOf(char buildingClass, int size, int variation) {
    BuildingInfluence influence;
    const auto satis = [&](int r, int c, int i) {
        influence.rSatis = r;
        influence.cSatis = c;
        influence.iSatis = i;
        influence.hasSatis = true;
    };
    const auto bySize = [size](int one, int two, int three) { return size == 1 ? one : (size == 2 ? two : three); };
    // Both flags stay false for an unknown size, so AffectFactor changes nothing.
    if (size < 1 || size > 3) return influence;
    switch (buildingClass) {
        // At size 2 the usual 'r' gives +2, +10 and -2 to the r, c and i values; variation 2 gives
        // 0, +10 and +5.
        case 'r':
            if (variation == 2) satis(0, bySize(5, 10, 20), bySize(2, 5, 10));
            else satis(bySize(1, 2, 5), bySize(5, 10, 20), -bySize(1, 2, 5));
            break;
        case 'c': satis(bySize(5, 10, 20), -bySize(1, 2, 5), bySize(1, 2, 5)); break;
        case 'i': satis(-bySize(5, 10, 20), -bySize(1, 2, 5), bySize(5, 10, 20)); break;
        case 'q': satis(bySize(10, 20, 50), 0, 0); break;
        case 'b':
            // Classes b, h and g have no size 3 effect: the flag stays false and the 0 in the
            // third place is not used.
            if (size <= 2) satis(0, bySize(20, 50, 0), 0);
            break;
        case 'h':
            if (size <= 2) satis(0, 0, bySize(20, 50, 0));
            break;
        case 'g':
            if (size <= 2) {
                influence.peace = bySize(10, 30, 0);
                influence.hasPeace = true;
            }
            break;
        default: break;
    }
    return influence;
}

// Any size but 2 and 3, including the 0 of an unreadable digit, gets 300, so the limit is never
// zero.
int ExpUpperLimitOfSize(int buildingSize) {
    switch (buildingSize) {
        case 2: return 600;
        case 3: return 1000;
        default: return 300;
    }
}

// The bounds belong to the upper step: -25 gives -1, 0 gives +1 and 25 gives +2.
int ExpChangeForSatisfaction(int s) {
    if (s < -25) return -2;
    if (s < 0) return -1;
    if (s < 25) return 1;
    return 2;
}

namespace {

// A key that is too short or has no digit at this place gives 0, which InfluenceOf treats as no
// influence when it is the size.
int DigitAt(const std::string& key, size_t index) {
    return index < key.size() && key[index] >= '0' && key[index] <= '9' ? key[index] - '0' : 0;
}

bool TutorialRuns() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }

}  // namespace

// Looks the component up on first use and keeps it. While none is found, each call tries again.
GeneralTileScript* BuildingTileScript::Gts() {
    if (!gts) gts = gameObject->GetComponent<GeneralTileScript>();
    return gts.Get();
}

// Splits the tile's key by position: "r2_1:90" gives class r, size 2 and variation 1. Without a
// tile script the values of the last successful read stay in force.
void BuildingTileScript::ReadKey() {
    GeneralTileScript* tile = Gts();
    if (!tile) {
        engine::Log::Errorf("{} 에 GeneralTileScript가 없어 이전 key {} 로 계속합니다", Name(), a_tileType);
        return;
    }
    a_tileType = tile->tileType;
    buildingType = a_tileType.substr(0, 1);
    buildingSize = DigitAt(a_tileType, 1);
    buildingVariation = DigitAt(a_tileType, 3);
}

void BuildingTileScript::Start() {
    ReadKey();
    localMapLoader = LocalMapLoader::Instance();
    if (GeneralTileScript* tile = Gts(); tile && CityTileLists::Instance())
        CityTileLists::Instance()->AddBuildingTileObjList(tile->posX, tile->posY);
    StartRoutine(LateStart());
}

engine::Routine BuildingTileScript::LateStart() {
    co_await engine::Wait(0.1);
    auto* site = gameObject->GetComponent<ConstructionTileScript>();
    // A building under construction does not open the ground beside it yet, but its invasion
    // routine starts all the same.
    if (!site || !site->nowConst) AddRemoveConstructableTile(false);
    StartRoutine(CheckInvadedRoutine());
}

void BuildingTileScript::AffectOtherTile(bool isRemove) {
    // The sign for the whole pass: the Affect methods multiply by it, so a removal with an
    // unchanged key takes off exactly the satisfaction that was added.
    affectAffi = isRemove ? -1 : 1;
    ReadKey();
    GeneralTileScript* self = Gts();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!self || !loader) return;
    const int reach = a_tileType.substr(0, 4) == "g2_0" ? kPoliceInfluenceReach : kInfluenceReach;
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
            const int x = self->posX + dx;
            const int y = self->posY + dy;
            if (x < 0 || x >= loader->maxMapX || y < 0 || y >= loader->maxMapY) continue;
            // A building does not influence itself.
            if (dx == 0 && dy == 0) continue;
            engine::GameObject* tile = loader->TileObject(x, y);
            auto* receiver = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            if (receiver) AffectFactor(*receiver);
        }
    }
}

void BuildingTileScript::AffectFactor(GeneralTileScript& tile) {
    const BuildingInfluence influence =
        InfluenceOf(buildingType.empty() ? '\0' : buildingType[0], buildingSize, buildingVariation);
    if (influence.hasSatis) {
        AffectSatisfaction(tile, 'r', influence.rSatis);
        AffectSatisfaction(tile, 'c', influence.cSatis);
        AffectSatisfaction(tile, 'i', influence.iSatis);
    }
    if (influence.hasPeace) AffectPeace(tile, influence.peace);
}

void BuildingTileScript::AffectSatisfaction(GeneralTileScript& tile, char valueType, int value) {
    const int change = value * affectAffi;
    switch (valueType) {
        case 'r': tile.rSatis += change; break;
        case 'c': tile.cSatis += change; break;
        case 'i': tile.iSatis += change; break;
        default: break;
    }
}

// Records the change that really took effect: if 30 is added but only 12 fits below kMaxPeace,
// peaceFromInfluence grows by 12. The tile's minimum is clamped on its own, from 0 to 100.
void BuildingTileScript::AffectPeace(GeneralTileScript& tile, int value) {
    const int before = tile.buildingPeace;
    tile.buildingPeace = std::clamp(before + value * affectAffi, kMinPeace, kMaxPeace);
    tile.peaceFromInfluence += tile.buildingPeace - before;
    tile.minBuildingPeace = std::clamp(tile.minBuildingPeace + value * affectAffi, 0, 100);
}

// Works in two passes. The first reads all four sides to learn whether a road touches the
// building, and the second opens or closes the empty ground; in a single pass, ground seen before
// the road would be missed.
void BuildingTileScript::AddRemoveConstructableTile(bool isRemove) {
    GeneralTileScript* self = Gts();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!self || !loader) return;
    isNearRoad = false;
    nearRoadCount = 0;
    std::array<engine::GameObject*, 4> neighbours{};
    for (size_t i = 0; i < 4; ++i) {
        const int x = self->posX + kNeighbourSteps[i].x;
        const int y = self->posY + kNeighbourSteps[i].y;
        // A side beyond the map has no tile, so its index is kept as the pass direction of that
        // axis.
        if (x < 0 || x >= loader->maxMapX) {
            passDirectionX = static_cast<int>(i);
            continue;
        }
        if (y < 0 || y >= loader->maxMapY) {
            passDirectionY = static_cast<int>(i);
            continue;
        }
        neighbours[i] = loader->TileObject(x, y);
        auto* near = neighbours[i] ? neighbours[i]->GetComponent<GeneralTileScript>() : nullptr;
        if (!near) continue;
        nearTileType[i] = near->tileType;
        if (!near->tileType.empty() && near->tileType[0] == 'w') {
            isNearRoad = true;
            ++nearRoadCount;
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        engine::GameObject* neighbour = neighbours[i];
        auto* near = neighbour ? neighbour->GetComponent<GeneralTileScript>() : nullptr;
        // Without a road beside the building no ground is opened or closed, whatever isRemove
        // says.
        if (!near || near->tileType.empty() || near->tileType[0] != 'e' || !isNearRoad) continue;
        auto* empty = neighbour->GetComponent<EmptyTileScript>();
        if (!empty) {
            engine::Log::Errorf("빈 땅 {} 에 EmptyTileScript가 없습니다", neighbour->name);
            engine::Log::Errorf("{}", Name());
            continue;
        }
        if (isRemove) empty->RemoveConstructableTile();
        else empty->AddConstructableTile(-glm::vec2(kNeighbourSteps[i]));
    }
}

// Makes each neighbour look at its surroundings again, through the method that fits its class.
// Tiles of class 'W' are left out, and a building neighbour rescans its own four sides.
void BuildingTileScript::RefindContructableTileAtNearTile() {
    GeneralTileScript* self = Gts();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!self || !loader) return;
    const TileCell here{self->posX, self->posY};
    for (const glm::ivec2 step : kNeighbourSteps) {
        engine::GameObject* neighbour = loader->TileObject(here.x + step.x, here.y + step.y);
        auto* near = neighbour ? neighbour->GetComponent<GeneralTileScript>() : nullptr;
        if (!near || near->tileType.empty()) continue;
        const char kind = near->tileType[0];
        if (kind == 'e') {
            if (auto* empty = neighbour->GetComponent<EmptyTileScript>()) empty->CheckNearTile(false, here);
        } else if (kind == 'w') {
            if (auto* road = neighbour->GetComponent<RoadTileScript>()) road->CheckNearConstruct(here, false);
        } else if (kind != 'W') {
            if (auto* building = neighbour->GetComponent<BuildingTileScript>())
                building->AddRemoveConstructableTile(false);
        }
    }
}

void BuildingTileScript::ChangePeaceAndExpBySatis() {
    GeneralTileScript* self = Gts();
    if (!self) return;
    ReadKey();
    int s = 0;
    if (buildingType == "r") s = self->rSatis;
    else if (buildingType == "c") s = self->cSatis;
    else if (buildingType == "i") s = self->iSatis;
    else {
        // Other classes have no satisfaction of their own. With 0 they lose peace only through an
        // invasion, and they gain no experience.
        ChangePeace(0);
        return;
    }
    // Peace goes first because it can tear the building down, and a collapsed one must not earn
    // experience.
    ChangePeace(s);
    if (gameObject->IsDestroying() || !gameObject->GetComponent<BuildingTileScript>()) return;  // collapsed
    ChangeExp(ExpChangeForSatisfaction(s));
}

// Lowers peace and never raises it: good satisfaction merely avoids the loss. An invaded building
// at satisfaction -30 loses 3 + 2 = 5 outside the tutorial, and one at -25 loses 3 + 1 = 4.
void BuildingTileScript::ChangePeace(int satis) {
    GeneralTileScript* self = Gts();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!self) return;
    int p = self->buildingPeace;
    // Losses stop once peace is more than 50 below the tile's minimum: with a minimum of 70, a
    // building at 19 loses nothing more here.
    if (p >= self->minBuildingPeace - 50) {
        if (nowInvasion && !TutorialRuns()) p -= 3;
        if (satis >= -25 && satis <= -1) p -= 1;
        if (satis < -25) p -= 2;
        self->buildingPeace = p;
    }
    if (loader)
        if (nlohmann::ordered_json* record = loader->RecordAt(self->posX, self->posY))
            (*record)["peace"] = self->SavedPeace();
    if (p <= kMinPeace) {
        // Read before the teardown, since only an invaded building has a record to remove.
        const bool wasInvaded = nowInvasion;
        self->DestroyThisBuilding();
        if (wasInvaded) RemoveInvasion();
        if (NewsQueue* news = NewsQueue::Instance()) {
            // Several buildings may collapse close together; the message is added only if the list
            // does not hold it already.
            if (std::find(news->messageList.begin(), news->messageList.end(), kCollapseNews) == news->messageList.end())
                news->messageList.emplace_back(kCollapseNews);
        }
    }
}

// Goes by the class and size from the last ReadKey. Experience does not fall below 0, and classes
// other than r, c and i have none.
void BuildingTileScript::ChangeExp(int change) {
    if (buildingType != "r" && buildingType != "c" && buildingType != "i") return;
    GeneralTileScript* self = Gts();
    if (!self) return;
    int e = std::max(self->exp + change, 0);
    bool upgraded = false;
    if (e >= ExpUpperLimit()) {
        if (buildingSize == 1 || buildingSize == 2) {
            auto* site = gameObject->GetComponent<ConstructionTileScript>();
            // Decided before the request, because the upgrade may start construction and the same
            // test would then say no. During construction the experience is kept and not reset.
            upgraded = !(site && site->nowConst);
            AutoUpgradeThisBuilding();
        } else if (buildingSize == 3) {
            e = 1000;
        }
    }
    if (upgraded) e = 0;
    self->exp = e;
    if (LocalMapLoader* loader = LocalMapLoader::Instance())
        if (nlohmann::ordered_json* record = loader->RecordAt(self->posX, self->posY)) (*record)["exp"] = e;
}

// 150 of 300 gives 50, and experience above the limit still shows 100. This const method does not
// look the tile script up, so it returns 0 until Gts() has stored it.
int BuildingTileScript::CalcExpRatio() const {
    const GeneralTileScript* self = gts.Get();
    if (!self) return 0;
    const float ratio = static_cast<float>(self->exp) / static_cast<float>(ExpUpperLimit()) * 100.0f;
    return std::clamp(RoundHalfEven(ratio), 0, 100);
}

// Only requests the next size: class r, size 1, variation 2 asks for "r2_2" with a time of 1200.
// The work is left to the hook, and without one nothing is built.
void BuildingTileScript::AutoUpgradeThisBuilding() {
    auto* site = gameObject->GetComponent<ConstructionTileScript>();
    if (site && site->nowConst) return;
    const std::string key = buildingType + std::to_string(buildingSize + 1) + "_" + std::to_string(buildingVariation);
    int time = 60;
    if (buildingSize == 1) time = 1200;
    else if (buildingSize == 2) time = 2400;
    else engine::Log::Error("자동 증축 건설 사이즈 설정 오류!");
    GeneralTileScript* self = Gts();
    if (CityMapHooks::automaticUpgrade)
        CityMapHooks::automaticUpgrade(key, time, self ? self->Model() : nullptr, gameObject);
}

void BuildingTileScript::SetThisTileUpgrade(const std::string& toBuildType) { StartUpgrade(toBuildType); }

void BuildingTileScript::StartUpgrade(const std::string& toBuildType) {
    GeneralTileScript* self = Gts();
    if (!self) return;
    if (CityBuildingCounts* counts = CityBuildingCounts::current) {
        WaitBuildScriptDic& districts = counts->DistrictCounts();
        // The new type has one upgrade fewer waiting and the old type one building fewer.
        // a_tileType still holds the old key here, and both counts stop at 0.
        if (WaitBuildScript* upgrade = districts.Find(toBuildType))
            upgrade->buildingCountUpgrade = std::max(upgrade->buildingCountUpgrade - 1, 0);
        if (WaitBuildScript* old = districts.Find(a_tileType.substr(0, 4)))
            old->buildingCount = std::max(old->buildingCount - 1, 0);
    }
    // Must come before the key changes: AffectOtherTile reads the key again, so later it would
    // withdraw the influence of the new size, not the old one.
    AffectOtherTile(true);
    SaveLocationToJSONAndLoadKey();
    // The key carries the rotation after a colon: "r2_1" at 90 becomes "r2_1:90". ReadKey takes
    // its values from the part before it.
    self->tileType = toBuildType + ":" + std::to_string(self->m_rotateAngle);
    self->UpdateThisObject();
    self->SaveTileChange();
    auto* site = gameObject->GetComponent<ConstructionTileScript>();
    if (!site) site = gameObject->AddComponent<ConstructionTileScript>();
    site->StartConstruction();
    self->ResetExp();
}

// Writes this tile's position into the newest queue entry and returns that entry's key, so the
// entry for this building must be the last one added. An empty queue gives an empty key.
std::string BuildingTileScript::SaveLocationToJSONAndLoadKey() {
    GameManager* gm = GameManager::Instance();
    GeneralTileScript* self = Gts();
    if (!gm || !self) return {};
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    if (!queue.IsArray() || queue.Count() == 0) return {};
    engine::Json last = queue[queue.Count() - 1];
    last["LOCATION_X"] = self->myPosition.x;
    last["LOCATION_Y"] = self->myPosition.y;
    return last["KEY"].AsString();
}

// Takes peace for each day passed by how far supply covers demand. Supply 40 against demand 100
// over 3 days costs 3, and supply 20 costs 6; no demand at all counts as fully covered.
void BuildingTileScript::ChangePeaceBySafety(int pastDay) {
    GeneralTileScript* self = Gts();
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    if (!self || !gm) return;
    const float ratio = economy->safetyDemand == 0
                            ? 1.0f
                            : static_cast<float>(economy->safetySupply) / static_cast<float>(economy->safetyDemand);
    int p = self->buildingPeace;
    if (ratio < 0.25f) p -= 2 * pastDay;
    else if (ratio < 0.5f) p -= pastDay;
    // Stops one above the minimum, so low safety alone does not bring a building to the collapse
    // value.
    p = std::max(p, kMinPeace + 1);
    self->buildingPeace = p;
    if (LocalMapLoader* loader = LocalMapLoader::Instance())
        if (nlohmann::ordered_json* record = loader->RecordAt(self->posX, self->posY))
            (*record)["peace"] = self->SavedPeace();
}
