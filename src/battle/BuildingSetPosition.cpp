// A building on the battle map: hit points, people and value, smoke, and its fall into a ruin.
#include "battle/BuildingSetPosition.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleCityLink.h"
#include "battle/CenterConnectChecker.h"
#include "combat/state/MainBattleManager.h"
#include "core/events/EventManager.h"
#include "core/save/SaveDataController.h"
#include "core/services/SoundController.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/ResearchLevel.h"
#include "core/tables/ResearchLevels.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace {
// Seconds of the fall: the sink, the building's end, the ruin's rise.
constexpr float kSinkSeconds = 5.0f;
// One second longer than the sink, so the building is destroyed only after its downward tween has
// ended.
constexpr float kFallSeconds = 6.0f;
constexpr float kRuinRiseSeconds = 4.0f;
// Seconds the destruction smoke shows before it hides.
constexpr float kDestroySmokeSeconds = 10.0f;
// Seconds a building ignores hits after one.
constexpr float kHitLockSeconds = 0.2f;
constexpr const char* kSizeError = "건물 사이즈 설정 에러!";

void ShowSmoke(engine::GameObject* group, size_t index) {
    if (engine::GameObject* smoke = group ? group->Child(index) : nullptr) smoke->SetActive(true);
}
}  // namespace

// The result indexes the hit point tables and the people rates, which all hold six entries, so it
// is held to 0 to 5: a stored level of 7 reads as 5, and without a game manager it is 0.
int BuildingSetPosition::ResearchLevel(size_t line) {
    const GameManager* gm = GameManager::Instance();
    const int level = gm ? ResearchLevelAt(gm->dataJSON["ID"]["RESEARCH"], static_cast<int>(line)) : 0;
    return std::clamp(level, 0, static_cast<int>(size1HP.size()) - 1);
}

void BuildingSetPosition::Start() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    const int h = ((battle ? battle->battleMapSize : 7) - 1) / 2;
    // On a map of 7, h is 3, so a building at offset (3, 0) or (1, -3) stands on the outer ring
    // and gets no square.
    if (std::abs(relativeVector.x) != h && std::abs(relativeVector.y) != h) MinimapPosition();
    itemGroup = engine::Ref<engine::GameObject>(engine::World::Get().Find("MainBattleScript/ItemGroup", true));
    SetBuildingHP();
}

// The value is set before the size is looked at, so a building of unknown size still has one but
// holds no people. With 10 material the value lies between 425 and 575. Each call also adds to the
// battle's safety reward, so call it once per building.
void BuildingSetPosition::SetBuildingPeopleAndValue(int needMaterial) {
    engine::Random& random = engine::Random::Game();
    const float r1 = random.Range(0.85f, 1.15f);
    buildingValue = originBuildingValue = RoundHalfEven(r1 * static_cast<float>(needMaterial) * 50.0f);
    const float p = reducePeopleDamageRate[static_cast<size_t>(ResearchLevel(kPeopleResearchPosition))];
    const float r2 = random.Range(0.85f, 1.15f);
    int base = 0, safety = 0;
    if (buildingSize == "1") base = 3, safety = 1;
    else if (buildingSize == "2") base = 15, safety = 3;
    else if (buildingSize == "3") base = 100, safety = 15;
    if (base == 0) {
        engine::Log::Error(kSizeError);
        buildingPeople = originBuildingPeople = 0;
        return;
    }
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->rewardSafety += safety;
    // Rounding up keeps people in even the smallest building: size "1" at the lowest roll and the
    // best research gives 0.85 * 0.5 * 3 = 1.275, so 2. Size "2" at level 3 with a roll of 1.0
    // gives 10.5, so 11.
    buildingPeople = originBuildingPeople = static_cast<int>(std::ceil(r2 * p * static_cast<float>(base)));
}

void BuildingSetPosition::SetRewardValue() {
    const float r = engine::Random::Game().Range(0.85f, 1.15f);
    // Evaluated only in the two branches below, so a wrong size is logged for commercial and
    // industrial buildings and passes silently for other types. A commercial building of size "2"
    // with a roll of 1.1 pays 27.5, rounded up to 28.
    const auto bySize = [this](int one, int two, int three) {
        if (buildingSize == "1") return one;
        if (buildingSize == "2") return two;
        if (buildingSize == "3") return three;
        engine::Log::Error(kSizeError);
        return 0;
    };
    if (buildingType == "c")
        buildingRewardCash = static_cast<int>(std::ceil(r * static_cast<float>(bySize(10, 25, 50))));
    else if (buildingType == "i")
        buildingRewardMat = static_cast<int>(std::ceil(r * static_cast<float>(bySize(5, 10, 20))));
}

void BuildingSetPosition::MinimapPosition() {
    engine::GameObject* zone = engine::World::Get().Find("UICamera/UI/UICanvas/BattleUI/MiniMap/battleZone", true);
    if (!zone) return;
    engine::GameObject* square = engine::Prefabs::Instantiate("Templates/buildingSqr", zone);
    if (!square) return;
    const MainBattleManager* battle = MainBattleManager::Instance();
    const float n = static_cast<float>(battle ? battle->battleMapSize : 7);
    // The scale leaves out the outer ring, two tiles across the map. With n = 7, k is 1 / 17.5, so
    // a building at world x 3.5 lands at 0.2 on the minimap. World z becomes the minimap's y.
    const float k = 1.0f / ((n - 2.0f) * 3.5f);
    const glm::vec3 world = transform().Position();
    square->transform.localPosition = {k * world.x, k * world.z, -10.0f};
    square->transform.localScale = {5.0f / (n - 2.0f), 5.0f / (n - 2.0f), 1.0f};
    minimapBuilding = engine::Ref<engine::GameObject>(square);
}

void BuildingSetPosition::SetBuildingHP() {
    const size_t level = static_cast<size_t>(ResearchLevel(kBuildingHpResearchPosition));
    if (buildingSize == "1") hp = static_cast<float>(size1HP[level]);
    else if (buildingSize == "2") hp = static_cast<float>(size2HP[level]);
    else if (buildingSize == "3") hp = static_cast<float>(size3HP[level]);
    // Taken for unknown sizes too, because CheckDamageSmoke divides by it. Damage must lower hp
    // alone and leave this value as the full amount.
    originHp = hp;
}

void BuildingSetPosition::NowHittingProcess() { StartRoutine(NowHittingRoutine()); }

// The lock is only a flag: whoever deals the damage has to test nowHitting before taking hit
// points off.
engine::Routine BuildingSetPosition::NowHittingRoutine() {
    nowHitting = true;
    co_await engine::Wait(kHitLockSeconds);
    nowHitting = false;
}

// The smokes add up and are not hidden again here. At 500 of 1000 hit points only the first shows,
// since 0.5 is not below 0.5; at 150 all three do. The group's children must stand in the order
// light, medium, heavy, then destruction.
void BuildingSetPosition::CheckDamageSmoke() {
    engine::GameObject* group = smokeGroupObj.Get();
    if (!group || originHp <= 0.0f) return;
    const float s = hp / originHp;
    if (s >= 0.8f) return;
    ShowSmoke(group, 0);
    if (s < 0.5f) ShowSmoke(group, 1);
    if (s < 0.2f) ShowSmoke(group, 2);
}

void BuildingSetPosition::CheckDestroySmoke() {
    engine::GameObject* group = smokeGroupObj.Get();
    if (!group) return;
    for (size_t i = 0; i < 3; ++i)
        if (engine::GameObject* smoke = group->Child(i))
            if (auto* particles = smoke->GetComponent<engine::ParticleEmitter>()) particles->Stop();
    ShowSmoke(group, 3);
    // The name must match the entry in CallMethod's table.
    Invoke("DisableSmoke", kDestroySmokeSeconds);
}

void BuildingSetPosition::DisableSmoke() {
    if (engine::GameObject* group = smokeGroupObj.Get()) group->SetActive(false);
}

bool BuildingSetPosition::CallMethod(std::string_view name) {
    static const engine::MethodTable<BuildingSetPosition> table{{"DisableSmoke", &BuildingSetPosition::DisableSmoke}};
    return table.Call(this, name);
}

// Meant for one call per building, as each call starts the fall and broadcasts the mission events
// again. Without a battle state nothing sinks or rises, but the events, the sound and the save
// still happen.
void BuildingSetPosition::DestroyBuilding() {
    if (engine::GameObject* square = minimapBuilding.Get()) engine::Destroy(square);
    // The fall outlives the building's own routines: it runs on the battle state, holding Refs.
    MainBattleManager* battle = MainBattleManager::Instance();
    if (battle) {
        battle->ExternalItenticalRoutineStarter(BuildingMoveDown());
        battle->ExternalItenticalRoutineStarter(DestroyedBuildingMoveUp());
    }
    EventManager::Instance().Broadcast("mission_b");
    EventManager::Instance().Broadcast("mission_p", buildingPeople);
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX("demolition");
    SaveDestroyedData();
}

engine::Routine BuildingSetPosition::BuildingMoveDown() {
    // Held by the routine itself, so the code after the wait need not touch this component, which
    // may be gone by then.
    engine::Ref<engine::GameObject> building(gameObject);
    // Switched off before the sink begins, so the falling model no longer takes part in
    // collisions.
    if (engine::GameObject* model = gameObject->Child(0))
        if (auto* box = model->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    // InQuint starts very slowly: from a height of 0, the building is only 1/32 of the way down,
    // about 0.47, after half the time.
    engine::DOLocalMoveY(gameObject, -15.0f, kSinkSeconds).SetEase(engine::Ease::InQuint);
    co_await engine::Wait(kFallSeconds);
    if (engine::GameObject* gone = building.Get()) engine::Destroy(gone);
}

engine::Routine BuildingSetPosition::DestroyedBuildingMoveUp() {
    engine::GameObject* tile = gameObject->Parent();
    engine::GameObject* ruin = nullptr;
    // The ruin is made for the tile and not for the building, which is destroyed when its own
    // routine ends.
    if (tile && BattleCityLink::current) ruin = BattleCityLink::current->CreateTileModel("e", "destroy", "0", tile);
    if (ruin) {
        ruin->transform.localPosition = {0.0f, -3.0f, 0.0f};
        engine::DOLocalMoveY(ruin, 0.005f, kRuinRiseSeconds).SetEase(engine::Ease::Linear);
    }
    co_await engine::Wait(kFallSeconds);
}

void BuildingSetPosition::SaveDestroyedData() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!battle || !gm) return;
    // The saved city map counts y the other way round, hence the -y below. A battle at (12, -8)
    // and an offset of (1, -2) give x = 13 and y = -10, so the record is looked up under row "10",
    // column "13".
    const int x = battle->battleLocationVector.x + relativeVector.x;
    const int y = battle->battleLocationVector.y + relativeVector.y;
    if (BattleCityLink::current) BattleCityLink::current->RemoveBuildingTileObjList(x, -y);
    engine::Json record = gm->mapDataJSON[std::to_string(-y)][std::to_string(x)];
    if (record.IsObject()) {
        // Must come before the next line, or the old key would be lost and "edestroy" stored in
        // its place.
        record["oldTileKey"] = record["tileType"].AsString();
        record["tileType"] = "edestroy";
        record["tileClass"] = "e";
        record["tileSize"] = "destroy";
        record["tileVariation"] = "0";
        record["rotation"] = engine::Json::Null();
    } else {
        engine::Log::Errorf("무너진 건물의 도시 타일 ({}, {}) 이 저장된 지도에 없음", x, -y);
    }
    engine::GameObject* tile = gameObject->Parent();
    auto* checker = tile ? tile->GetComponent<CenterConnectChecker>() : nullptr;
    // CheckNearWEType passes through tiles of class "w" and "e" only, so this turns the tile from
    // an obstacle into open ground.
    if (checker) checker->thisTileType = "e";
    if (checker && checker->isConstructionSite) {
        engine::Json queue = gm->buildQueue["BUILDQUEUE"];
        // Walks from the last row to the first; the test before the decrement keeps the unsigned
        // index from wrapping on an empty queue. Only the first match found is removed, and the
        // break leaves before the shifted rows could matter.
        for (size_t i = queue.Count(); i-- > 0;) {
            const engine::Json row = queue[i];
            if (row["LOCATION_X"].AsInt() == x && row["LOCATION_Y"].AsInt() == -y) {
                queue.RemoveAt(i);
                // The site's build power is free again.
                if (BattleCityLink::current) BattleCityLink::current->BuildQueueChanged();
                break;
            }
        }
    }
    // Reached even when the map has no record of the tile, since the build queue may have changed.
    SaveDataController::SaveSoon();
}
