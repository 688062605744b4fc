// The boss engage loop: pattern keys drawn by position, warnings, the attack and its follow-up move.
#include "combat/enemies/BossAction.h"

#include <algorithm>

#include <fmt/format.h>

#include "combat/enemies/BossKit.h"
#include "combat/units/RigDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// An engagement that has no pattern to play stands a moment and ends, rather than freezing the boss.
constexpr float kNoPatternSeconds = 1.0f;
// Added to the clip length at the end of a pattern, so the routine outlasts the animation by a
// tenth of a second before EngageSingle goes on to idle.
constexpr float kAfterAnimationSeconds = 0.1f;

}  // namespace

// The result points into `patterns` itself, so it is good only while that script lives. The attack
// type matters for doctorBoss and hero alone, and there every value other than "melee" selects the
// range table.
const AttackPatternTable* BossAction::PatternTableFor(AIPatternScript& patterns, const std::string& unitName,
                                                      const std::string& attackType) {
    patterns.SetNormalAttackPatternDic();
    const bool melee = attackType == "melee";
    if (unitName == "doctorBoss") return melee ? &patterns.boss1MeleeAttackPatternDic : &patterns.boss1RangeAttackPatternDic;
    if (unitName == "hero") return melee ? &patterns.heroMeleeAttackPatternDic : &patterns.heroRangeAttackPatternDic;
    if (unitName == "electricBoss") return &patterns.electricBossAttackPatternDic;
    if (unitName == "shadowRunner") return &patterns.shadowRunnerAttackPatternDic;
    if (unitName == "whiteCrystal") return &patterns.whiteCrystalAttackPatternDic;
    if (unitName == "amberCluster") return &patterns.amberClusterAttackPatternDic;
    if (unitName == "soulMaker") return &patterns.soulMakerAttackPatternDic;
    if (unitName == "blackBody") return &patterns.blackBodyAttackPatternDic;
    if (unitName == "giganticPaust") return &patterns.giganticPaustAttackPatternDic;
    if (unitName == "grandOrigin") return &patterns.grandOriginAttackPatternDic;
    return nullptr;
}

// Null when `cai` is empty or holds an AI that is no BossAI; the pattern then plays without a
// warning and RestrictAction cannot ask for a narrower key.
BossAI* BossAction::AttackAI() const { return dynamic_cast<BossAI*>(cai.Get()); }

// The pattern runs as a routine of its own, and the wait ends when it stops running, whether it
// finished or was stopped. The lambda holds a copy of the handle, so it keeps watching this
// pattern even if the field is given another one.
engine::Routine BossAction::EngageSingle() {
    engageRoutineAction = StartRoutine(EngageSinglePattern());
    const engine::RoutineHandle pattern = engageRoutineAction;
    co_await engine::WaitUntil([pattern] { return !pattern.Running(); });
    if (enemyRigController) enemyRigController->IdleAnimation();
    co_await AIAction::EngageSingle();
}

engine::Routine BossAction::EngageSinglePattern() {
    // A dash that an earlier pattern still waits for belongs to an attack the boss has left.
    dashWait.Stop();
    // A flag left set would release the next WaitDash at once, before the new animation has
    // reached its own dash event.
    startDash = false;
    AIPatternScript* patterns = aIPatternScript.Get();
    const AttackPatternTable* table = patterns ? PatternTableFor(*patterns, unitData.name, attackType) : nullptr;
    if (!table || table->empty()) {
        engine::Log::Error(fmt::format("보스 패턴 표에 \"{}\" 키가 없습니다.", unitData.name));
        co_await engine::Wait(kNoPatternSeconds);
        co_return;
    }
    // The upper bound is exclusive, so a table of four keys draws 0 to 3 and the index stays
    // valid.
    const int drawn = engine::Random::Game().Range(0, static_cast<int>(table->size()));
    BossAI* ai = AttackAI();
    const std::string key = RestrictAction((*table)[static_cast<size_t>(drawn)].first, unitData.name, *table, ai);
    float delay = 0.0f;
    for (const auto& [name, seconds] : *table)
        if (name == key) delay = seconds;
    float warning = 0.0f;
    if (ai) {
        // The warning is found by name: the key "jump_attack" asks for "jump_attackCaution". A key
        // without one leaves the wait at zero and the target lock as it was.
        if (std::optional<float> w = ai->CallCaution(key + "Caution")) {
            nowTargetLock = true;
            warning = *w;
        }
    }
    co_await engine::Wait(warning);
    // The delay counts from the start of the clip, not from its end. With a 1.67 s warning, a 0.5
    // s delay and a 2 s clip, the follow-up move comes at 2.17 s and the pattern ends at 4.27 s.
    const float length = enemyRigController ? enemyRigController->AttackAnimation(key, false) : 0.0f;
    co_await engine::Wait(delay);
    ActionMovePattern(key);
    co_await engine::Wait(length + kAfterAnimationSeconds);
    dashWait.Stop();
}

// amberCluster and blackBody drop the drawn key for a choice by distance, soulMaker and
// grandOrigin let their AI choose, and the others keep the draw. A choice that is not in the table
// falls back to the drawn key.
std::string BossAction::RestrictAction(const std::string& originAniName, const std::string& bossName,
                                       const AttackPatternTable& table, BossAI* enemyAttackAI) {
    std::string key = originAniName;
    if (bossName == "amberCluster" || bossName == "blackBody") key = CheckMeleeAttack(table);
    else if ((bossName == "soulMaker" || bossName == "grandOrigin") && enemyAttackAI)
        key = enemyAttackAI->RestrictPattern(originAniName, table);
    for (const auto& entry : table)
        if (entry.first == key) return key;
    engine::Log::Warning(fmt::format("{} 의 패턴 \"{}\" 이 표에 없어 \"{}\" 로 바꿉니다", bossName, key, originAniName));
    return originAniName;
}

// `position` must be a valid index. With several keys, a draw of 31 at distance 1.9 gives the
// first key, while a draw of 30, or a distance of exactly 2, gives the entry at `position`.
std::string BossAction::CloseOrOther(const AttackPatternTable& table, int r, float distance, int position) {
    if (table.empty()) return "";
    if (table.size() == 1 || (r >= kBossCloseDraw && distance < kBossCloseDistance)) return table.front().first;
    return table[static_cast<size_t>(position)].first;
}

// Draws 31 to 99 are the 69 close ones out of 100. The second draw starts at 1 to leave out the
// first key; a table of one key skips it, since that range would be empty.
std::string BossAction::CheckMeleeAttack(const AttackPatternTable& table) {
    engine::Random& random = engine::Random::Game();
    const int r = random.Range(0, 100);
    const int position = table.size() > 1 ? random.Range(1, static_cast<int>(table.size())) : 0;
    return CloseOrOther(table, r, targetDistance, position);
}

void BossAction::ActionMovePattern(const std::string& aniName) {
    const std::string& name = unitData.name;
    if (name == "doctorBoss") {
        if (aniName == "range_attack" || aniName == "attack3" || aniName == "attack4" || aniName == "jump_attack")
            return;
        if (target) MoveAfterAction(true, DistanceToTarget(), kBossLungeSeconds, engine::Ease::OutQuint);
    } else if (name == "hero") {
        // The distance is taken now, not when the dash starts: a target 5 away gives a dash of 4.
        // One at 0.6 gives -0.4, which WaitDash raises to zero.
        if (aniName == "attack3") StartDashWait(kHeroFinishDash);
        else if (aniName == "dash") StartDashWait(DistanceToTarget() - 1.0f);
    }
}

// Stopping the old wait first keeps at most one pending; two would compete for the same startDash
// flag.
void BossAction::StartDashWait(float distance) {
    dashWait.Stop();
    dashWait = StartRoutine(WaitDash(distance));
}

engine::Routine BossAction::WaitDash(float distance) {
    co_await engine::WaitUntil([this] { return startDash; });
    startDash = false;
    // The dash runs its own length along the line to the target taken when the attack began; a
    // target already nearer than the stop short of it leaves the boss where it is.
    if (target) MoveAfterAction(false, std::max(distance, 0.0f), kBossLungeSeconds, engine::Ease::OutQuint);
}
