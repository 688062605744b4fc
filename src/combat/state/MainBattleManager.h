// The state of the current battle that survives scene changes: how the battle was chosen, what it
// brings back, the city tiles it is fought on, the counters of the fight, the hero's combo and the
// delayed calls that outlive the unit that asked for them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/save/SaveDataController.h"
#include "engine/json/Json.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
}

// What the battle state asks of a living enemy when the fight ends: the enemy floor's unit
// implements it, so the state can freeze the living enemies without knowing their classes.
class BattleEnemyHalt {
public:
    virtual ~BattleEnemyHalt() = default;
    // True while the unit's health is above 0.
    virtual bool IsAliveForHalt() const = 0;
    // Tweens killed, the attack routines stopped, the idle animation played.
    virtual void HaltForBattleEnd() = 0;
};

class MainBattleManager : public engine::Component, public engine::Singleton<MainBattleManager> {
public:
    using Action = std::function<void()>;

    // How the battle was chosen and where it stands.
    bool isAfterBattle = false;  // the scene being entered follows a battle; cleared by the city's late step
    bool isMissionEnd = false;   // the fight is over: no input, no target search, no wave steps
    bool isEscape = false;       // the player gave up the battle just fought
    bool isDebug = false;        // a test battle started in the battle scene: no map, waves or enemies
    bool isAfterTutorialMoratorium = false;
    bool isMoratoriumTutorial = false;
    bool isInit = false;  // the city map has been built once in this run
    bool villainGaugeStop = false;
    bool villainGaugeBoost = false;
    bool crystalRadar = false, materialRadar = false, cashRadar = false;
    float ratioRank = 0.0f;  // 0 best: mean share of people and money lost
    bool isStoryBattle = false;
    bool isBossBattle = false;
    bool isChallengeBattle = false;
    int stageLevel = 0;
    glm::ivec3 battleLocationVector{0};  // (column, -row, 0) of the chosen road
    glm::vec3 realBattleLocationVector{0.0f};
    std::vector<std::string> battleLocationTiles;  // column + "_" + row of the battle area's buildings
    float levelAffiPower = 1.0f;
    float levelAffiHealth = 1.0f;
    std::string challengeKey;
    std::string challengeRewardType;
    int challengeRewardCount = 0;
    // The city tiles around the battle location, copied when it is chosen and when a battle starts:
    // cell [i][j] is the city tile at row R + i - h, column C + j - h (h = battleMapSize / 2); "" and 0
    // outside the city map.
    int battleMapSize = 7;
    std::vector<std::vector<std::string>> _keyTileClass, _keyTileClassDetail, _keyTileClassVariation;
    std::vector<std::vector<int>> _keyTileRotation;

    // The tables of the battle, loaded at start.
    CsvTable enemyUnitData;   // "EnemyGroupData/enemyStatData"
    CsvTable enemyStageData;  // "EnemyGroupData/enemyStageData"
    std::vector<std::pair<std::string, std::string>> villainKeyNameDic;  // unit key -> shown name
    engine::Json m_stageJSON = engine::Json::Object();                  // the villain stage list

    // Counters of the running battle.
    int netTotalEnemy = 0;  // enemies alive now
    int damagedPeople = 0;
    int damagedMoney = 0;
    int rewardSafety = 0;
    float totalDmg = 0.0f;
    int comboNum = 0;

    // The hero's state that its parts share.
    glm::vec3 userUnitVector{0.0f};
    bool isUserAttacking = false, isUserCharging = false, isUserDashing = false, isUserDefensing = false;
    bool joystickBlock = false;
    int vectorAffi = 1;
    engine::Ref<engine::GameObject> userTarget;
    int chargingLevel = 0, oldChargingLevel = 0;
    float battleMapTimeScale = 1.0f;  // the battle's normal time scale, restored after slow motion

    // Found at battle start.
    engine::Ref<engine::GameObject> comboObj;
    engine::Ref<engine::Text> comboText;
    engine::Ref<engine::GameObject> resultCameraObj;

    // --- What the units and enemies read and write (combat/units, combat/enemies) ---
    std::string dmgObj = "battle/dmgNumber";  // object template of the floating damage number
    // Object templates of the minimap dots: [0] the hero's, [1] an enemy's.
    std::array<std::string, 2> minimapDot{"battle/minimapDotUser", "battle/minimapDotEnemy"};
    // The battle map's spawner while a battle map is up (empty otherwise): one enemy of a unit key on a
    // road tile, `isSummon` for an enemy called up during the fight. The summoner boss asks it.
    std::function<engine::GameObject*(const std::string& enemyType, bool isSummon)> createEnemyOnTile;
    // --- end of the units' block ---

    // Claims the role, marks its object as game state and starts out of battle (GameModes::nowBattle)
    // and out of a debug battle (GameModes::debugBattle).
    void Awake() override;
    // Loads the tables, the enemy icons, the villain names and the stage list.
    void Start() override;
    void OnDestroy() override;

    // The tables and lists of the start, again (also after a table changed in tests).
    void SetInit();
    // The city tiles around `battleLocationVector` into the battle grids, from the city that stands
    // (grids of "" when none does). Every new battle location copies them, so a battle started
    // without the battle button (the tutorial's boss) is fought on the tiles where it is.
    void CopyCityTiles();
    // The villain stage list of a stage table: one villain per block of 10 data rows, its key in the
    // block's first row; the first two open (level 1), the others locked (0).
    static engine::Json StageList(const CsvTable& stageData,
                                  const std::vector<std::pair<std::string, std::string>>& names);

    // The battle's normal time scale (1 with no battle state), and the world's time put back to it
    // after a slow motion or a punch.
    static float NormalTimeScale() {
        const MainBattleManager* battle = Instance();
        return battle ? battle->battleMapTimeScale : 1.0f;
    }
    static void RestoreTimeScale();

    // Waits `time` seconds on this persistent object, then calls `method` once.
    void ExternalRoutineStarter(Action method, float time);
    // The same routine, not started: nothing happens until a caller starts it.
    static engine::Routine ExternalRoutine(Action method, float time);
    // Starts the given routine on this object.
    void ExternalItenticalRoutineStarter(engine::Routine routine);

    // One more hero hit: the number shows from the third hit on and hides 5 s after the last.
    void ShowComboNum();
    // The combo ends: count 0, number hidden.
    void ResetComboNum();

    // Finds the combo object and its text and the result camera of the battle scene.
    void SetBattleStartInit();
    // The victory's end: blur on, result camera and its page shown, the living enemies frozen.
    void BattleEnd();
    // The hero's fall: the living enemies frozen.
    void BattleEndCommon();
    // Freezes every enemy that is still alive; the dead finish their death.
    void KillAllEnemyAction();

private:
    engine::Routine HideCombo();
    engine::RoutineHandle hideCombo;
};
