// Villain invasion of building tiles: the roll every 10 to 20 s, the spread over the 3 x 3 block,
// the "InvadedBuilding" records and the villain mark above an invaded building.
#include <algorithm>
#include <string>

#include "city/map/BuildingTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/clock/TimeController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

// Rolls for the invasion of a building and keeps its record, the loader's total and its flag and
// mark in step. Each building runs an endless routine that waits, rolls and, on success, calls
// SetInvasion, which lets each building of the block add its own record. The routine then sets
// blockInvasion on the shared clock, which makes further rolls fail while it stays set.
// RemoveInvasion deletes the record again and lowers the total with it.
bool InvasionRollSucceeds(float u, int buildingPeace, int totalInvaded, int cityLevel, bool blocked, int clearBoss,
                          bool tutorial) {
    // Peace 0 gives 50, a 2% chance per roll; peace 49 or more gives 1 in 99, and -49 or less
    // gives 1. The lower bound also keeps the division below away from zero.
    const int a = std::clamp(buildingPeace + 50, 1, 99);
    // At city level 1 a roll passes with up to 10 buildings invaded. The limit is tested before
    // the spread, so one success can still take the total to 19.
    return u < 1.0f / static_cast<float>(a) && totalInvaded <= 5 * cityLevel + 5 && !blocked && clearBoss <= 9 &&
           !tutorial;
}

namespace {

bool TutorialRuns() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }

// The model units above the building's body where its mark floats.
constexpr float kMarkGap = 1.0f;

// Height of the building's body: the box collider on the model's first child.
float BodyHeight(engine::GameObject* model) {
    engine::GameObject* body = model ? model->Child(0) : nullptr;
    auto* box = body ? body->GetComponent<engine::BoxCollider>() : nullptr;
    // The top of the box: a centre at 1.5 and a height of 3 give 3. Without a box the mark floats
    // at kMarkGap alone.
    return box ? box->center.y + box->size.y * 0.5f : 0.0f;
}

}  // namespace

std::string BuildingTileScript::InvasionKey() {
    GeneralTileScript* self = Gts();
    if (!self) return {};
    return std::to_string(self->posX) + "_" + std::to_string(self->posY);
}

engine::Routine BuildingTileScript::CheckInvadedRoutine() {
    // One roll per run; the next run starts fresh, so an invaded building waits before its next wait.
    for (;;) {
        co_await engine::WaitUntil([this] { return !nowInvasion; });
        co_await engine::Wait(engine::Random::Game().Range(kInvasionRollMinSeconds, kInvasionRollMaxSeconds));
        GameManager* gm = GameManager::Instance();
        GeneralTileScript* self = Gts();
        // Goes back to the waits, so a missing object costs one delay and does not end the
        // routine.
        if (!gm || !self) continue;
        const float u = engine::Random::Game().Value();
        const engine::Json record = gm->dataJSON["ID"];
        const LocalMapLoader* loader = LocalMapLoader::Instance();
        const TimeController* clock = TimeController::Instance();
        if (!InvasionRollSucceeds(u, self->buildingPeace, loader ? loader->totalInvadedBuilding : 0,
                                  record["CITY_LEVEL"].AsInt(), clock && clock->blockInvasion,
                                  record["CLEAR_BOSS"].AsInt(), TutorialRuns()))
            continue;
        std::string news = kInvasionNews;
        // kInvasionNews must contain "{0}": otherwise find returns npos and replace throws.
        news.replace(news.find("{0}"), 3, "\n");
        NewsQueue::Instance()->messageList.push_back(news);
        SetInvasion();
        // Set after the spread. The clock is shared, so this holds back the rolls of other
        // buildings too.
        if (TimeController* blocking = TimeController::Instance()) blocking->blockInvasion = true;
    }
}

// The block includes the rolling building itself, which gets its record through the same loop. In
// a map corner the bounds leave four cells.
void BuildingTileScript::SetInvasion() {
    GeneralTileScript* self = Gts();
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!self || !loader) return;
    for (int x = std::max(0, self->posX - 1); x <= std::min(loader->maxMapX - 1, self->posX + 1); ++x) {
        for (int y = std::max(0, self->posY - 1); y <= std::min(loader->maxMapY - 1, self->posY + 1); ++y) {
            engine::GameObject* tile = loader->TileObject(x, y);
            if (auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr)
                building->AddInvadedBuiliding();
        }
    }
}

void BuildingTileScript::AddInvadedBuiliding() {
    // Blocks of two invasions can overlap; a building already taken gets no second record and is
    // not counted twice.
    if (nowInvasion) return;
    GameManager* gm = GameManager::Instance();
    GeneralTileScript* self = Gts();
    if (!gm || !self) return;
    engine::Json invaded = gm->invadedBuilding["INVADED"];
    if (!invaded.IsArray() && !invaded.IsNull()) {
        engine::Log::Warning("습격 기록 INVADED 가 목록이 아니라 새 목록으로 시작합니다");
        gm->invadedBuilding["INVADED"] = engine::Json::Array();
        // Fetched again because the old variable still refers to the value that was just replaced.
        invaded = gm->invadedBuilding["INVADED"];
    }
    engine::Json record = engine::Json::Object();
    record["KEY"] = InvasionKey();
    record["LOCATION_X"] = self->posX;
    record["LOCATION_Y"] = self->posY;
    invaded.Add(record);
    if (LocalMapLoader* loader = LocalMapLoader::Instance()) ++loader->totalInvadedBuilding;
    ShowVillainMark();
}

void BuildingTileScript::ShowVillainMark() {
    // Set before the mark is made, so the building counts as invaded even if no mark appears.
    nowInvasion = true;
    GeneralTileScript* self = Gts();
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    engine::GameObject* mark =
        engine::Prefabs::Instantiate(loader ? loader->villainMarkTemplate : VillainMark::kTemplate, gameObject);
    if (!mark) return;
    mark->transform.localPosition = {0.0f, BodyHeight(self ? self->Model() : nullptr) + kMarkGap, 0.0f};
}

void BuildingTileScript::RemoveInvasion() {
    GameManager* gm = GameManager::Instance();
    const std::string key = InvasionKey();
    engine::Json invaded = gm ? gm->invadedBuilding["INVADED"] : engine::Json();
    if (invaded.IsArray()) {
        // Returns right after the removal, so one call deletes at most one record and the index is
        // not used on the shortened list.
        for (size_t i = invaded.Count(); i-- > 0;) {
            if (invaded[i]["KEY"].AsString() != key) continue;
            invaded.RemoveAt(i);
            // The count follows the records: it falls only when one went.
            if (LocalMapLoader* loader = LocalMapLoader::Instance())
                loader->totalInvadedBuilding = std::max(0, loader->totalInvadedBuilding - 1);
            return;
        }
    }
    engine::Log::Error("습격 종료 건물 indexNum 설정 오류!");
}
