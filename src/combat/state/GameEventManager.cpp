// The battle set-up: enemy list from the battle area's buildings or the story boss, and its waves.
#include "combat/state/GameEventManager.h"

#include "core/state/GameStateHolders.h"

#include <algorithm>
#include <optional>

#include "core/save/SaveDataController.h"
#include "core/state/CityTileGrid.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// Without a GameManager the level counts as 0, so the set-up still works with the lowest limits.
int CityLevel() { return GameManager::Instance() ? GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"].AsInt() : 0; }

// Enemy kinds of the first data rows of the enemy stat table that the city level admits.
std::vector<std::string> CandidateKinds(const std::vector<std::vector<std::string>>& enemyUnitData) {
    const int level = std::clamp(CityLevel(), 0, 9);
    // Row 0 is the header, so the data rows number one less than the table's size. The size is
    // cast to int first: an empty table gives -1, the loop below does not run and the list stays
    // empty. With a limit of 8 and a table of 6 rows, 5 rows are read.
    const int rows = std::min(
        {GameEventManager::enemyTypeLimit[static_cast<size_t>(level)], 20, static_cast<int>(enemyUnitData.size()) - 1});
    std::vector<std::string> kinds;
    for (int row = 1; row <= rows; ++row)
        if (enemyUnitData[static_cast<size_t>(row)].size() > 1)
            kinds.push_back(enemyUnitData[static_cast<size_t>(row)][1]);
    return kinds;
}

}  // namespace

// An object that fails to claim the instance stops here and loads nothing. A table that cannot be
// loaded leaves its list as it was, and the set-up methods below handle empty tables.
void GameEventManager::Awake() {
    if (!ClaimInstance(this)) return;
    HoldGameState(gameObject);
    if (auto table = SaveDataController::TryLoadCsvData("EnemyGroupData/storyEventList")) storyEventList = *table;
    if (auto table = SaveDataController::TryLoadCsvData("EnemyGroupData/enemyStatData")) enemyUnitData = *table;
    if (auto table = SaveDataController::TryLoadCsvData("EnemyGroupData/normalEventList")) normalEventList = *table;
}

void GameEventManager::OnDestroy() { ReleaseInstance(this); }

int GameEventManager::EnemyCount(const std::string& key) const {
    for (const auto& [kind, count] : totalEnemyDic)
        if (kind == key) return count;
    return 0;
}

void GameEventManager::ClearEnemies() {
    totalEnemyDic.clear();
    waveEnemyDic.clear();
    totalEnemyList.clear();
}

// Keeps two records in step: totalEnemyDic holds one count per kind, totalEnemyList one entry per
// enemy. Adding "a" twice, with 2 and then 3, gives one count of 5 and five list entries. SetWave
// uses up only the list, so EnemyCount still answers after the waves are drawn.
void GameEventManager::SetEnemy(bool isNew, const std::string& key, int count) {
    if (isNew) ClearEnemies();
    auto found =
        std::find_if(totalEnemyDic.begin(), totalEnemyDic.end(), [&](const auto& entry) { return entry.first == key; });
    if (found == totalEnemyDic.end()) totalEnemyDic.emplace_back(key, count);
    else found->second += count;
    totalEnemyList.insert(totalEnemyList.end(), static_cast<size_t>(std::max(count, 0)), key);
}

// Gathers enemies from the 5 by 5 block of cells around the chosen tile, then splits them into
// waves. The old lists are cleared first, and SetWave runs on failure too, so a failed set-up
// leaves zero waves and not those of the previous battle.
void GameEventManager::SaveBattleLocationEnemy(engine::GameObject* selectedTile) {
    ClearEnemies();
    const CityTileGrid* grid = CityTileGrid::current;
    const std::optional<glm::ivec2> picked = grid ? grid->CellOf(selectedTile) : std::nullopt;
    if (!picked || grid->Columns() <= 0 || grid->Rows() <= 0) {
        engine::Log::Error("전투 위치 타일을 찾을 수 없어 적 목록을 만들지 못했습니다");
        SetWave();
        return;
    }
    const std::vector<std::string> candidates = CandidateKinds(enemyUnitData);
    if (enemyUnitData.empty()) engine::Log::Warning("EnemyGroupData/enemyStatData 표가 없어 건물의 적을 그대로 씁니다");
    engine::Random& random = engine::Random::Game();
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // A cell beyond the city's edge is empty ground, as the battle map shows it: the edge
            // building is counted once, not once for every offset that falls outside.
            const int x = picked->x + dx;
            const int y = picked->y + dy;
            if (x < 0 || y < 0 || x >= grid->Columns() || y >= grid->Rows()) continue;
            const std::optional<CityTileCell> cell = grid->CellAt(x, y);
            if (!cell || cell->tileType.empty()) continue;
            const std::string& tileType = cell->tileType;
            const char kind = tileType[0];
            // Tiles whose type starts with one of these letters add no enemies.
            if (kind == 'w' || kind == 'W' || kind == 'e') continue;
            // The second character gives the number of enemies when it is 1, 2 or 3. A type
            // starting "a2" brings two; "a7", or a single letter, brings one.
            const int count = tileType.size() > 1 && tileType[1] >= '1' && tileType[1] <= '3' ? tileType[1] - '0' : 1;
            std::string key;
            if (const BuildingCatalogue* catalogue = BuildingCatalogue::Instance()) {
                // Buildings are looked up by the first four characters of their type, so types
                // that differ only after those share their enemies.
                const auto enemies = catalogue->buildingEnemyDic.find(tileType.substr(0, 4));
                // Range gives 0 or 1, so only the first two entries can be drawn. The remainder
                // keeps a list of one in range: 1 % 1 is 0.
                if (enemies != catalogue->buildingEnemyDic.end() && !enemies->second.empty())
                    key = enemies->second[static_cast<size_t>(random.Range(0, 2)) % enemies->second.size()];
            }
            // A kind the city level does not admit is replaced by a random admitted one. An empty
            // key fails the test too, so a building without a catalogue entry still brings
            // enemies. With no candidates the building's own kind stands.
            if (!candidates.empty() && std::find(candidates.begin(), candidates.end(), key) == candidates.end())
                key = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
            if (key.empty()) {
                engine::Log::Errorf("{} 건물에 해당하는 적이 없어 건너뜁니다", tileType);
                continue;
            }
            SetEnemy(false, key, count);
        }
    }
    // Passing true discards all that was gathered above, so the tutorial has exactly five enemies
    // of this one kind. It must come after the loop and before the waves are drawn.
    if (MainManager::Instance() && MainManager::Instance()->isTutorial) SetEnemy(true, "experimental", 5);
    SetWave();
}

// A hero challenge uses bossNum as the row directly. Otherwise the row after CLEAR_BOSS is taken:
// a value of 2 leads to row 3, as row 0 is the header.
void GameEventManager::SaveBattleLocationStory(bool isHeroChallenge, int bossNum) {
    int row = isHeroChallenge
                  ? bossNum
                  : (GameManager::Instance() ? GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"].AsInt() : 0) + 1;
    ClearEnemies();
    // Past the last boss the last row answers: nothing reads beyond the table.
    const int lastRow = static_cast<int>(storyEventList.size()) - 1;
    // With 6 rows in the table the last is 5, so a request for row 7 is answered with 5. A table
    // holding only the header has no boss to fall back on and goes on to the error below.
    if (row > lastRow && lastRow >= 1) {
        engine::Log::Warningf("{}번째 보스가 표에 없어 마지막 보스({})로 준비합니다", row, lastRow);
        row = lastRow;
    }
    // The test for row < 1 comes first, so a negative number is not cast to a huge index. Four
    // columns are needed because the enemy's kind is read from column 3.
    if (row < 1 || static_cast<size_t>(row) >= storyEventList.size() ||
        storyEventList[static_cast<size_t>(row)].size() < 4) {
        engine::Log::Errorf("EnemyGroupData/storyEventList 에 {}번째 보스가 없어 보스 전투를 준비하지 못했습니다", row);
        SetWave();
        return;
    }
    SetEnemy(false, storyEventList[static_cast<size_t>(row)][3], 1);
    SetWave();
}

// Draws enemies at random from totalEnemyList, removing each one drawn, into waves numbered from
// 1. As the list is used up, it must be filled again before another call; otherwise that call
// leaves no waves.
void GameEventManager::SetWave() {
    waveEnemyDic.clear();
    // The clamp allows 0 to 10, one level more than CandidateKinds. The entry must be above 0,
    // since the next line divides by it.
    const int size = singleWaveEnemyCountArr[static_cast<size_t>(std::clamp(CityLevel(), 0, 10))];
    // Rounds up so that a remainder gets its own wave: 7 enemies at 3 per wave give (7 + 2) / 3 =
    // 3 waves, of 3, 3 and 1. No enemies give 0 waves.
    const int waves = (static_cast<int>(totalEnemyList.size()) + size - 1) / size;
    engine::Random& random = engine::Random::Game();
    for (int wave = 1; wave <= waves && !totalEnemyList.empty(); ++wave) {
        std::vector<std::string>& drawn = waveEnemyDic[wave];
        for (int i = 0; i < size && !totalEnemyList.empty(); ++i) {
            const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(totalEnemyList.size())));
            drawn.push_back(totalEnemyList[pick]);
            totalEnemyList.erase(totalEnemyList.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    if (!totalEnemyList.empty() && !waveEnemyDic.empty()) {
        auto& last = waveEnemyDic.rbegin()->second;
        last.insert(last.end(), totalEnemyList.begin(), totalEnemyList.end());
        totalEnemyList.clear();
    }
    waveCount = static_cast<int>(waveEnemyDic.size());
}
