// The state of the current battle that survives scene changes.
#include "combat/state/MainBattleManager.h"

#include <optional>
#include <string>
#include <vector>

#include "core/state/CityTileGrid.h"
#include "core/state/GameModes.h"
#include "core/state/GameStateHolders.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace {
// Rows of the stage table per villain.
constexpr size_t kStageRowsPerVillain = 10;
// Seconds after the last hit until a combo ends.
constexpr float kComboSeconds = 5.0f;
// The combo number shows from this hit on.
constexpr int kComboShownFrom = 3;
}  // namespace

// A second object that fails the claim leaves at once, so the shared GameModes flags of the battle
// state already standing are not reset. The one that wins starts with 5 x 5 blank grids, which can
// be indexed before a location is chosen; CopyCityTiles later replaces them with grids of
// battleMapSize.
void MainBattleManager::Awake() {
    if (!ClaimInstance(this)) return;
    HoldGameState(gameObject);
    GameModes::nowBattle = false;
    GameModes::debugBattle = false;
    _keyTileClass.assign(5, std::vector<std::string>(5));
    _keyTileClassDetail = _keyTileClassVariation = _keyTileClass;
    _keyTileRotation.assign(5, std::vector<int>(5, 0));
}

void MainBattleManager::Start() {
    // An object that lost the claim in Awake loads no tables.
    if (Instance() == this) SetInit();
}

void MainBattleManager::OnDestroy() {
    // The same check guards the end: destroying a duplicate must not release the role or switch
    // the flags off under the instance that holds it.
    if (Instance() != this) return;
    ReleaseInstance(this);
    GameModes::nowBattle = false;
    GameModes::debugBattle = false;
}

void MainBattleManager::SetInit() {
    enemyStageData = SaveDataController::LoadCsvData("EnemyGroupData/enemyStageData");
    enemyUnitData = SaveDataController::LoadCsvData("EnemyGroupData/enemyStatData");
    villainKeyNameDic.clear();
    SpriteDictionary* sprites = SpriteDictionary::Instance();
    // Row 0 holds the headings. In the data rows column 1 is the unit key and column 8 the shown
    // name; a row too short for a key is skipped, and one without column 8 gets an empty name.
    for (size_t row = 1; row < enemyUnitData.size(); ++row) {
        const std::vector<std::string>& cells = enemyUnitData[row];
        if (cells.size() < 2) continue;
        if (sprites) SpriteDictionary::AddIcon(sprites->enemyIconSpr, "Sprite/enemyIcon/", cells[1]);
        villainKeyNameDic.emplace_back(cells[1], cells.size() > 8 ? cells[8] : std::string());
    }
    // Comes after the loop because StageList looks the villains' names up in villainKeyNameDic.
    m_stageJSON = StageList(enemyStageData, villainKeyNameDic);
}

engine::Json MainBattleManager::StageList(const CsvTable& stageData,
                                          const std::vector<std::pair<std::string, std::string>>& names) {
    engine::Json stage = engine::Json::Array();
    // The division drops an incomplete last block: 25 rows are 24 data rows and give 2 villains.
    // The empty table is tested first because size() - 1 is unsigned and would wrap to a huge
    // number.
    const size_t villains = stageData.empty() ? 0 : (stageData.size() - 1) / kStageRowsPerVillain;
    for (size_t i = 0; i < villains; ++i) {
        // Blocks start at rows 1, 11, 21 and so on.
        const std::vector<std::string>& cells = stageData[kStageRowsPerVillain * i + 1];
        const std::string key = cells.empty() ? std::string() : cells[0];
        std::string name;
        // The search runs to the end, so the last entry wins when a key occurs twice; an unknown
        // key leaves the name empty.
        for (const auto& [unitKey, shown] : names)
            if (unitKey == key) name = shown;
        engine::Json entry = engine::Json::Object();
        entry["KEY"] = key;
        entry["NAME"] = name;
        entry["LEVEL"] = i < 2 ? 1 : 0;
        stage.Add(entry);
    }
    engine::Json list = engine::Json::Object();
    list["STAGE"] = stage;
    list["NOW_VILLAIN"] = 1;
    list["NOW_STAGE"] = 15;
    return list;
}

// Both parameters are taken by value, so they live in the coroutine's frame and still exist when
// the wait is over. An empty method just lets the time pass.
engine::Routine MainBattleManager::ExternalRoutine(Action method, float time) {
    co_await engine::Wait(time);
    if (method) method();
}

void MainBattleManager::RestoreTimeScale() { engine::Time::timeScale = NormalTimeScale(); }

void MainBattleManager::ExternalRoutineStarter(Action method, float time) {
    StartRoutine(ExternalRoutine(std::move(method), time));
}

void MainBattleManager::ExternalItenticalRoutineStarter(engine::Routine routine) { StartRoutine(std::move(routine)); }

void MainBattleManager::ShowComboNum() {
    ++comboNum;
    // The old timer is stopped and a new one started below, so the seconds count from the latest
    // hit: hits at 0, 3 and 6 s show "3" at 6 s and hide it at 11 s.
    hideCombo.Stop();
    if (comboNum >= kComboShownFrom) {
        if (engine::Text* text = comboText.Get()) text->SetText(std::to_string(comboNum));
        if (engine::GameObject* combo = comboObj.Get()) {
            combo->SetActive(true);
            // Put back to 95 before the tween to 110, so another hit makes the number pop again.
            combo->transform.localScale = glm::vec3(95.0f);
            engine::DOScale(combo, 110.0f, 0.2f).SetEase(engine::Ease::OutQuint);
        }
    }
    hideCombo = StartRoutine(HideCombo());
}

engine::Routine MainBattleManager::HideCombo() {
    co_await engine::Wait(kComboSeconds);
    // This stops hideCombo, the handle of this very routine, so it stays the last step here.
    ResetComboNum();
}

void MainBattleManager::ResetComboNum() {
    comboNum = 0;
    hideCombo.Stop();
    if (engine::GameObject* combo = comboObj.Get()) combo->SetActive(false);
}

void MainBattleManager::SetBattleStartInit() {
    engine::World& world = engine::World::Get();
    engine::GameObject* combo = world.Find("UICamera/UI/UICanvas/BattleUI/combo", true);
    comboObj = engine::Ref<engine::GameObject>(combo);
    // The number's text sits on the combo's first child. Without the combo object both references
    // are empty, and ShowComboNum goes on counting with nothing shown.
    engine::GameObject* text = combo ? combo->Child(0) : nullptr;
    comboText = engine::Ref<engine::Text>(text ? text->GetComponent<engine::Text>() : nullptr);
    resultCameraObj = engine::Ref<engine::GameObject>(world.Find("UICamera/ResultCamera", true));
    if (!combo) engine::Log::Warning("UICamera/UI/UICanvas/BattleUI/combo 를 찾을 수 없음");
}

void MainBattleManager::BattleEnd() {
    engine::UISystem::Get().SetBlur(true);
    if (engine::GameObject* result = resultCameraObj.Get()) {
        result->SetActive(true);
        if (engine::GameObject* page = result->Child(0)) page->SetActive(true);
    }
    KillAllEnemyAction();
}

void MainBattleManager::BattleEndCommon() { KillAllEnemyAction(); }

void MainBattleManager::KillAllEnemyAction() {
    engine::GameObject* group = engine::World::Get().Find("MainBattleScript/EnemyGroup", true);
    if (!group) return;
    for (const auto& child : group->Children()) {
        BattleEnemyHalt* enemy = nullptr;
        // BattleEnemyHalt is not a component type, so the child's components are tried one by one
        // until one implements it.
        for (const auto& component : child->Components())
            if ((enemy = dynamic_cast<BattleEnemyHalt*>(component.get()))) break;
        // Skipping the dead before the Kill below keeps their death tweens running.
        if (!enemy || !enemy->IsAliveForHalt()) continue;
        engine::TweenSystem::Kill(child.get());
        enemy->HaltForBattleEnd();
    }
}

void MainBattleManager::CopyCityTiles() {
    const int column = battleLocationVector.x;
    // The location stores the row negated: (12, -8, 0) is column 12, row 8.
    const int row = -battleLocationVector.y;
    const int n = battleMapSize > 0 ? battleMapSize : 1;
    const int h = n / 2;
    // The argument's type becomes the cell type, which is why the text grids pass std::string()
    // and not a literal.
    const auto grid = [n](auto value) {
        return std::vector(static_cast<size_t>(n), std::vector(static_cast<size_t>(n), value));
    };
    // Blanked before the city is looked up, so tiles of an earlier location cannot linger when no
    // city stands.
    _keyTileClass = grid(std::string());
    _keyTileClassDetail = grid(std::string());
    _keyTileClassVariation = grid(std::string());
    _keyTileRotation = grid(0);
    const CityTileGrid* city = CityTileGrid::current;
    if (!city) return;
    for (int r = row - h; r <= row + h; ++r) {
        for (int c = column - h; c <= column + h; ++c) {
            // Near the map's edge part of the square lies outside; those cells keep their blank
            // values.
            if (r < 0 || c < 0 || r >= city->Rows() || c >= city->Columns()) continue;
            const std::optional<CityTileCell> cell = city->CellAt(c, r);
            if (!cell) continue;
            // With size 7, h is 3: around row 8, column 12 the loops cover rows 5 to 11 and
            // columns 9 to 15, and city tile (5, 9) lands in cell [0][0].
            const size_t i = static_cast<size_t>(r - row + h);
            const size_t j = static_cast<size_t>(c - column + h);
            _keyTileClass[i][j] = cell->tileClass;
            _keyTileClassDetail[i][j] = cell->tileClassDetail;
            _keyTileClassVariation[i][j] = cell->tileClassVariation;
            _keyTileRotation[i][j] = cell->rotation;
        }
    }
}
