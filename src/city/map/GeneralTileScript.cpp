// The component every city tile carries: key parsing, record writes, model choice and turn, ruins.
#include "city/map/GeneralTileScript.h"

#include <algorithm>
#include <cmath>

#include "city/map/CityMapHooks.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/MapTypes.h"
#include "city/map/RoadTileScript.h"
#include "city/map/TileKey.h"
#include "city/map/TileModels.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

// The loader also calls UpdateThisObject itself while building a tile in SetTemplateTile, so the
// parse has to stand being repeated for the same cell and key.
void GeneralTileScript::Start() { UpdateThisObject(); }

// Everything here is derived from myPosition and tileType, so both must be set before the call.
// The parsed parts overwrite whatever m_tileClass, m_tileClassDetail and m_tileClassVariation
// held.
void GeneralTileScript::UpdateThisObject() {
    // Rounding rather than truncating puts a column stored as 2.9999 into cell 3 instead of cell
    // 2.
    posX = static_cast<int>(std::lround(myPosition.x));
    posY = static_cast<int>(std::lround(myPosition.y));
    if (LocalMapLoader* loader = LocalMapLoader::Instance()) loader->SetTileObject(posX, posY, gameObject);
    const ParsedTileKey parsed = ParseTileKey(tileType);
    m_tileClass = parsed.tileClass;
    m_tileClassDetail = parsed.detail;
    m_tileClassVariation = parsed.variation;
    if (!parsed.hasVariation) m_rotateAngle = 180;
}

// Writes straight into the loader's live map tree. Key and parts are stored as they stand, so a
// caller that changed only one of them must first bring the other in line. The flag has no effect.
void GeneralTileScript::SaveTileChange(bool /*flag*/) {
    LocalMapLoader* loader = LocalMapLoader::Instance();
    nlohmann::ordered_json* record = loader ? loader->RecordAt(posX, posY) : nullptr;
    if (!record) {
        engine::Log::Errorf("{} 타일의 기록이 저장된 지도에 없어 저장하지 못합니다", Name());
        return;
    }
    (*record)["tileType"] = tileType;
    (*record)["tileClass"] = m_tileClass;
    (*record)["tileSize"] = m_tileClassDetail;
    (*record)["tileVariation"] = m_tileClassVariation;
    (*record)["rotation"] = m_rotateAngle;
    (*record)["peace"] = SavedPeace();
}

// Sets key and parts together without parsing: "e", "0" and "3" give "e0_3". The model and the
// saved record stay as they were until ChangeBuildingObject and SaveTileChange are called.
void GeneralTileScript::ChangeTileType(const std::string& tileClass, const std::string& detail,
                                       const std::string& variation) {
    tileType = tileClass + detail + "_" + variation;
    m_tileClass = tileClass;
    m_tileClassDetail = detail;
    m_tileClassVariation = variation;
}

void GeneralTileScript::ChangeBuildingObject() {
    // Plain ground is given a new numbered key, which must be parsed again because
    // TileModels::Create below reads the parts and not tileType.
    if (m_tileClass == "e" && m_tileClassDetail == "0") {
        tileType = "e0_" + std::to_string(engine::Random::Cosmetic().Range(1, 10));
        UpdateThisObject();
    }
    RemoveBuildingObject();
    engine::GameObject* model = TileModels::Create(m_tileClass, m_tileClassDetail, m_tileClassVariation, gameObject);
    // The old children are already gone here, so a key without a model leaves the tile bare and
    // Model() finds no child.
    if (!model) {
        engine::Log::Errorf("타일 모델을 찾을 수 없습니다");
        engine::Log::Errorf("{}", Name());
        engine::Log::Errorf("{} {} {}", m_tileClass, m_tileClassDetail, m_tileClassVariation);
        return;
    }
    // Roads get neither a ground model nor a turn. Their third child, where there is one, is set
    // in place as the lamp.
    if (m_tileClass == "w") {
        if (engine::GameObject* lamp = model->Child(2)) lamp->transform.localPosition = {0.0f, 1.3f, 0.0f};
        TileModels::SetLampLight(model, 0.5f, 3.0f);
        if (auto* road = gameObject->GetComponent<RoadTileScript>()) road->EnableLight();
    } else if (m_tileClass != "e" || m_tileClassDetail == "const") {
        // The ground is added after the main model, which keeps that model as child 0, the one
        // Model() returns. Sites of class "e" with detail "const" come through here too.
        TileModels::Create("e", "0", "0", gameObject);
        RotateBuilding(model);
    }
}

void GeneralTileScript::RemoveBuildingObject() {
    // Children leave the tile at once, so "the first child" is the new model in this same frame.
    while (gameObject->ChildCount() > 0) {
        // Detaching the child is what lowers the count and ends the loop. Taking the last one
        // first leaves the other indices unchanged.
        engine::GameObject* child = gameObject->Child(gameObject->ChildCount() - 1);
        child->SetActive(false);
        child->SetParent(nullptr);
        engine::Destroy(child);
    }
}

void GeneralTileScript::RotateBuilding(engine::GameObject* model) {
    // A direction that is already set wins over the saved angle; the record is consulted only
    // while it is (0,0).
    if (originRoadDirection != glm::vec2(0.0f)) {
        m_rotateAngle =
            AngleFromDirection({static_cast<int>(originRoadDirection.x), static_cast<int>(originRoadDirection.y)});
    } else {
        posX = static_cast<int>(std::lround(myPosition.x));
        posY = static_cast<int>(std::lround(myPosition.y));
        LocalMapLoader* loader = LocalMapLoader::Instance();
        const nlohmann::ordered_json* record = loader ? loader->RecordAt(posX, posY) : nullptr;
        m_rotateAngle = 180;
        if (record && record->contains("rotation") && (*record)["rotation"].is_number())
            m_rotateAngle = (*record)["rotation"].get<int>();
    }
    if (model) model->transform.localEulerAngles = {0.0f, static_cast<float>(m_rotateAngle), 0.0f};
    // Keeps direction and angle in step, so after a turn from the record the next call takes the
    // first branch. An angle that matches no direction leaves originRoadDirection unchanged.
    if (std::optional<glm::vec2> direction = DirectionFromAngle(m_rotateAngle)) originRoadDirection = *direction;
}

void GeneralTileScript::LoadCurrentPeaceAndExp() {
    LocalMapLoader* loader = LocalMapLoader::Instance();
    const nlohmann::ordered_json* record = loader ? loader->RecordAt(posX, posY) : nullptr;
    const auto readInt = [&](const char* key) {
        if (!record || !record->contains(key)) return 0;
        const nlohmann::ordered_json& value = (*record)[key];
        return value.is_number() ? value.get<int>() : 0;
    };
    buildingPeace = std::clamp(readInt("peace"), kMinPeace, kMaxPeace);
    exp = std::max(readInt("exp"), 0);
    // The saved peace holds no influence, so this share restarts at 0 before MapBuild lets the
    // buildings affect their neighbours.
    peaceFromInfluence = 0;
}

void GeneralTileScript::ResetExp() {
    exp = 0;
    if (LocalMapLoader* loader = LocalMapLoader::Instance())
        if (nlohmann::ordered_json* record = loader->RecordAt(posX, posY)) (*record)["exp"] = 0;
}

void GeneralTileScript::DestroyThisBuilding() {
    // The key is kept before the collapse hook runs, because ChangeThisTileToEmptyTile later looks
    // up the refund by it.
    if (LocalMapLoader* loader = LocalMapLoader::Instance())
        if (nlohmann::ordered_json* record = loader->RecordAt(posX, posY)) (*record)["oldTileKey"] = tileType;
    buildingPeace = 0;
    peaceFromInfluence = 0;
    exp = 0;
    if (CityMapHooks::buildingCollapsed) CityMapHooks::buildingCollapsed(gameObject);
}

int GeneralTileScript::ChangeThisTileToEmptyTile() {
    // The variation can stay stale here: ChangeBuildingObject draws a new one for "e0".
    // SaveTileChange does not write oldTileKey, so it can still be read below.
    m_tileClass = "e";
    m_tileClassDetail = "0";
    ChangeBuildingObject();
    SaveTileChange();

    LocalMapLoader* loader = LocalMapLoader::Instance();
    const nlohmann::ordered_json* record = loader ? loader->RecordAt(posX, posY) : nullptr;
    std::string oldKey;
    if (record && record->contains("oldTileKey") && (*record)["oldTileKey"].is_string())
        oldKey = CatalogueKeyOf((*record)["oldTileKey"].get<std::string>());
    const BuildingCatalogue* build = BuildingCatalogue::Instance();
    const std::vector<std::string>* scale = nullptr;
    if (build) {
        const auto found = build->buildingScaleDic.find(oldKey);
        // Field 2 is the material figure, so a shorter row counts as not found. The tile is
        // already ground by then and the refund is 0.
        if (found != build->buildingScaleDic.end() && found->second.size() >= 3) scale = &found->second;
    }
    if (!scale) {
        engine::Log::Errorf("{} 에 해당하는 철거 건물 회수 key를 찾을 수 없음!!", oldKey);
        return 0;
    }
    const int material = BuildingCatalogue::CSVDataToInt((*scale)[2]);
    return RuinRefund(material, engine::Random::Game().Range(40, 50));
}

int GeneralTileScript::SavedPeace() const {
    // A live peace of 30 with 12 from neighbours is saved as 18. Saving 30 would add the 12 again
    // at each city load.
    return std::clamp(buildingPeace - peaceFromInfluence, kMinPeace, kMaxPeace);
}

engine::GameObject* GeneralTileScript::Model() const { return gameObject->Child(0); }
