// Battle locations on the map: the rule for one road, the chosen location written into the battle
// state, the tint of the battle area, the random road of a boss battle and the change after a battle.
#include <algorithm>

#include "city/economy/CityEconomy.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/state/ModelTint.h"
#include "city/map/RoadTileScript.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameManager.h"
#include "core/tables/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace {

// Peace a battle adds to (won) or takes from (lost) every building of its area, and the experience it gives.
constexpr int kBattlePeaceChange = 10;
// Passed on for a won and a lost battle alike; only the peace change takes a sign.
constexpr int kBattleExp = 20;
// The random road of a boss battle lies three cells in from each edge of the full grid.
constexpr int kRandomRoadMinColumn = 3, kRandomRoadMaxColumn = 46;
constexpr int kRandomRoadMinRow = 3, kRandomRoadMaxRow = 26;
// Draws before the random road is taken from a list of every finished road instead.
constexpr int kRandomRoadDraws = 2000;

// Only a lower-case 'w' passes, so 'W' tiles are turned down. A null script or an empty key counts
// as no road, which lets callers pass a failed lookup straight in.
bool IsFinishedRoad(const GeneralTileScript* gts) { return gts && !gts->tileType.empty() && gts->tileType[0] == 'w'; }

}  // namespace

// --- One road ---

engine::GameObject* RoadTileScript::BattleGlowPart() const {
    // Glow, collider and layer go on this inner part, the first child of the model, and not on the
    // tile object itself.
    engine::GameObject* model = gameObject->Child(0);
    return model ? model->Child(0) : nullptr;
}

// Sums the peace of the counting tiles, then accepts the road if one of their buildings is invaded
// or the rounded mean is at most 44. Peaces 40, 45 and 48 total 133, a mean of 44.33 that rounds
// to 44 and qualifies; 40, 45 and 49 round to 45 and need an invasion.
bool RoadTileScript::CalculateSingleRoadPeace() {
    // The results are fields that outlive the call, so they are cleared before the early returns;
    // otherwise a second evaluation would add to the first total.
    canBattleLocation = false;
    peaceTotal = 0;
    peaceAvg = 0;
    int buildings = 0;
    int invaded = 0;
    GetTileData();
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    GeneralTileScript* self = generalTileScript.Get();
    if (!loader || !self) return false;
    const BattleArea area = BattleAreaAround(posX, posY, loader->maxMapX, loader->maxMapY);
    for (int x = area.minX; x <= area.maxX; ++x) {
        for (int y = area.minY; y <= area.maxY; ++y) {
            engine::GameObject* tile = loader->TileObject(x, y);
            const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            if (!gts || !IsBattleAreaBuilding(gts->tileType)) continue;
            peaceTotal += gts->buildingPeace;
            canBattleLocation = true;
            ++buildings;
            // Peace counts by tile class, invasion by component: a tile without a building script
            // still enters the mean but cannot raise the invaded count.
            const auto* building = tile->GetComponent<BuildingTileScript>();
            if (building && building->nowInvasion) ++invaded;
        }
    }
    peaceAvg = PeaceAverage(peaceTotal, buildings);
    const std::string key = self->tileType.substr(0, 5);
    // Only the first five characters are compared, so an angle suffix such as ":90" makes no
    // difference. The mean is already stored by now, even for a road refused here.
    if (key == "w0000" || key == "W0000") return false;
    // An invasion overrides the mean. Without one, canBattleLocation keeps out an area with no
    // buildings, whose mean of 0 would pass the limit.
    if (invaded == 0 && !(canBattleLocation && peaceAvg <= kBattlePeaceLimit)) return false;
    engine::GameObject* part = BattleGlowPart();
    // The road still qualifies when its model has no part to light; it just gets no glow and no
    // collider.
    if (!part) return true;
    ModelTint::ChangeMaterialGlow(part, peaceAvg, true);
    auto* box = part->GetComponent<engine::BoxCollider>();
    // The box is made once and reused by later evaluations. Its centre lies at half its height, so
    // it stands on the part's origin plane.
    if (!box) {
        box = part->AddComponent<engine::BoxCollider>();
        box->size = {kModelCell, 0.4f, kModelCell};
        box->center = {0.0f, 0.2f, 0.0f};
    }
    part->SetLayer(kBuildingLayer);
    box->SetEnabled(true);
    return true;
}

// Applies one battle result to the area's buildings. Unlike the evaluation, it skips tiles without
// a building script, as the experience has nowhere to go there.
void RoadTileScript::ChangePeaceAndExp(bool isWin) {
    GetTileData();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    GameManager* gm = GameManager::Instance();
    if (!loader) return;
    const int d = isWin ? kBattlePeaceChange : -kBattlePeaceChange;
    const BattleArea area = BattleAreaAround(posX, posY, loader->maxMapX, loader->maxMapY);
    for (int x = area.minX; x <= area.maxX; ++x) {
        for (int y = area.minY; y <= area.maxY; ++y) {
            engine::GameObject* tile = loader->TileObject(x, y);
            auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
            if (!gts || !building || !IsBattleAreaBuilding(gts->tileType)) continue;
            // Worked out before ChangeExp, which can ask for an automatic upgrade, so the new
            // peace rests on the value from before the battle's experience.
            const int p = std::clamp(gts->buildingPeace + d, kMinPeace, kMaxPeace);
            building->ChangeExp(kBattleExp);
            if (gm) CityEconomy::Instance()->AddPeaceSupply(d);
            gts->buildingPeace = p;
            if (nlohmann::ordered_json* record = loader->RecordAt(x, y)) (*record)["peace"] = gts->SavedPeace();
            if (p == kMinPeace) {
                // Copied before the teardown. Only an invaded building has a record to delete; for
                // another, RemoveInvasion would end in its error log.
                const bool wasInvaded = building->nowInvasion;
                gts->DestroyThisBuilding();
                if (wasInvaded) building->RemoveInvasion();
            }
        }
    }
}

// --- The loader's part ---

glm::vec3 LocalMapLoader::CellMiddleWorld(int x, int y) const {
    // Rows count downwards as negative cell y, so row 3 becomes cell y -3. Without a grid layout
    // the middle is built from the cell size, half a cell in from the corner on both axes.
    const glm::ivec3 cell(x, -y, 0);
    const glm::vec3 local = gridLayout ? gridLayout->CellToWorld(cell, {kCellHalf, -kCellHalf})
                                       : glm::vec3(x * kCellSize + kCellHalf, 0.0f, -y * kCellSize - kCellHalf);
    const engine::GameObject* parent = mapTiles.Get();
    return parent ? parent->transform.TransformPoint(local) : local;
}

void LocalMapLoader::SetBattleLocationSelect(engine::GameObject* tile) {
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts) {
        engine::Log::Error("전투 위치로 고른 타일에 GeneralTileScript가 없어 위치를 정하지 못했습니다");
        return;
    }
    SetBattleLocationAt(gts->posX, gts->posY);
}

// Stores the location twice: as a cell with its row negated, which SetColorBattleTile and
// AfterBattle turn back, and as a world point, which SetBattleLocationRandom reads to see whether
// a place is already chosen.
void LocalMapLoader::SetBattleLocationAt(int x, int y) {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    battle->battleLocationVector = glm::ivec3(x, -y, 0);
    battle->realBattleLocationVector = CellMiddleWorld(x, y);
    battle->CopyCityTiles();
    SetBattleLocationTiles(x, y);
}

void LocalMapLoader::SetBattleLocationTiles(int x, int y) {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    // Without this a second choice would add its tiles to those of the first.
    battle->battleLocationTiles.clear();
    const BattleArea area = BattleAreaAround(x, y, maxMapX, maxMapY);
    for (int column = area.minX; column <= area.maxX; ++column) {
        for (int row = area.minY; row <= area.maxY; ++row) {
            engine::GameObject* tile = TileObject(column, row);
            // Cell (12, 7) is listed as "12_7", the same form as a building's invasion key. Tiles
            // are picked by component here, not by class letter.
            if (tile && tile->GetComponent<BuildingTileScript>())
                battle->battleLocationTiles.push_back(std::to_string(column) + "_" + std::to_string(row));
        }
    }
}

void LocalMapLoader::SetColorBattleTile(int sideTileCount, bool isColor, const glm::vec4& colour) {
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    // The tiles on each side of the middle: 5 gives 2 and a 5 x 5 square, while an even 4 gives 1
    // and so a 3 x 3 square.
    const int h = (sideTileCount - 1) / 2;
    const int column = battle->battleLocationVector.x;
    const int row = -battle->battleLocationVector.y;
    for (int y = row - h; y <= row + h; ++y) {
        for (int x = column - h; x <= column + h; ++x) {
            if (x < 0 || y < 0 || x >= maxMapX || y >= maxMapY) continue;
            ModelTint::ChangeMaterialAllChild(TileObject(x, y), isColor, colour, true);
        }
    }
}

bool LocalMapLoader::SetBattleLocationRandom() {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return false;
    // A zero vector means no location yet. Any other value is kept, so calling this again does not
    // move the battle.
    if (battle->realBattleLocationVector != glm::vec3(0.0f)) return true;
    auto roadAt = [this](int x, int y) {
        engine::GameObject* tile = TileObject(x, y);
        return IsFinishedRoad(tile ? tile->GetComponent<GeneralTileScript>() : nullptr);
    };
    // Draws over the inner cells of the grid, as the game has always done; a small map or one with
    // few roads falls back to a pick among all its finished roads, so the search always ends.
    engine::Random& random = engine::Random::Game();
    for (int draw = 0; draw < kRandomRoadDraws; ++draw) {
        // Range leaves out its upper end, so the + 1 keeps the last column and row reachable; the
        // index draw further down relies on the same rule.
        const int x = random.Range(kRandomRoadMinColumn, kRandomRoadMaxColumn + 1);
        const int y = random.Range(kRandomRoadMinRow, kRandomRoadMaxRow + 1);
        if (!roadAt(x, y)) continue;
        SetBattleLocationAt(x, y);
        return true;
    }
    std::vector<TileCell> roads;
    // This scan covers the whole map, including the border cells that the draws leave out.
    for (int y = 0; y < maxMapY; ++y)
        for (int x = 0; x < maxMapX; ++x)
            if (roadAt(x, y)) roads.push_back({x, y});
    if (roads.empty()) {
        engine::Log::Error("도시에 완성된 도로가 없어 보스 전투 위치를 정하지 못했습니다");
        return false;
    }
    const TileCell pick = roads[static_cast<size_t>(random.Range(0, static_cast<int>(roads.size())))];
    SetBattleLocationAt(pick.x, pick.y);
    return true;
}

// Hands the battle's outcome to the road at the stored cell, so a location must have been set
// before. Without a road there, the buildings stay as they were.
void LocalMapLoader::AfterBattle() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    const GameManager* gm = GameManager::Instance();
    if (!battle || !gm) return;
    const int x = battle->battleLocationVector.x;
    const int y = -battle->battleLocationVector.y;
    engine::GameObject* tile = TileObject(x, y);
    auto* road = tile ? tile->GetComponent<RoadTileScript>() : nullptr;
    if (!road) {
        engine::Log::Warningf("전투 위치 ({}, {}) 에 도로가 없어 전투 뒤의 치안과 경험치 변화를 건너뜁니다", x, y);
        return;
    }
    // Escaping counts as a loss even with HPRATIO above 0: the area loses 10 peace, yet 20
    // experience is still passed on.
    const bool won = gm->dataJSON["ID"]["HPRATIO"].AsFloat() > 0.0f && !battle->isEscape;
    road->ChangePeaceAndExp(won);
}
