// The city scene's start-up: map build from the saved map, resumed constructions, influence, the
// open area, villain marks, a sub story's reward, and the local save when the scene closes.
#include "city/map/LocalMapLoader.h"

#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/CityMapHooks.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/RoadTileScript.h"
#include "city/map/TileModels.h"
#include "combat/state/MainBattleManager.h"
#include "core/events/EventManager.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/RetiredBuildingKeys.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Visual.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

// The n-th member of an object, or null.
OrderedJson* MemberAt(OrderedJson* node, int index) {
    // Members are found by position, not by key text: index 14 is the fifteenth member whatever it
    // is called. The order of members in the saved map is therefore its order of rows and columns.
    if (!node || !node->is_object() || index < 0) return nullptr;
    // The result points into the object's own storage, so adding or removing members can
    // invalidate it.
    auto& members = node->get_ref<OrderedJson::object_t&>();
    return static_cast<size_t>(index) < members.size() ? &(members.begin() + index)->second : nullptr;
}

std::string TextWithoutQuotes(const OrderedJson* record) {
    // A missing record, another shape or a tileType that is not text gives an empty key, which
    // MapBuild reports and builds as ground.
    if (!record || !record->is_object()) return {};
    const auto found = record->find("tileType");
    if (found == record->end() || !found->is_string()) return {};
    std::string text = found->get<std::string>();
    std::erase(text, '"');
    return text;
}

}  // namespace

glm::vec3 TileGridLayout::CellToWorld(glm::ivec3 cell, glm::vec2 shift) const {
    // The grid lies on the ground: its x runs along world x, its y (up the map) along world z.
    const glm::vec3 origin = gameObject->transform.Position();
    // With a cell size of 2 and a shift of (1, -1), cell (3, -2) lies 7 along x and -5 along z
    // from the grid's origin.
    return origin + glm::vec3(static_cast<float>(cell.x) * cellSize + shift.x, 0.0f,
                              static_cast<float>(cell.y) * cellSize + shift.y);
}

void LocalMapLoader::Awake() {
    SetInstance(this);
    VillainMark::RegisterTemplate();
    CityTileGrid::current = this;
    // The grid gets its full size before tiles are built, because SetTileObject checks the cell
    // against maxX and maxY but not against the vector's size.
    tileObject.assign(static_cast<size_t>(maxX * maxY), {});
}

void LocalMapLoader::OnDestroy() {
    // Each shared pointer is cleared only while it still names this loader, so one that has
    // already been taken over by another loader is left alone.
    if (CityEconomy::Instance() && CityEconomy::Instance()->cityTiles == this)
        CityEconomy::Instance()->cityTiles = nullptr;
    if (CityTileGrid::current == this) CityTileGrid::current = nullptr;
    ReleaseInstance(this);
}

void LocalMapLoader::OnDisable() {
    if (SaveDataController::Instance()) SaveDataController::Instance()->ServerSave(true);
}

void LocalMapLoader::Start() {
    engine::Time::timeScale = 1.0f;
    // The loading page that brought us here closes over the new city.
    if (LoadingPageScript::Instance()) LoadingPageScript::Instance()->EndLoading();
    GameManager* gm = GameManager::Instance();
    // Without the game state no tile is built and LateStep is never started.
    if (!gm) {
        engine::Log::Error("GameManager가 없어 도시 지도를 만들 수 없습니다");
        return;
    }
    NewsQueue::Instance()->canShowMessage = true;
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->realBattleLocationVector = glm::vec3(0.0f);

    const bool tutorial = MainManager::Instance() && MainManager::Instance()->isTutorial;
    // The loader works on the game's own map tree (a handle, not a copy), so the saves carry every change.
    mapDataJSON.Rebind(gm->mapDataJSON);
    if (tutorial) {
        if (auto* tutorialObject = tutorialObj.Get()) tutorialObject->SetActive(true);
        // The starting map is used only when the mark exists and is empty. With no mark, or one
        // that holds text, the tutorial runs on the saved map.
        if (PlayerMarks::Has("clearTutorial") && PlayerMarks::GetString("clearTutorial").empty())
            mapDataJSON.Rebind(FirstStart());
    } else {
        gm->blockCityScroll = false;
    }

    MapBuild();
    // The hook runs when all tiles stand but before LateStep, so the open area and the villain
    // marks are not yet set up.
    if (CityMapHooks::mapBuilt) CityMapHooks::mapBuilt();
    StartRoutine(LateStep());
}

engine::Json LocalMapLoader::FirstStart() {
    const CsvTable rows = SaveDataController::LoadCsvData("LocalMapCSV/initMap");
    engine::Json map = SaveDataController::MapCSVTOJSON(rows)["map"].Clone();
    // If the table gives no map, the saved one is returned untouched and MapBuild goes on with
    // that.
    if (!map.IsObject()) {
        engine::Log::Error("첫 지도 LocalMapCSV/initMap 에서 지도를 만들 수 없어 저장된 지도로 시작합니다");
        return GameManager::Instance()->mapDataJSON;
    }
    // The outer key is the row and the inner one the column, so this is the tile at x 23, y 14.
    // The values must be in place before MapBuild, where the buildings read their peace from the
    // record.
    map["14"]["23"]["peace"] = 50;
    map["14"]["24"]["peace"] = 50;
    map["16"]["23"]["peace"] = 50;
    map["16"]["24"]["peace"] = 50;
    map["14"]["27"]["peace"] = -40;
    map["16"]["27"]["peace"] = -40;
    // The game state takes over the new map as well, so the loader's handle and the game's saves
    // refer to the same tree.
    GameManager::Instance()->mapDataJSON = map;
    return GameManager::Instance()->mapDataJSON;
}

nlohmann::ordered_json* LocalMapLoader::RecordAt(int x, int y) const {
    if (x < 0 || y < 0) return nullptr;
    // Copying the handle lets this const method hand out a writable record of the live map; the
    // tree itself is not copied.
    engine::Json map = mapDataJSON;
    if (!map.IsObject()) return nullptr;
    // The row is taken first and then the column, both by position: RecordAt(23, 14) reads the
    // 24th member of the 15th row.
    OrderedJson* record = MemberAt(MemberAt(&map.Raw(), y), x);
    return record && record->is_object() ? record : nullptr;
}

engine::GameObject* LocalMapLoader::TileObject(int x, int y) const {
    // The column needs its own check: x equal to maxX would otherwise land on the first cell of
    // the next row.
    if (x < 0 || y < 0 || x >= maxX || y >= maxY) return nullptr;
    // Cells are stored row by row: with a maxX of 30, column 2 of row 1 is entry 32.
    return tileObject[static_cast<size_t>(y * maxX + x)].Get();
}

void LocalMapLoader::SetTileObject(int x, int y, engine::GameObject* tile) {
    if (x < 0 || y < 0 || x >= maxX || y >= maxY) return;
    // Stores only a reference, so a cell's later entry simply replaces the earlier one.
    tileObject[static_cast<size_t>(y * maxX + x)] = tile;
}

// Takes the row first, unlike the x-then-y order of TileObject and CellAt. A cell without a tile
// gives the default info.
CityTileInfo LocalMapLoader::TileAt(int row, int column) const {
    CityTileInfo info;
    engine::GameObject* tile = TileObject(column, row);
    auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts) return info;
    info.tileType = gts->tileType;
    info.rSatis = gts->rSatis;
    info.cSatis = gts->cSatis;
    info.iSatis = gts->iSatis;
    info.peace = gts->buildingPeace;
    return info;
}

// Reads the live tile and not the saved record, so a change shows here before SaveTileChange has
// written it.
std::optional<CityTileCell> LocalMapLoader::CellAt(int x, int y) const {
    engine::GameObject* tile = TileObject(x, y);
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts) return std::nullopt;
    return CityTileCell{gts->tileType, gts->m_tileClass, gts->m_tileClassDetail, gts->m_tileClassVariation,
                        gts->m_rotateAngle};
}

std::optional<glm::ivec2> LocalMapLoader::CellOf(const engine::GameObject* tile) const {
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts) return std::nullopt;
    // posX and posY are filled by UpdateThisObject, so the cell is right only after that has run
    // for the tile.
    return glm::ivec2(gts->posX, gts->posY);
}

void LocalMapLoader::MapBuild() {
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    // The lists are emptied before any tile is created, so no entry from an earlier build stays in
    // them.
    if (CityTileLists* lists = CityTileLists::Instance()) lists->ResetConstructableTile();
    const BuildingCatalogue* build = BuildingCatalogue::Instance();
    tileObject.assign(static_cast<size_t>(maxX * maxY), {});

    engine::Json map = mapDataJSON;
    OrderedJson* rows = map.IsObject() ? &map.Raw() : nullptr;
    const int savedRows = rows ? static_cast<int>(rows->size()) : 0;
    OrderedJson* firstRow = MemberAt(rows, 0);
    // The first row decides the width for the whole map: longer rows are cut to it, and cells
    // missing from shorter ones become ground.
    const int savedColumns = firstRow && firstRow->is_object() ? static_cast<int>(firstRow->size()) : 0;
    if (savedRows > maxY || savedColumns > maxX) {
        engine::Log::Errorf("저장된 지도가 {}행 {}열로 도시 크기({}행 {}열)를 넘어, 넘는 타일은 건너뜁니다", savedRows,
                            savedColumns, maxY, maxX);
    }
    // From here on the loops use the smaller of saved and city size, which keeps each cell inside
    // tileObject.
    maxMapY = std::min(savedRows, maxY);
    maxMapX = std::min(savedColumns, maxX);
    // Stays null when the scene has no grid; SetTemplateTile then works out the positions itself.
    gridLayout = nullptr;
    if (engine::GameObject* grid = engine::World::Get().Find("Grid", true))
        gridLayout = grid->GetComponent<TileGridLayout>();
    if (gm) economy->cityTiles = this;

    const auto isBuildingKey = [build](std::string_view key) {
        // Without a catalogue no key counts as a building.
        return build && build->CheckKeyExistInBuilidngList(key);
    };
    for (int y = 0; y < maxMapY; ++y) {
        OrderedJson* row = MemberAt(rows, y);
        const int rowColumns = row && row->is_object() ? static_cast<int>(row->size()) : 0;
        if (rowColumns > maxMapX) {
            engine::Log::Errorf("저장된 지도 {}행에 칸이 {}개 있어 {}열 뒤의 기록은 건너뜁니다", y, rowColumns,
                                maxMapX);
        }
        for (int x = 0; x < maxMapX; ++x) {
            OrderedJson* record = MemberAt(row, x);
            std::string key = TextWithoutQuotes(record);
            if (key.size() >= 4 && IsRetiredSpecialKey(std::string_view(key).substr(0, 4))) {
                // An old save's size-3 special building is built as the size-2 one, as its queue row is.
                const std::string current = CurrentBuildingKey(std::string_view(key).substr(0, 4)) + key.substr(4);
                engine::Log::Warningf("저장된 지도 ({}, {}) 타일의 예전 건물 {} 을(를) {} 로 읽습니다", x, y, key,
                                      current);
                // Only the first four characters are exchanged and the rest of the key is carried
                // over. Writing it to the record as well means the next save holds the present
                // key.
                key = current;
                (*record)["tileType"] = key;
            }
            // Tested after the exchange above, so a retired key is judged by its present name.
            const bool known = IsLoadableTileKey(key, isBuildingKey);
            if (!record || !record->is_object()) {
                engine::Log::Errorf("저장된 지도에 ({}, {}) 타일의 기록이 없어 빈 땅으로 둡니다", x, y);
            } else if (!known) {
                engine::Log::Errorf("저장된 지도 ({}, {}) 타일의 key '{}' 를 알 수 없어 빈 땅으로 둡니다", x, y, key);
            }
            // An unknown key is built as "e0" without touching the record, so the saved map keeps
            // the old text until something saves this tile.
            SetTemplateTile(known ? key : std::string("e0"), x, y, known && record);
        }
    }
    // Has to come after all tiles exist, since queue rows look theirs up, and before the influence
    // pass, which skips sites by nowConst.
    ResumeConstruction();

    // A separate pass, because a building affects other tiles and those must all have been
    // created, with their own peace loaded, before the first one spreads anything.
    for (int y = 0; y < maxMapY; ++y) {
        for (int x = 0; x < maxMapX; ++x) {
            engine::GameObject* tile = TileObject(x, y);
            auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
            if (!building) continue;
            auto* site = tile->GetComponent<ConstructionTileScript>();
            if (site && site->nowConst) continue;
            building->AffectOtherTile(false);
        }
    }
    // Totals are worked out last, once the influence of all finished buildings has been spread.
    if (gm) economy->CalcAllTileSatisAndPeace();
}

engine::GameObject* LocalMapLoader::SetTemplateTile(const std::string& key, int x, int y, bool isKnown) {
    engine::GameObject* tile = engine::GameObject::Create(TileObjectName(x, y), mapTiles.Get());
    auto* gts = tile->AddComponent<GeneralTileScript>();
    // The first character of the key decides which components the tile gets; an empty key counts
    // as ground.
    const char kind = key.empty() ? 'e' : key[0];
    RoadTileScript* road = nullptr;
    BuildingTileScript* building = nullptr;
    // Ground and roads keep the empty-ground part; a building tile never has it.
    if (kind == 'e' || kind == 'w') tile->AddComponent<EmptyTileScript>();
    if (kind == 'w') {
        road = tile->AddComponent<RoadTileScript>();
        tile->tag = "roadTile";
    } else if (kind != 'e') {
        tile->AddComponent<ConstructionTileScript>();
        building = tile->AddComponent<BuildingTileScript>();
        building->localMapLoader = this;
        building->isGrow = true;
    }
    // Key and position must both be set before UpdateThisObject, which derives the parts and the
    // cell from them.
    gts->tileType = key;
    gts->myPosition = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    gts->UpdateThisObject();
    if (road) {
        // The road's own key reading builds its model (SetTileData below).
    } else {
        gts->ChangeBuildingObject();
    }
    // Reads the record through posX and posY, so it has to follow UpdateThisObject. Tiles built in
    // place of an unknown key keep their default figures.
    if (building && isKnown) gts->LoadCurrentPeaceAndExp();
    tile->transform.localScale = glm::vec3(kTileScale);
    // Rows run down the map, so row y becomes grid cell -y. Column 3 of row 2 has its centre at
    // three and a half cells along x and minus two and a half along z, with or without a grid
    // object.
    const glm::ivec3 cell(x, -y, 0);
    tile->transform.localPosition = gridLayout ? gridLayout->CellToWorld(cell, {kCellHalf, -kCellHalf})
                                               : glm::vec3(x * kCellSize + kCellHalf, 0.0f, -y * kCellSize - kCellHalf);
    SetTileObject(x, y, tile);
    // Left until the tile has its scale, its place and its entry in the grid.
    if (road) road->SetTileData();
    return tile;
}

bool LocalMapLoader::QueueRowHasItsTile(const engine::Json& row) const {
    const std::string key = row["KEY"].AsString();
    const engine::Json upgrade = row["UPGRADE_KEY"];
    // For an upgrade the key tested is the one the building will turn into, not the one it has
    // now. Retired names are translated first, as MapBuild does for the tiles.
    const std::string builds =
        CurrentBuildingKey(upgrade.IsNull() || upgrade.AsString().empty() ? key : upgrade.AsString());
    const int x = static_cast<int>(row["LOCATION_X"].AsFloat());
    const int y = static_cast<int>(row["LOCATION_Y"].AsFloat());
    // Compared with the size of the built map rather than with maxX and maxY, because cells beyond
    // it have no tile.
    if (x < 0 || y < 0 || x >= maxMapX || y >= maxMapY) {
        engine::Log::Errorf("건설 대기열의 {} 위치 ({}, {}) 가 지도 밖이라 기록을 지웁니다", key, x, y);
        return false;
    }
    engine::GameObject* tile = TileObject(x, y);
    // Roads are settled before the catalogue test, so their key need not be listed there as a
    // building.
    if (builds == "w" || builds == "W") {
        // A road under construction is saved as the ground it is laid on.
        if (tile && tile->GetComponent<EmptyTileScript>() && !tile->GetComponent<RoadTileScript>()) return true;
        engine::Log::Errorf("건설 대기열의 도로 위치 ({}, {}) 가 빈 땅이 아니라 기록을 지웁니다", x, y);
        return false;
    }
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    if (!catalogue || !catalogue->CheckKeyExistInBuilidngList(builds)) {
        engine::Log::Errorf("건설 대기열의 {} 은(는) 건물 목록에 없는 건물이라 기록을 지웁니다", builds);
        return false;
    }
    // SetTemplateTile adds this component only to building tiles, so a row whose tile was built as
    // ground or road fails here.
    if (!tile || !tile->GetComponent<ConstructionTileScript>()) {
        engine::Log::Errorf("건설 대기열의 {} 위치 ({}, {}) 에 건설 현장이 없어 기록을 지웁니다", builds, x, y);
        return false;
    }
    return true;
}

void LocalMapLoader::ResumeConstruction() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A handle to the game's own queue, so the rows removed below disappear from the state that is
    // saved.
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    // A row that cannot finish on its tile (its place lies off the map, its key or its tile's key is
    // unknown) would complete into nothing: it goes, and with it the build power it held.
    for (size_t i = queue.Count(); i-- > 0;)
        if (!QueueRowHasItsTile(queue[i])) queue.RemoveAt(i);
    // Runs only when the faulty rows are gone. Going backwards above meant that a removal shifted
    // only rows already checked. Road rows stand on ground without a ConstructionTileScript, so no
    // construction is started for them here.
    for (size_t i = 0; i < queue.Count(); ++i) {
        const engine::Json row = queue[i];
        engine::GameObject* tile =
            TileObject(static_cast<int>(row["LOCATION_X"].AsFloat()), static_cast<int>(row["LOCATION_Y"].AsFloat()));
        if (auto* site = tile ? tile->GetComponent<ConstructionTileScript>() : nullptr) site->StartConstruction();
    }
}

engine::Routine LocalMapLoader::LateStep() {
    co_await engine::Wait(0.1);
    CheckMapLimit();
    ShowInvadedBuilding();
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        // AfterBattle runs before the two flags are cleared. Clearing isAfterBattle keeps the next
        // city load from running it again for the same battle.
        if (battle->isAfterBattle) AfterBattle();
        GameModes::nowBattle = false;
        battle->isAfterBattle = false;
    }
    CheckAfterIlsangStory();
    // Set last, so whoever sees it true can count on the open area, the marks and the story reward
    // being done.
    lateStepDone = true;
}

void LocalMapLoader::CheckMapLimit() {
    GameManager* gm = GameManager::Instance();
    // Without a game state the map opens as for level 0.
    const int level = gm ? gm->dataJSON["ID"]["CITY_LEVEL"].AsInt() : 0;
    if (level < 0 || level > 10)
        engine::Log::Errorf("도시 레벨 {} 은 0에서 10 사이가 아니라 가까운 레벨로 지도를 엽니다", level);
    // A level out of range is only logged above; it is passed on as it is, and OpenAreaForLevel
    // settles on an area.
    openArea = OpenAreaForLevel(level, maxMapX, maxMapY);
    for (int y = 0; y < maxMapY; ++y) {
        for (int x = 0; x < maxMapX; ++x) {
            if (openArea.Contains(x, y)) continue;
            engine::GameObject* tile = TileObject(x, y);
            auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            engine::GameObject* model = gts ? gts->Model() : nullptr;
            if (!model) continue;
            const auto visuals = model->GetComponents<engine::Visual>();
            if (visuals.empty()) continue;
            // The closed tiles all take the same shared material, so no copy is made for each of
            // them.
            for (engine::Visual* visual : visuals) visual->SetSharedMaterial(TileModels::InactiveGroundMaterial());
            // The flag starts out true, so tiles inside the open area need no write.
            gts->isContructable = false;
        }
    }
}

void LocalMapLoader::ShowInvadedBuilding() {
    // Emptied first, so calling this again does not list the buildings twice.
    invadedBuildingList.clear();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json invaded = gm->invadedBuilding["INVADED"];
    // A record outside the map or of a tile that is no longer a building is dropped, so only
    // invaded buildings fill the cap of the roll.
    for (size_t i = invaded.Count(); i-- > 0;) {
        const int x = invaded[i]["LOCATION_X"].AsInt();
        const int y = invaded[i]["LOCATION_Y"].AsInt();
        engine::GameObject* tile = TileObject(x, y);
        // TileObject gives null for places off the map, so this one test covers both a bad
        // position and a tile that is no longer a building.
        if (tile && tile->GetComponent<BuildingTileScript>()) continue;
        engine::Log::Warningf("습격 기록 {} 의 위치 ({}, {}) 에 건물이 없어 기록을 지웁니다",
                              invaded[i]["KEY"].AsString(), x, y);
        invaded.RemoveAt(i);
    }
    for (size_t i = 0; i < invaded.Count(); ++i) {
        const int x = invaded[i]["LOCATION_X"].AsInt();
        const int y = invaded[i]["LOCATION_Y"].AsInt();
        // The loop above removed each record without a BuildingTileScript, so neither lookup in
        // this chain can be null.
        TileObject(x, y)->GetComponent<BuildingTileScript>()->ShowVillainMark();
        // The entry is column, underscore, row, for example "23_14".
        invadedBuildingList.push_back(std::to_string(x) + "_" + std::to_string(y));
    }
    // Counted after the removals, so it matches the length of invadedBuildingList.
    totalInvadedBuilding = static_cast<int>(invaded.Count());
}

void LocalMapLoader::CheckAfterIlsangStory() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->isIlsangStory) return;
    engine::Json record = gm->dataJSON["ID"];
    // With CLEAR_BOSS at 3, NORMAL_EVENT becomes 4.
    record["NORMAL_EVENT"] = record["CLEAR_BOSS"].AsInt() + 1;
    // Clearing the flag makes the reward a single payment: the next city load returns at the check
    // above.
    gm->isIlsangStory = false;
    // The crystals are added before the broadcasts, so a listener that reads the balance finds the
    // new total.
    gm->nowCrystal += 30;
    EventManager::Instance().Broadcast("getMoney");
    EventManager::Instance().Broadcast(kIlsangStoryRewardedEvent);
    NewsQueue::ConvertColoredText("크리스탈 30", "서브 스토리 보상으로 {0}을 획득했습니다.", true);
}
