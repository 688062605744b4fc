// The city scene's start-up: the saved map turned into one tile object per cell with the components
// of its kind, queued constructions resumed, influence spread; 0.1 s later the open area, the villain
// marks and a sub story's reward. It holds the tile grid while the city stands.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "city/map/MapTypes.h"
#include "city/map/TileKey.h"
#include "city/map/VillainMark.h"
#include "core/state/CityTileGrid.h"
#include "core/state/CityTileView.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// The layout of the scene object "Grid": grid cell (x, -y, 0) to a world position on the ground.
class TileGridLayout : public engine::Component {
public:
    float cellSize = kCellSize;
    // The world point of a cell's corner plus `shift` (in the grid's own axes: x right, y up the map).
    glm::vec3 CellToWorld(glm::ivec3 cell, glm::vec2 shift = {0.0f, 0.0f}) const;
};

// Sent on the event bus once the reward of a side story has been paid at the city's start.
inline constexpr const char* kIlsangStoryRewardedEvent = "ilsangStoryRewarded";

class LocalMapLoader : public engine::Component,
                       public CityTileView,
                       public CityTileGrid,
                       public engine::Singleton<LocalMapLoader> {
public:
    engine::Ref<engine::GameObject> mapTiles;  // parent of every tile object
    engine::Ref<engine::GameObject> tutorialObj;
    static constexpr int maxX = kMaxMapX;
    static constexpr int maxY = kMaxMapY;
    int maxMapX = 0;  // columns and rows of the saved map (held to the grid's capacity)
    int maxMapY = 0;
    OpenArea openArea;                             // minLimitMapX..maxLimitMapX, minLimitMapY..maxLimitMapY
    std::vector<std::string> invadedBuildingList;  // invaded tiles as "x_y"
    int totalInvadedBuilding = 0;
    std::string villainMarkTemplate = VillainMark::kTemplate;  // the mark an invaded building shows
    bool lateStepDone = false;  // the 0.1 s step has run in this visit

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The map build from GameManager::mapDataJSON (or the tutorial's first map).
    void MapBuild();
    // The tile of row y, column x, or null (outside the grid or not built).
    engine::GameObject* TileObject(int x, int y) const;
    // Calls `visit` for every tile object of the map, row by row, each row left to right.
    template <typename Visit>
    void ForEachTile(const Visit& visit) const {
        for (int y = 0; y < maxMapY; ++y)
            for (int x = 0; x < maxMapX; ++x)
                if (engine::GameObject* tile = TileObject(x, y)) visit(tile);
    }
    void SetTileObject(int x, int y, engine::GameObject* tile);
    // The record of row y, column x of the saved map, by position; null when the map has none.
    nlohmann::ordered_json* RecordAt(int x, int y) const;
    // Locks the tiles outside the open area of "CITY_LEVEL".
    void CheckMapLimit();
    // Villain marks and the list of invaded positions.
    void ShowInvadedBuilding();
    // The reward of a sub story just watched.
    void CheckAfterIlsangStory();
    // The tutorial's first map: the initial table with six seeded peace values.
    engine::Json FirstStart();

    // --- Battle locations ---
    // The player chose this road tile: the battle state's location and the area's building list.
    void SetBattleLocationSelect(engine::GameObject* tile);
    void SetBattleLocationAt(int x, int y);
    // Battle state's battleLocationTiles: "x_y" of every building tile of the battle area around (x, y).
    void SetBattleLocationTiles(int x, int y);
    // Tints (or untints) the tiles within (side - 1) / 2 cells of the battle location.
    void SetColorBattleTile(int sideTileCount, bool isColor, const glm::vec4& colour);
    // A finished road drawn at random for a boss battle, unless a location was chosen in this visit;
    // false (logged) when the map has no finished road at all.
    bool SetBattleLocationRandom();
    // The battle block's peace and experience after the battle just fought.
    void AfterBattle();
    // World position of the middle of the cell at column x, row y.
    glm::vec3 CellMiddleWorld(int x, int y) const;

    // --- The economy's and the battle set-up's views of the tiles ---
    int Rows() const override { return maxMapY; }
    int Columns() const override { return maxMapX; }
    CityTileInfo TileAt(int row, int column) const override;
    std::optional<CityTileCell> CellAt(int x, int y) const override;
    std::optional<glm::ivec2> CellOf(const engine::GameObject* tile) const override;

private:
    engine::GameObject* SetTemplateTile(const std::string& key, int x, int y, bool isKnown);
    // Resumes the sites of the queued constructions, after dropping the rows that cannot finish.
    void ResumeConstruction();
    // True when the queue row can finish on its tile: a road on ground, a building of the catalogue on
    // a building tile, inside the map. Logs why not.
    bool QueueRowHasItsTile(const engine::Json& row) const;
    engine::Routine LateStep();

    engine::Json mapDataJSON = engine::Json::Object();
    std::vector<engine::Ref<engine::GameObject>> tileObject;  // [row * maxX + column]
    engine::Ref<TileGridLayout> gridLayout;
};
