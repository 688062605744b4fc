// The start of the battle scene: map, connectivity, first wave, the hero's entrance, the mission start;
// and the spawner of enemies with their stats.
#include "battle/BattleMapLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "battle/BattleCityLink.h"
#include "battle/BattleFollowCamera.h"
#include "battle/BattleUIController.h"
#include "battle/BuildingSetPosition.h"
#include "battle/CenterConnectChecker.h"
#include "battle/EnemyHalt.h"
#include "battle/MainBattleController.h"
#include "battle/StandInEnemy.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigController.h"
#include "core/clock/TimeController.h"
#include "core/save/PlayerMarks.h"
#include "core/services/SoundController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "core/state/ModelTint.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Light.h"
#include "engine/render/Visual.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

// The stand-in template of enemy kinds without a figure of their own.
constexpr const char* kStandInEnemy = "battle/standInEnemy";
// Matched as text against the prefabs and the summoned kind, so the spelling is part of the key
// and must not be tidied.
constexpr const char* kCloneTemplate = "psuedoEgoClone";
// The grey of the ring's scenery.
constexpr glm::vec4 kRingGrey{0.55f, 0.55f, 0.55f, 1.0f};
// Mass of a battle building's frozen body.
constexpr float kBuildingMass = 5000.0f;
constexpr float kEdgeMargin = 0.5f;  // how far inside the ring's edge a unit stops
// The city draws its tile models at one fourteenth of their size, the battle map at their own size:
// the painter's offsets that keep ground under roads and roads under buildings grow with them.
constexpr float kModelScaleOverCity = 14.0f;
// The length of a wave the wave box shows at the start.
constexpr float kWaveSeconds = 60.0f;

// The battle HUD on "UICamera/UI".
BattleUIController* FindHud() {
    // Null when the object or its controller is missing; both callers then leave the HUD's part
    // out.
    engine::GameObject* ui = engine::World::Get().Find("UICamera/UI", true);
    return ui ? ui->GetComponent<BattleUIController>() : nullptr;
}

// The look of a building the hero stands behind: its block in a pale, half-clear grey.
const engine::MaterialPtr& SeeThroughMaterial() {
    // One material made at first use and shared by the buildings, so a change to it shows on all
    // that wear it.
    static const engine::MaterialPtr material =
        std::make_shared<engine::Material>(engine::Color{0.85f, 0.88f, 0.92f, 0.35f}, "buildingHide");
    return material;
}

// Multiplies in place, so it must run once per tile and after the models are attached: a second
// run would scale by 14 * 14 = 196.
void ScaleDepthBias(engine::GameObject* tile) {
    tile->Walk([](engine::GameObject& object) {
        for (engine::Visual* visual : object.GetComponents<engine::Visual>()) visual->depthBias *= kModelScaleOverCity;
    });
}

// Falls back to 7 without a battle manager and to 1 for zero or less, so the halves and the centre
// index stay usable. The layout counts on an odd size: 7 gives a half of 3 and columns -3 to 3,
// which is seven.
int MapSize() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    const int n = battle ? battle->battleMapSize : 7;
    return n > 0 ? n : 1;
}

// A missing row or cell reads as an empty string, which BuildTile takes as a cell beyond the city.
std::string GridCell(const std::vector<std::vector<std::string>>& grid, size_t i, size_t j) {
    return i < grid.size() && j < grid[i].size() ? grid[i][j] : std::string();
}

// Null when no city link is installed or the city has no such model, so callers test the result
// before touching it.
engine::GameObject* TileModel(const std::string& tileClass, const std::string& detail, const std::string& variation,
                              engine::GameObject* parent) {
    if (BattleCityLink* link = BattleCityLink::current)
        if (engine::GameObject* model = link->CreateTileModel(tileClass, detail, variation, parent)) return model;
    return nullptr;
}

// Greys every model under the tile (the ring's scenery), roofs included.
void Grey(engine::GameObject* tile) {
    for (const auto& child : tile->Children()) {
        ModelTint::ChangeMaterialAllChild(child.get(), true, kRingGrey, false);
        ModelTint::ChangeMaterialColor(child.get(), true, kRingGrey, false);
    }
    // Boxes with a separate roof colour get a darker grey, 0.55 * 0.85 = 0.4675 per channel with
    // alpha left at 1, so the roof still stands out from the walls. Boxes without one are left
    // alone.
    tile->Walk([](engine::GameObject& object) {
        for (engine::BoxVisual* box : object.GetComponents<engine::BoxVisual>())
            if (box->topColor) box->topColor = kRingGrey * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
    });
}

// The last build-queue row at city cell (column, row), or an empty object.
engine::Json QueueRowAt(int column, int row) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return engine::Json::Object();
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    // Runs from the end so that the latest row wins when a cell has several. The test comes before
    // the decrement takes effect in the body, so the unsigned index stops at zero and an empty
    // queue is skipped.
    for (size_t i = queue.Count(); i-- > 0;) {
        const engine::Json candidate = queue[i];
        if (candidate["LOCATION_X"].AsInt() == column && candidate["LOCATION_Y"].AsInt() == row) return candidate;
    }
    // The empty object has a count of zero, which BuildTile reads as no construction here.
    return engine::Json::Object();
}

// The building's model gets its hit box from its block and a frozen heavy body.
void MakeHittable(engine::GameObject* model, bool onRing) {
    if (!model) return;
    model->tag = "Building";
    auto* box = model->GetComponent<engine::BoxCollider>();
    // A box the model brings along is kept. Otherwise the visible block gives its size, and
    // without a block a box 5 by 4 by 5 centred at height 2 stands from 0 to 4.
    if (!box) {
        box = model->AddComponent<engine::BoxCollider>();
        if (auto* block = model->GetComponent<engine::BoxVisual>()) {
            box->size = block->size;
            box->center = block->center;
        } else {
            box->size = {5.0f, 4.0f, 5.0f};
            box->center = {0.0f, 2.0f, 0.0f};
        }
    }
    // Ring buildings are scenery: they keep a body, but their box is off, so nothing hits them.
    box->SetEnabled(!onRing);
    auto* body = model->GetComponent<engine::Rigidbody>();
    if (!body) body = model->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // Frozen on all axes and without gravity, so hits and knock-backs do not shift the building.
    body->constraints = engine::FreezeAll;
    body->mass = kBuildingMass;
}

// The battle state's summon hook: the spawner of the map that set it, for as long as the map lives.
struct SummonHook {
    // Used for comparison in OnDestroy and not followed; calls go through the reference below,
    // which can tell that the map is gone.
    const BattleMapLoader* owner = nullptr;
    engine::Ref<BattleMapLoader> loader;
    engine::GameObject* operator()(const std::string& enemyType, bool isSummon) const {
        BattleMapLoader* map = loader.Get();
        return map ? map->CreateEnemyOnTile(enemyType, isSummon) : nullptr;
    }
};

}  // namespace

// The order matters: references and the stat table first, then the map's limits, the tiles, the
// connectivity, and last the first wave, which needs all of these. The hero's entrance and the
// mission start run on as routines after Start has returned.
void BattleMapLoader::Start() {
    engine::World& world = engine::World::Get();
    engine::GameObject* script = world.Find("MainBattleScript", true);
    if (!script) engine::Log::Error("MainBattleScript 를 찾을 수 없음");
    mainBattleController = engine::Ref<MainBattleController>(script ? script->GetComponent<MainBattleController>() : nullptr);
    userUnit = engine::Ref<engine::GameObject>(world.Find("MainBattleScript/userGroup/userUnit", true));
    // A group set before Start is kept; the scene is searched when there is none. The same goes
    // for the tiles' parent below.
    if (!enemyGroup) enemyGroup = engine::Ref<engine::GameObject>(world.Find("MainBattleScript/EnemyGroup", true));
    if (!mapTiles) mapTiles = engine::Ref<engine::GameObject>(world.Find("Grid/mapTiles", true));
    grid = engine::Ref<engine::GameObject>(world.Find("Grid", true));
    enemyUnitData = SaveDataController::LoadCsvData("EnemyGroupData/enemyStatData");
    for (size_t r = 1; r < enemyUnitData.size(); ++r) {
        if (enemyUnitData[r].size() < 2) continue;
        const std::string& key = enemyUnitData[r][1];
        enemyObjDic[key] = engine::Prefabs::Has(key) ? key : kStandInEnemy;
    }
    // The hero's double summons clones of itself; they have no row of their own.
    if (engine::Prefabs::Has(kCloneTemplate)) enemyObjDic[kCloneTemplate] = kCloneTemplate;
    MainBattleManager* battle = MainBattleManager::Instance();
    // A debug battle gets no map, no wave and no wave box here, yet the hero still enters and the
    // mission still starts.
    const bool debug = battle && battle->isDebug;
    if (!debug && LoadingPageScript::Instance()) LoadingPageScript::Instance()->EndLoading();
    MainBattleManager::RestoreTimeScale();
    // Half the map's side: 7 tiles of 7 units give 7 * 0.5 * 7 = 24.5, the same as the camera's
    // own default.
    cameraLimit = static_cast<float>(MapSize()) * 0.5f * kTileSize;
    // Units stay inside the ring: a size of 7 leaves (7 - 2) * 0.5 * 7 = 17.5, less the margin of
    // 0.5 makes 17. A map too small for an inner field gives 0, which LateUpdate reads as no
    // limit.
    playLimit = std::max(0.0f, static_cast<float>(MapSize() - 2) * 0.5f * kTileSize - kEdgeMargin);
    if (engine::GameObject* rig = world.Find("CameraRig", true))
        if (auto* follow = rig->GetComponent<BattleFollowCamera>()) follow->limit = cameraLimit;
    if (MainBattleController* flow = mainBattleController.Get()) flow->SetUserUnitStat();
    if (!debug) {
        BuildMap();
        // Must follow BuildMap, whose tiles it marks, and precede LoadEnemy, which picks its spawn
        // roads by those marks.
        CheckConnectivity();
        // The waves are counted before the wave box below is told to show the count.
        if (MainBattleController* flow = mainBattleController.Get()) flow->CalcWaveNum();
        if (BattleUIController* hud = FindHud()) {
            hud->SetWaveBoxRemainTime(kWaveSeconds);
            hud->SetWaveBoxWaveCount();
        }
        const std::string tutorial = PlayerMarks::GetString("clearTutorial");
        // In these two tutorial steps the first wave is not spawned here.
        const bool tutorialSpawns = MainManager::Instance() && MainManager::Instance()->isTutorial &&
                                    (tutorial == "tutorial_equipment" || tutorial == "tutorial_gameTarget");
        if (!tutorialSpawns) LoadEnemy(1);
    }
    StartRoutine(AppearUser());
    // The battle is held during the entrance; AppearUser lifts the pause once the hero has landed
    // and the HUD is up.
    if (GameManager* gm = GameManager::Instance()) gm->pauseBattle = true;
    if (battle) battle->isAfterBattle = true;
    // Set after the first wave, which calls the spawner directly. The hook carries a reference to
    // this loader, so a summon after the map is gone yields null.
    if (battle) battle->createEnemyOnTile = SummonHook{this, engine::Ref<BattleMapLoader>(this)};
    StartRoutine(StartMission());
}

void BattleMapLoader::LateUpdate() {
    // The scene has no walls round the map: without this a run of knock-backs carries the hero off
    // the ground and out of the camera's square, with its enemies after it. Before the start has
    // measured the map there is no square to keep to.
    if (playLimit <= 0.0f) return;
    // Clamps x and z and keeps the height, so a unit thrown into the air is not pulled down. With
    // a limit of 17, a unit at x 19 goes back to 17; a unit within the square is not written to at
    // all.
    const auto keepOnMap = [this](engine::GameObject* unit) {
        if (!unit) return;
        const glm::vec3 at = unit->transform.Position();
        const float x = std::clamp(at.x, -playLimit, playLimit);
        const float z = std::clamp(at.z, -playLimit, playLimit);
        if (x != at.x || z != at.z) unit->transform.SetPosition({x, at.y, z});
    };
    // The hero and the enemies share one limit, so neither side can be pushed where the other
    // cannot follow.
    keepOnMap(userUnit.Get());
    if (engine::GameObject* enemies = enemyGroup.Get())
        for (const auto& enemy : enemies->Children()) keepOnMap(enemy.get());
}

void BattleMapLoader::OnDestroy() {
    // Only this map's own hook goes: a battle map that has started meanwhile keeps its.
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    // The result is null when the slot is empty or holds another kind of callable, so a foreign
    // hook is left in place too.
    const auto* hook = battle->createEnemyOnTile.target<SummonHook>();
    if (hook && hook->owner == this) battle->createEnemyOnTile = nullptr;
}

// Switching the loader off asks for a save; without a save controller nothing happens.
void BattleMapLoader::OnDisable() {
    if (SaveDataController* save = SaveDataController::Instance()) save->ServerSave(true);
}

// Finds a tile by its place among the children, so it depends on BuildMap making them column by
// column from the left, top to bottom in each. With size 7 the centre is 3 * 7 + 3 = 24, its right
// neighbour 31 and the tile above it 23. Offsets beyond the half give null.
engine::GameObject* BattleMapLoader::TileAt(int dx, int dy) const {
    const int n = MapSize();
    const int h = n / 2;
    if (std::abs(dx) > h || std::abs(dy) > h) return nullptr;
    engine::GameObject* tiles = mapTiles.Get();
    return tiles ? tiles->Child(static_cast<size_t>((dx + h) * n + (h - dy))) : nullptr;
}

void BattleMapLoader::BuildMap() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle || !mapTiles) return;
    const int n = MapSize();
    const int h = n / 2;
    // The battle location counts y upwards while city rows count downwards, hence the sign: a
    // location of (4, -6) is column 4, row 6, and the tile at dy 1 lies on row 5.
    const int column = battle->battleLocationVector.x;
    const int row = -battle->battleLocationVector.y;
    // TileAt and CheckConnectivity compute child indices from this order, so the loops must not be
    // swapped or reversed.
    for (int dx = -h; dx <= h; ++dx)
        for (int dy = h; dy >= -h; --dy) BuildTile(dx, dy, column, row);
    if (MainBattleController* flow = mainBattleController.Get()) {
        // People at stake never exceed the people of the city, and the buildings hold no more than
        // that: a city of fewer people cannot lose the people its buildings would house.
        if (CityEconomyHook::instance && flow->totalPeople > CityEconomyHook::PopulationNow()) {
            // The population is held at zero or more, so the shares below cannot turn negative.
            const int cap = std::max(0, CityEconomyHook::PopulationNow());
            ShareOutPeople(flow->totalPeople, cap);
            flow->totalPeople = cap;
        }
        // Taken after the cap, so the population reward is a quarter of the people really at
        // stake.
        flow->rewardPopulByBuilding = flow->totalPeople / 4;
    }
}

// Scales the inner buildings' people from total down to cap so that their sum meets the new total.
// Houses of 50, 30 and 20 with a cap of 33 first get 16, 9 and 6, which is 31; the two left over
// go to the first two, making 17, 10 and 6.
void BattleMapLoader::ShareOutPeople(int total, int cap) {
    if (!mapTiles) return;
    const int h = MapSize() / 2;
    std::vector<std::pair<BuildingSetPosition*, int>> inner;  // each inner building and the people it had
    for (const auto& tile : mapTiles->Children()) {
        engine::GameObject* building = tile->FindChild("building");
        auto* standing = building ? building->GetComponent<BuildingSetPosition>() : nullptr;
        // Ring buildings are passed over because BuildTile did not count their people into the
        // total.
        if (!standing || std::abs(standing->relativeVector.x) == h || std::abs(standing->relativeVector.y) == h) continue;
        inner.emplace_back(standing, standing->buildingPeople);
    }
    // Each building keeps its share of the cap, rounded down; what is left goes one by one, in tile
    // order, to buildings that housed people.
    int given = 0;
    for (auto& [b, had] : inner) {
        // Multiplied as 64-bit, since 50000 people times a cap of 60000 would already overflow an
        // int. A total of zero gives shares of zero instead of a division by zero.
        const int share = total > 0 ? static_cast<int>(static_cast<long long>(had) * cap / total) : 0;
        // The original count moves with the current one, so the building does not look as if it
        // had already lost people.
        b->buildingPeople = b->originBuildingPeople = share;
        given += share;
    }
    // One round is enough: rounding down loses less than one person per building, so the remainder
    // is smaller than the number of buildings that lost a fraction.
    for (auto& [b, had] : inner) {
        if (given >= cap) break;
        // Skips empty buildings and those already at their old count, so no building gains people.
        if (had <= b->buildingPeople) continue;
        b->originBuildingPeople = ++b->buildingPeople;
        ++given;
    }
}

// Builds one tile: the grids give its class, a branch hangs the models under it, and then the tile
// is placed and its painter's offsets are scaled. A building also adds its people and values to
// the flow's totals, so running this twice for a cell would count it twice.
void BattleMapLoader::BuildTile(int dx, int dy, int column, int row) {
    const MainBattleManager* battle = MainBattleManager::Instance();
    const int n = MapSize();
    const int h = n / 2;
    // The grid's first row is the map's top edge: with size 7, the tile at dx -3, dy 3 reads cell
    // [0][0] and the centre tile reads [3][3].
    const size_t i = static_cast<size_t>(h - dy);
    const size_t j = static_cast<size_t>(dx + h);
    std::string tileClass = GridCell(battle->_keyTileClass, i, j);
    std::string detail = GridCell(battle->_keyTileClassDetail, i, j);
    std::string variation = GridCell(battle->_keyTileClassVariation, i, j);
    int rotation = i < battle->_keyTileRotation.size() && j < battle->_keyTileRotation[i].size()
                       ? battle->_keyTileRotation[i][j]
                       : 0;
    // A cell beyond the city's edge is plain ground.
    if (tileClass.empty()) tileClass = "e", detail = "0", variation = "0", rotation = 0;
    // The outer ring is scenery: its buildings cannot be hit, count for nothing in the totals and
    // are greyed at the end.
    const bool border = std::abs(dx) == h || std::abs(dy) == h;

    // Named row first: dx -2, dy 1 becomes "1_-2".
    engine::GameObject* tile = engine::GameObject::Create(std::to_string(dy) + "_" + std::to_string(dx), mapTiles.Get());
    auto* checker = tile->AddComponent<CenterConnectChecker>();
    // Class and offset are stored for the connectivity check and the spawn search, which read them
    // from the tile and not from the grids.
    checker->thisTileType = tileClass;
    checker->thisTileVector = {dx, dy, 0};
    const int cityColumn = column + dx;
    const int cityRow = row - dy;

    // Whatever is not road, ground or road under construction counts as a building.
    if (tileClass != "w" && tileClass != "e" && tileClass != "W") {
        const engine::Json queueRow = QueueRowAt(cityColumn, cityRow);
        engine::GameObject* building = engine::GameObject::Create("building", tile);
        engine::GameObject* model = nullptr;
        // A cell with a queue row shows its construction site in place of the finished model, and
        // no separate ground tile is laid under it.
        if (queueRow.Count() > 0) {
            checker->isConstructionSite = true;
            if (BattleCityLink::current) model = BattleCityLink::current->CreateConstructionSite(queueRow, building);
        } else {
            model = TileModel(tileClass, detail, variation, building);
            TileModel("e", "0", "0", tile);
        }
        // The turn is given to the building and not to the tile, so the ground model and the smoke
        // keep their direction.
        building->transform.localEulerAngles = {0.0f, static_cast<float>(rotation), 0.0f};
        // With no model an empty object takes its place and gets the default box, so the building
        // can still be hit.
        MakeHittable(model ? model : engine::GameObject::Create("model", building), border);
        auto* standing = building->AddComponent<BuildingSetPosition>();
        standing->matHide = SeeThroughMaterial();
        standing->relativeVector = {dx, dy, 0};
        standing->buildingType = tileClass;
        standing->buildingSize = detail;
        int needMaterial = 0;
        // A class "x" with detail "1" and variation "2" looks up "x1_2".
        const std::string key = tileClass + detail + "_" + variation;
        const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
        // Without a catalogue the iterator is a mere placeholder, so the test below must check the
        // catalogue before comparing it.
        const auto found = catalogue ? catalogue->buildingScaleDic.find(key) : decltype(catalogue->buildingScaleDic.end()){};
        if (catalogue && found != catalogue->buildingScaleDic.end() && found->second.size() > 2)
            needMaterial = std::atoi(found->second[2].c_str());
        else engine::Log::Errorf("KeyNotFoundException: {} 에 해당하는 buildngKey가 buildingScaleDic에 없음!", key);
        // People, value and rewards are set before the totals below read them. A key that was not
        // found has been logged and goes in with a material need of 0.
        standing->SetBuildingPeopleAndValue(needMaterial);
        standing->SetRewardValue();
        // ShareOutPeople leaves out the same ring, so both must agree on which buildings count.
        if (!border) {
            if (MainBattleController* flow = mainBattleController.Get()) {
                flow->totalPeople += standing->buildingPeople;
                flow->totalMoney += standing->originBuildingValue;
                flow->rewardCashByBuilding += standing->buildingRewardCash;
                flow->rewardMatByBuilding += standing->buildingRewardMat;
            }
            if (engine::GameObject* smoke = engine::Prefabs::Instantiate(smokeParticleGroupTemplate, tile)) {
                // The smoke rises from the roof, whatever the building's height: the top of the
                // model's body (its first child) where it has one, else of its hit box.
                engine::GameObject* model = building->Child(0);
                engine::GameObject* body = model ? model->Child(0) : nullptr;
                auto* box = body ? body->GetComponent<engine::BoxCollider>() : nullptr;
                if (!box && model) box = model->GetComponent<engine::BoxCollider>();
                // The box's top is a world height, so the tile's own height is taken off to make
                // it local; the tile is moved later, but only sideways. A roof at 6 puts the dust
                // at 1 - 6 = -5 under the smoke, which is one unit above the ground.
                if (box) smoke->transform.localPosition.y = box->bounds().max.y - tile->transform.Position().y;
                // The fall's dust rises from the ground, where the building went down.
                if (engine::GameObject* dust = smoke->Child(3)) dust->transform.localPosition.y = 1.0f - smoke->transform.localPosition.y;
                standing->smokeGroupObj = engine::Ref<engine::GameObject>(smoke);
            }
        }
    } else if (tileClass == "w") {
        if (engine::GameObject* road = TileModel("w", detail, variation, tile)) {
            road->transform.localEulerAngles = {0.0f, static_cast<float>(rotation), 0.0f};
            // Read while the map is built, so nightfall during the battle does not light these
            // lamps. The lamps and the light are found by position, as the road model's second and
            // third child.
            const bool night = TimeController::Instance() && TimeController::Instance()->isNight;
            if (engine::GameObject* lamps = road->Child(1)) lamps->SetActive(night);
            if (engine::GameObject* light = road->Child(2)) {
                light->SetActive(night);
                if (auto* lamp = light->GetComponent<engine::Light>()) {
                    lamp->range = 5.0f;
                    lamp->intensity = 10.0f;
                    lamp->color = {1.0f, 0.7f, 0.4f, 1.0f};
                }
            }
        }
    } else if (tileClass == "W") {
        TileModel("e", "roadConst", "0", tile);
    } else if (detail == "destroy") {
        TileModel("e", "destroy", "0", tile);
    } else {
        // The upper end is excluded, so this gives 1 to 9. The grid's own variation is not used
        // for open ground, and the game's generator makes the choice depend on the seed.
        const std::string v = std::to_string(engine::Random::Game().Range(1, 10));
        if (engine::GameObject* ground = TileModel("e", detail, v, tile))
            for (const auto& part : ground->Children())
                if (engine::GameObject* pick = part->Child(0))
                    if (auto* box = pick->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    }
    // Tiles lie 7 units apart, the centre tile at the grid's origin plus half a tile.
    tile->transform.localPosition = {kTileSize * static_cast<float>(dx) + kTileSize * 0.5f, 0.0f,
                                     kTileSize * static_cast<float>(dy) + kTileSize * 0.5f};
    // Comes after the branches, when the models are in place, so that each of them is scaled.
    ScaleDepthBias(tile);
    if (border) Grey(tile);
}

void BattleMapLoader::CheckConnectivity() {
    engine::GameObject* tiles = mapTiles.Get();
    const int n = MapSize();
    // The middle of the children: (49 - 1) / 2 = 24 for size 7, the same tile as TileAt(0, 0).
    const size_t centre = static_cast<size_t>((n * n - 1) / 2);
    engine::GameObject* tile = tiles ? tiles->Child(centre) : nullptr;
    auto* checker = tile ? tile->GetComponent<CenterConnectChecker>() : nullptr;
    if (!checker) {
        engine::Log::Errorf("전투 지도 가운데 타일 {} 을 찾을 수 없음", centre);
        return;
    }
    checker->CheckNearWEType();
}

// Rebuilds the list of tiles where enemies may appear, in three steps: roads marked as connected,
// else the roads nearest the centre, else the centre tile itself. The list stays empty only when
// there are no tiles.
void BattleMapLoader::RefreshSpawnPoints() {
    centerConnectedObjectList.clear();
    engine::GameObject* tiles = mapTiles.Get();
    if (!tiles) return;
    for (const auto& tile : tiles->Children()) {
        auto* checker = tile->GetComponent<CenterConnectChecker>();
        if (checker && checker->isConnected && checker->thisTileType == "w")
            centerConnectedObjectList.emplace_back(tile.get());
    }
    if (!centerConnectedObjectList.empty()) return;
    // No road reaches the centre: the wave still comes, on the roads nearest the centre (the
    // battle location itself is one), so every battle can end.
    int nearest = std::numeric_limits<int>::max();
    for (const auto& tile : tiles->Children()) {
        auto* checker = tile->GetComponent<CenterConnectChecker>();
        if (!checker || checker->thisTileType != "w") continue;
        // Squared distances order the same as real ones, so no root is needed.
        const int d = checker->thisTileVector.x * checker->thisTileVector.x +
                      checker->thisTileVector.y * checker->thisTileVector.y;
        // A closer road throws out those gathered so far and an equal one joins them: with roads
        // at (2, 0), (1, 1) and (-1, 1) the distances are 4, 2 and 2, and the last two remain.
        if (d < nearest) {
            nearest = d;
            centerConnectedObjectList.clear();
        }
        if (d == nearest) centerConnectedObjectList.emplace_back(tile.get());
    }
    if (centerConnectedObjectList.empty()) {
        // With no road at all the centre tile serves, whatever its class.
        if (engine::GameObject* centre = TileAt(0, 0)) centerConnectedObjectList.emplace_back(centre);
    }
    engine::Log::Warning("가운데로 이어진 도로가 없어 가운데에서 가장 가까운 도로에 적이 나타납니다");
}

// Refreshes the spawn roads at each wave and then makes one enemy per key, so a key listed twice
// brings two. A wave number that is not in the table is logged and brings none.
void BattleMapLoader::LoadEnemy(int progressNum) {
    RefreshSpawnPoints();
    const GameEventManager* events = GameEventManager::Instance();
    if (!events) return;
    const auto wave = events->waveEnemyDic.find(progressNum);
    if (wave == events->waveEnemyDic.end()) {
        engine::Log::Errorf("{}번째 웨이브가 없음", progressNum);
        return;
    }
    // A copy, so a change to the wave table while enemies are being made cannot upset the loop.
    const std::vector<std::string> keys = wave->second;
    for (const std::string& key : keys) CreateEnemyOnTile(key, false);
}

engine::GameObject* BattleMapLoader::CreateEnemyOnTile(const std::string& enemyType, bool isSummon) {
    // A summon can come before any wave was loaded, as in a debug battle or a tutorial step, so
    // the list is filled on demand. Null means there is no tile to stand on.
    if (centerConnectedObjectList.empty()) RefreshSpawnPoints();
    if (centerConnectedObjectList.empty()) return nullptr;
    // The upper end is excluded, so the pick is a valid index.
    const size_t pick = static_cast<size_t>(
        engine::Random::Game().Range(0, static_cast<int>(centerConnectedObjectList.size())));
    return CreateEnemy(centerConnectedObjectList[pick].Get(), enemyType, isSummon);
}

engine::GameObject* BattleMapLoader::CreateEnemy(engine::GameObject* tile, const std::string& enemyType,
                                                 bool isSummon) {
    if (!tile || !enemyGroup) return nullptr;
    MainBattleManager* battle = MainBattleManager::Instance();
    const auto found = enemyObjDic.find(enemyType);
    const std::string templateKey = found != enemyObjDic.end() ? found->second : kStandInEnemy;
    engine::GameObject* enemy = engine::Prefabs::Instantiate(templateKey, enemyGroup.Get());
    if (!enemy) return nullptr;
    // Counted once the object exists, so a failed prefab does not leave an enemy that can never be
    // beaten; summoned ones count as well.
    if (battle) ++battle->netTotalEnemy;
    engine::Random& random = engine::Random::Game();
    const glm::vec3 at = tile->transform.Position();
    // Scattered on both axes round the tile's centre, at ground height, so enemies of one wave
    // rarely stand in the same spot.
    enemy->transform.SetPosition({random.Range(at.x - kSpawnSpread, at.x + kSpawnSpread), 0.0f,
                                  random.Range(at.z - kSpawnSpread, at.z + kSpawnSpread)});
    const bool tutorialBoss =
        MainManager::Instance() && MainManager::Instance()->isTutorial && enemyType == "doctorBoss";
    if (auto* unit = enemy->GetComponent<EnemyAction>()) {
        unit->isSummon = isSummon;
        SetEnemyUnitStat(unit->unitData, enemyType);
        // Must follow the line above, which replaces the whole record and would wipe out the
        // tutorial's values.
        if (tutorialBoss) SetTutorialMoratoriumStat(unit->unitData);
        enemy->AddComponent<EnemyHalt>();
    } else if (auto* standIn = enemy->GetComponent<StandInEnemy>()) {
        standIn->isSummon = isSummon;
        SetEnemyUnitStat(standIn->unitData, enemyType);
        if (tutorialBoss) SetTutorialMoratoriumStat(standIn->unitData);
    }
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowEffect("enemyCreate", false, enemy, glm::vec3(0.0f), 2.0f);
    return enemy;
}

// Ordinary enemies grow with the city level and the villain gauge; bosses and clones follow the
// challenge factor instead. An origin of 100 at level 2 with 1.06 and a gauge factor of 1.25 gives
// 112.36 * 1.25 = 140.45, rounded up to 141; a boss with a factor of 1.5 gets 150.
int BattleMapLoader::ConvertStat(const std::string& enemyType, int cityLevel, float villainGaugeAffi, int originValue,
                                 float raised, float challengeAffi) {
    // Held to the int range: a challenge level far up (a damaged save) scales past it.
    if (enemyType == "boss" || enemyType == "clone") return CeilToInt(static_cast<float>(originValue) * challengeAffi);
    const float grown = std::pow(raised, static_cast<float>(cityLevel)) * static_cast<float>(originValue);
    return CeilToInt(grown * villainGaugeAffi);
}

UnitData BattleMapLoader::StatsOfRow(const std::vector<std::string>& row, const SpawnStatInput& input) {
    // A short row is no error: a missing cell reads as an empty string, which turns into 0 where a
    // number is wanted.
    const auto cell = [&row](size_t column) { return column < row.size() ? row[column] : std::string(); };
    const auto number = [&cell](size_t column) { return static_cast<float>(std::atof(cell(column).c_str())); };
    UnitData unit;
    // Read first, because ConvertStat picks its rule by the type.
    unit.type = cell(2);
    // Half the gauge counts as a percentage: 50 gives 1.25 and 99 gives 1.495. From 100 on the
    // factor is 1 again.
    const float gauge = input.villainGauge < 100.0f ? 1.0f + input.villainGauge * 0.5f * 0.01f : 1.0f;
    // Power grows by 6 percent a city level and health below by 22, so toughness runs ahead: at
    // level 3 the factors are about 1.19 and 1.82.
    unit.power = static_cast<float>(
        ConvertStat(unit.type, input.cityLevel, gauge, std::atoi(cell(3).c_str()), 1.06f, input.levelAffiPower));
    unit.name = cell(1);
    unit.health = unit.health100 = static_cast<float>(
        ConvertStat(unit.type, input.cityLevel, gauge, std::atoi(cell(4).c_str()), 1.22f, input.levelAffiHealth));
    unit.defense = number(5);
    unit.speed = number(6);
    unit.range = number(7);
    unit.viewName = cell(8);
    return unit;
}

// The first row with the key wins. When none matches, the error is logged and only the name is
// set, so the unit keeps the values its prefab gave it.
void BattleMapLoader::SetEnemyUnitStat(UnitData& unit, const std::string& enemyType) const {
    const std::vector<std::string>* row = nullptr;
    for (size_t r = 1; r < enemyUnitData.size() && !row; ++r)
        if (enemyUnitData[r].size() > 1 && enemyUnitData[r][1] == enemyType) row = &enemyUnitData[r];
    if (!row) {
        engine::Log::Errorf("{} 에 해당하는 적이 EnemyGroupData/enemyStatData 에 없음", enemyType);
        unit.name = enemyType;
        return;
    }
    // The input's own defaults stand in for whichever manager is absent.
    SpawnStatInput input;
    if (const GameManager* gm = GameManager::Instance()) {
        input.villainGauge = gm->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat();
        input.cityLevel = gm->dataJSON["ID"]["CITY_LEVEL"].AsInt();
    }
    if (const MainBattleManager* battle = MainBattleManager::Instance()) {
        input.levelAffiPower = battle->levelAffiPower;
        input.levelAffiHealth = battle->levelAffiHealth;
    }
    unit = StatsOfRow(*row, input);
}

// Fixed values make this fight the same at any city level; speed, range and names stay as the
// table gave them.
void BattleMapLoader::SetTutorialMoratoriumStat(UnitData& unit) const {
    unit.power = 10.0f;
    unit.health = unit.health100 = 500.0f;
    unit.defense = 0.0f;
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->isAfterTutorialMoratorium = true;
}

// Plays the entrance in order: music and title, the hero's landing, the HUD, and last the end of
// the pause. References are fetched again after the waits, because objects may have gone
// meanwhile.
engine::Routine BattleMapLoader::AppearUser() {
    co_await engine::Wait(kAppearWaitSeconds);
    const MainBattleManager* battle = MainBattleManager::Instance();
    const bool bossMusic = battle && (battle->isStoryBattle || battle->isChallengeBattle);
    if (SoundController::Instance()) SoundController::Instance()->PlayBGM(bossMusic ? "bossBattle" : "battleBGM1", true);
    // The flow plays the big title on its own routines (it lives as long as the scene); the entrance
    // waits the title's length.
    if (MainBattleController* flow = mainBattleController.Get()) flow->StartRoutine(flow->ShowTitleRoutine("start"));
    co_await engine::Wait(kTitleSeconds);
    co_await engine::Wait(0.5f);
    if (engine::GameObject* hero = userUnit.Get()) {
        // Until now the hero was inactive and the camera rig rested on the map's centre; from here
        // it follows. The landing is started on the active object.
        hero->SetActive(true);
        if (auto* rig = hero->GetComponent<RigController>()) rig->HeroLanding();
    }
    co_await engine::Wait(kLandingSeconds);
    if (engine::GameObject* canvas = engine::World::Get().Find("UICamera/UI/UICanvas", true)) canvas->SetActive(true);
    if (BattleUIController* hud = FindHud()) {
        hud->StartRoutine(hud->ShowPassiveSkill());
        // Left out in a debug battle, where no map was built and the monitor has no totals to
        // show.
        if (!(battle && battle->isDebug)) hud->SetMonitorInit();
        engine::GameObject* group = enemyGroup.Get();
        // Only the group's first child is looked at, so a boss gets its bar here when it was the
        // first enemy spawned.
        engine::GameObject* first = group ? group->Child(0) : nullptr;
        auto* boss = first ? first->GetComponent<EnemyAction>() : nullptr;
        if (boss && boss->unitData.type == "boss") hud->SetEnemyGaugeBoss(boss);
    }
    // Lifted last, and the clock starts right after, so battleTime leaves out the entrance.
    if (GameManager* gm = GameManager::Instance()) gm->pauseBattle = false;
    StartRoutine(BattleCount());
}

// Has no end of its own. The tenth is added before the wait, so the count reads 0.1 at once and
// runs up to one step ahead.
engine::Routine BattleMapLoader::BattleCount() {
    for (;;) {
        battleTime += 0.1f;
        co_await engine::Wait(0.1f);
    }
}

// Keeps its own time beside AppearUser: battleStartBool turns true after a fixed wait, whether or
// not the entrance is over, so a change to the entrance's waits has to be matched here.
engine::Routine BattleMapLoader::StartMission() {
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->SetBattleStartInit();
    co_await engine::Wait(kMissionStartSeconds);
    if (MainBattleController* flow = mainBattleController.Get()) flow->battleStartBool = true;
}
