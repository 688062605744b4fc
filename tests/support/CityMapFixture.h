// A game world with the city scene: maps written as tables of keys, entering the city, reading tiles.
#pragma once

#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "support/GameTestWorld.h"

// One key placed on a map of ground.
struct PlacedTile {
    int x;
    int y;
    const char* key;
};

class CityMapTest : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        RegisterCityScenes();
    }

    // A saved map of `rows` x `columns` records of ground with `placed` keys on it.
    static engine::Json MakeMap(int rows, int columns, const std::vector<PlacedTile>& placed = {}) {
        engine::Json map = engine::Json::Object();
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                engine::Json record = map[std::to_string(y)][std::to_string(x)];
                record["tileType"] = "e0";
                for (const char* field :
                     {"tileClass", "tileSize", "tileVariation", "rotation", "peace", "satis", "exp", "oldTileKey"})
                    record[field] = engine::Json::Null();
            }
        for (const PlacedTile& tile : placed)
            map[std::to_string(tile.y)][std::to_string(tile.x)]["tileType"] = tile.key;
        return map;
    }

    // A new game whose map is `map` (the new game's own map when null), then the city scene entered
    // and run past its 0.1 s step.
    LocalMapLoader* EnterCity(const engine::Json* map = nullptr, int cityLevel = -1) {
        if (!GameManager::Instance()) StartGame("");
        if (map) GameManager::Instance()->mapDataJSON.Rebind(map->Clone());
        if (cityLevel >= 0) GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"] = cityLevel;
        world->LoadSceneNow("LocalMap");
        world->RunSeconds(0.3f);
        return LocalMapLoader::Instance();
    }

    // A new run of the game from the saved document `save`, its city entered and run for `seconds`.
    void ReopenCity(const std::string& save, float seconds) {
        NewRun();
        RegisterCityScenes();
        MakeSynchronizer();
        MainManager::Instance()->loadedData = save;
        world->LoadSceneNow("LocalMap");
        world->RunSeconds(seconds);
    }

    static engine::GameObject* Tile(int x, int y) { return LocalMapLoader::Instance()->TileObject(x, y); }
    static GeneralTileScript* Gts(int x, int y) { return Tile(x, y)->GetComponent<GeneralTileScript>(); }
    static BuildingTileScript* Building(int x, int y) { return Tile(x, y)->GetComponent<BuildingTileScript>(); }
    static nlohmann::ordered_json& Record(int x, int y) { return *LocalMapLoader::Instance()->RecordAt(x, y); }

    static bool Listed(const char* list, int x, int y) {
        for (const auto& tile : CityTileLists::Instance()->constructableTile[list])
            if (tile.Get() == Tile(x, y)) return true;
        return false;
    }
};
