// The state of the current battle that survives scene changes: how the battle was chosen, what it
// brings back, and the city tiles it is fought on.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class MainBattleManager : public engine::Component, public engine::Singleton<MainBattleManager> {
public:
    bool isAfterBattle = false;  // a battle map was built; cleared by the city's late step
    bool isEscape = false;       // the player gave up the battle just fought
    bool isAfterTutorialMoratorium = false;
    bool villainGaugeStop = false;
    bool villainGaugeBoost = false;
    float ratioRank = 0.0f;  // 0 best: mean share of people and money lost
    bool isStoryBattle = false;
    bool isBossBattle = false;
    bool isChallengeBattle = false;
    glm::ivec3 battleLocationVector{0};  // (column, -row, 0) of the chosen road
    glm::vec3 realBattleLocationVector{0.0f};
    std::vector<std::string> battleLocationTiles;  // column + "_" + row of the battle area's buildings
    float levelAffiPower = 1.0f;
    float levelAffiHealth = 1.0f;
    // The city tiles around the battle location, copied when a battle starts: cell [i][j] is the city
    // tile at row R + i - h, column C + j - h (h = battleMapSize / 2); "" and 0 outside the city map.
    int battleMapSize = 7;
    std::vector<std::vector<std::string>> _keyTileClass, _keyTileClassDetail, _keyTileClassVariation;
    std::vector<std::vector<int>> _keyTileRotation;

    // --- What the units and enemies read and write (combat/units, combat/enemies) ---
    bool isMissionEnd = false;        // the fight is over: no input, no target search
    bool isDebug = false;             // a test battle started directly in the battle scene
    int netTotalEnemy = 0;            // enemies alive now: +1 per spawn, -1 per death
    float battleMapTimeScale = 1.0f;  // the battle's normal global time scale
    glm::vec3 userUnitVector{0.0f};   // the joystick direction (x, 0, y)
    std::string dmgObj = "battle/dmgNumber";  // object template of the floating damage number
    // Object templates of the minimap dots: [0] the hero's, [1] an enemy's.
    std::array<std::string, 2> minimapDot{"battle/minimapDotUser", "battle/minimapDotEnemy"};
    // Runs `method` once after `time` seconds of game time, on this persistent object: it runs on when
    // the unit that asked is disabled or destroyed (so `method` must hold Refs, never raw units).
    void ExternalRoutineStarter(std::function<void()> method, float time);
    // The same routine, not started: nothing happens until a caller starts it.
    engine::Routine ExternalRoutine(std::function<void()> method, float time);
    // Starts the given routine on this object.
    void ExternalItenticalRoutineStarter(engine::Routine routine);
    // --- end of the units' block ---

    // Claims the role, marks its object as game state and starts out of battle (GameModes::nowBattle)
    // and out of a debug battle (GameModes::debugBattle).
    void Awake() override;
    void OnDestroy() override;
};
