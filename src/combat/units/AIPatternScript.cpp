// The attack-pattern tables: combo flags of the melee units, attack keys of the bosses.
#include "combat/units/AIPatternScript.h"

// Fills the attack tables a component holds: NormalAttackPatterns builds one shared combo table on
// its first call, SetNormalAttackPatternDic copies it into the component and writes the boss
// tables beside it, and ComboFlags searches that copy. Either Start or the first ComboFlags call
// does the filling, so a combo lookup works before Start has run, while a table read directly
// stays empty until one of them has.
const std::vector<std::pair<std::string, std::vector<bool>>>& NormalAttackPatterns() {
    static const std::vector<std::pair<std::string, std::vector<bool>>> table{
        {"doctorBoss", {false, false, true}}, {"electricBoss", {false}},        {"hero", {false, false, false}},
        {"experimental", {false, false}},     {"advancedExperimental", {false, false}},
        {"tankerNormal", {false}},            {"tankerAdvance", {false}},
    };
    return table;
}

void AIPatternScript::SetNormalAttackPatternDic() {
    // Filling again would overwrite the vectors and could leave pointers handed out by ComboFlags
    // dangling.
    if (built) return;
    built = true;
    normalAttackPatternDic = NormalAttackPatterns();
    boss1RangeAttackPatternDic = {
        {"dashAttack0", 0.24f}, {"dashAttack1", 0.24f}, {"jump_attack", 0.55f}, {"attack3", 0.24f}, {"range_attack", 0.0f}};
    boss1MeleeAttackPatternDic = {{"attack4", 0.24f}};
    heroRangeAttackPatternDic = {{"attack3", 0.0f}, {"dash", 0.0f}};
    heroMeleeAttackPatternDic = {{"attack4", 0.0f}, {"attack5", 0.0f}, {"counter_ready", 0.0f}};
    electricBossAttackPatternDic = {{"attack1", 0.0f}, {"attack2", 0.0f}, {"attack3", 0.0f}, {"attack4", 0.0f}};
    const AttackPatternTable fiveAttacks{
        {"attack0", 0.0f}, {"attack1", 0.0f}, {"attack2", 0.0f}, {"attack3", 0.0f}, {"attack4", 0.0f}};
    shadowRunnerAttackPatternDic = fiveAttacks;
    whiteCrystalAttackPatternDic = fiveAttacks;
    amberClusterAttackPatternDic = fiveAttacks;
    soulMakerAttackPatternDic = fiveAttacks;
    // Order counts: position 0 here is attack2, not attack0.
    blackBodyAttackPatternDic = {{"attack2", 0.0f}, {"attack0", 0.0f}, {"attack1", 0.0f}, {"attack3", 0.0f}, {"attack4", 0.0f}};
    giganticPaustAttackPatternDic = {
        {"attack0", 0.0f}, {"attack1", 0.0f}, {"attack2Bind", 0.0f}, {"attack3", 0.0f}, {"attack4", 0.0f}};
    // There is no attack1 entry, so position 1 gives attack2 and position 4 gives attack5.
    grandOriginAttackPatternDic = {{"attack0", 0.0f}, {"attack2", 0.0f}, {"attack3", 0.0f}, {"attack4", 0.0f}, {"attack5", 0.0f}};
    meleeNormalMeleeAttackPatternDic = {{"attack0", 0.0f}, {"attack1", 0.0f}};
    rangeNormalMeleeAttackPatternDic = {{"attack0", 0.0f}, {"attack1", 0.0f}};
}

const std::vector<bool>* AIPatternScript::ComboFlags(const std::string& unitKey) {
    SetNormalAttackPatternDic();
    // Keys must match exactly; "doctorBoss" yields three flags with only the last true. The
    // pointer refers to this component's own copy.
    for (const auto& [key, flags] : normalAttackPatternDic)
        if (key == unitKey) return &flags;
    return nullptr;
}
