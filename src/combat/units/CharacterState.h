// The hero's states in battle: idle, moving, attacking in combos, dashing, guarding, casting a skill
// and knocked down. Each physics step the hero's input picks the next state (KeyInput); entering a
// state runs its actions (Enter). Timers, animation events and enemy hits change the state from
// outside through UserAction::SetState.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}
class UserAction;
class CharacterMove;
class CharacterAttack;
class CharacterIdle;
class CharacterDash;
class CharacterDefense;
class CharacterSkill;
class CharacterDown;

class CharacterState {
public:
    virtual ~CharacterState() = default;
    // The class name, exactly ("CharacterMove"); the battle tutorial compares it as text.
    virtual std::string_view Name() const = 0;
    // The next state for this step's input; every state answers.
    virtual CharacterState* KeyInput(UserAction& user) = 0;
    virtual void Enter(UserAction& /*user*/) {}
    virtual void Exit(UserAction& /*user*/) {}

    // States are told apart by class, never by the instance.
    bool SameClass(const CharacterState* other) const { return other && other->Name() == Name(); }

    // The shared state of each class, made once for the whole run.
    // Each battle's hero starts them afresh: nothing of the last battle's combo, guard or cast carries
    // over, so a battle plays the same from the same seed.
    static void ResetSharedStates();
    static CharacterMove characterMove;
    static CharacterAttack characterAttack;
    static CharacterIdle characterIdle;
    static CharacterDash characterDash;
    static CharacterDefense characterDefense;
    static CharacterSkill characterSkill;
    static CharacterDown characterDown;

    // The hero the state last entered with; its delayed actions act on this one.
    engine::Ref<UserAction> m_userAction;
};

// The hero stands.
class CharacterIdle : public CharacterState {
public:
    std::string_view Name() const override { return "CharacterIdle"; }
    CharacterState* KeyInput(UserAction& user) override;
    void Enter(UserAction& user) override;
};

// The hero walks: each entry is one movement step.
class CharacterMove : public CharacterState {
public:
    std::string_view Name() const override { return "CharacterMove"; }
    CharacterState* KeyInput(UserAction& user) override;
    void Enter(UserAction& user) override;
};

// Normal attacks in a combo of six steps, and the counter attack after a parry.
class CharacterAttack : public CharacterState {
public:
    static constexpr int kComboSteps = 7;
    static constexpr int kLastComboStep = kComboSteps - 1;

    int actionCombo = 0;  // index of the combo step, 0 to 6
    // Animation of each step: 0 "attack_normal", 1 "attack_normal2", 2 "attack_normal3".
    std::array<int, kComboSteps> actionNum{0, 0, 0, 1, 0, 1, 2};
    // Base recovery of each step in seconds.
    std::array<float, kComboSteps> attackDelayArr{0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 1.2f};
    float delayAffi = 1.0f;        // the attack-speed factor at the attack (lower is faster)
    float comboOKTimeAffi = 1.5f;  // factor of the combo window
    engine::Ref<engine::GameObject> target;
    glm::vec3 targetVector{0.0f};
    std::array<float, kComboSteps> comboOKTime{0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f};

    std::string_view Name() const override { return "CharacterAttack"; }
    CharacterState* KeyInput(UserAction& user) override;
    void Enter(UserAction& user) override;
    // The attack proper after the recovery gate: the skill state spends the gauge here instead.
    virtual void AttackProcess(bool immediateGaugeUse);

    // One combo step: the recovery gate, then the attack (or only the recovery timers).
    void Action();
    void CriticalHit();
    void AttackAction();
    void CheckCombo(float afterAttackTime);
    void NormalAttack();
    void MoveHitSource();
    void ShowAttackEffect();
    // The recovery timers: the hit source back after 0.1 s, the state back to Idle after the step's
    // recovery.
    void SetIdle();
    void ResetHitSource();
    void ResetStatus();
    void ResetUnitSetting();
    // The lunge: the hero moves `distance` toward the stick's way, or the near target.
    void MoveAfterAction(float distance, float time, engine::Ease ease);
    void ParryingAttack(UserAction& user);

protected:
    // Seconds of the current step's recovery.
    float RecoverySeconds() const;
};

// The dash: the hero darts along the stick (or the way it faces) and cannot be hit meanwhile.
class CharacterDash : public CharacterState {
public:
    static constexpr float kDashSeconds = 0.3f;
    static constexpr float kDashMass = 5.0f;
    static constexpr float kNormalMass = 0.1f;

    std::string_view Name() const override { return "CharacterDash"; }
    CharacterState* KeyInput(UserAction& user) override { (void)user; return this; }
    void Enter(UserAction& user) override;
    // The "dashGo" event: the move itself.
    void DashAction(engine::GameObject* characterObject);
    void DashEnd();
};

// The guard, held with W.
class CharacterDefense : public CharacterState {
public:
    std::string_view Name() const override { return "CharacterDefense"; }
    CharacterState* KeyInput(UserAction& user) override;
    void Enter(UserAction& user) override;
};

// A skill being cast, from the equipped skill items: the normal skill (levels 1 to 3, one level of
// SP) or the expert skill (level 4, the whole gauge). It ignores input; the animation driver's events
// time its strike and its end. Every cast ends: at the end of its animation (the dash for escape, the
// emission for the buffs), or at once when the hero is knocked down, the battle ends or the hero
// leaves the scene; whatever a cast changed for a while (slow motion, the damage factor, dash range,
// defence, attack speed) goes back to what it was.
class CharacterSkill : public CharacterAttack {
public:
    static constexpr int kSkillLevels = 5;
    static constexpr int kChainTargets = 5;     // enemies one chain lightning reaches
    static constexpr float kChainReach = 4.0f;  // from the hero to the first, and from each to the next

    glm::vec3 axis{0.0f, 0.0f, 1.0f};  // reference direction for the rotation of projectiles
    std::array<float, kSkillLevels> heroChargeAffiArr{1.5f, 1.75f, 2.0f, 2.25f, 2.5f};
    std::array<float, kSkillLevels> explosionBallAffiArr{2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
    std::array<float, kSkillLevels> escapeAffiArr{2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
    std::array<int, kSkillLevels> buffTimeArr{10, 12, 15, 17, 20};          // seconds of the expert buff
    std::array<int, kSkillLevels> emergencyRestoreAffi{10, 12, 15, 17, 20};  // percent of full HP
    std::array<float, kSkillLevels> finalStrikeAffi{1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
    // Damage factor of each chain lightning strike, as the skill's description gives it.
    std::array<float, kSkillLevels> chainLighteningAffiArr{1.2f, 1.4f, 1.6f, 1.85f, 2.1f};
    float originDash = 0.0f;              // "dashRange" before the escape's long dash
    float stoneBodyDefenseOrigin = 0.0f;  // "defense" before stoneBody
    float speedUpAttackSpeedOrigin = 0.0f;  // "attackSpeed" before speedUp

    std::string_view Name() const override { return "CharacterSkill"; }
    CharacterState* KeyInput(UserAction& user) override { (void)user; return this; }
    void Enter(UserAction& user) override;
    void AttackProcess(bool immediateGaugeUse) override;

    // Why a cast ends before its own end.
    enum class EndReason { KnockedDown, BattleOver, HeroGone };
    // A cast of this hero runs (from its entry to its end).
    bool Casting(const UserAction* user) const;
    // An expert buff of this hero runs.
    bool BuffRunning(const UserAction* user) const;
    // Ends the running cast at once. The battle's end and the hero leaving also end a running buff;
    // when the hero leaves, only the hero's stats and the world's time are put back.
    void EndCast(UserAction& user, EndReason reason);

    // The equipped skills as a cast reads them: unknown keys are heroCharge and powerBuff.
    static std::string NormalSkillKey();
    static std::string ExSkillKey();
    // A level as an index into the tables of five.
    static size_t LevelIndex(int level);

    // --- The cast (from Enter) and its steps ---
    void Action();
    void normalSkillPowerCharge();
    void ExplosionBallAni();
    void EscapeAni();
    void EnergySteal();
    void Bind();
    void Poison();
    void EmergencyRestore();
    void ExpertSkillEnergyBuff();
    void FinalStrike();
    void OneShotOneKillAction();
    void ChainLightening();
    void ShootProjectileEffect(const std::string& name);
    // The nearest living enemy within reach of `from` that this chain has not struck yet.
    engine::GameObject* FindNearestNewTarget(const glm::vec3& from, const std::vector<engine::GameObject*>& struck);
    void ResetEscape();
    void EnergyBuff_EmissionEffect();
    void EnergyBuff_SkillEffect(float buffTime);
    void EnergyBuff_SkillDeactive();

    // --- Strikes, from the animation driver ---
    void NormalSkillPowerChargeAction();
    void ExplosionBall();
    void EscapeAction();
    void EnergyStealAction();
    void BindAction();
    void PoisonAction();
    void EmergencyRestoreAction();
    void FinalStrikeAction();
    void ChainLighteningAction();
    // The buff's blast, on the "emission" event.
    void EnergyBuff_SkillSideEffect();
    void ShowEnergyStealRange();
    void ShowBindRange();
    void ShowPoisonRange();
    // The "skillEnd" event: the hit source back, the hero back to Idle.
    void SkillEnd();

private:
    // Runs `action` after `seconds` on the battle's delayed calls, only if this cast still runs then.
    void CastDelay(std::function<void()> action, float seconds);
    // The angle in degrees of the last stick direction from `axis`, negative to the left.
    float ProjectileAngle() const;
    void ShowRange(const glm::vec3& localPosition, float scale);
    void HitBoxActive(bool active);
    void FinishCast();
    // The buff's end: its factors and stats back; a hero that is leaving only gets its stats back.
    void EndBuff(UserAction* user, bool heroGone);

    const UserAction* owner = nullptr;  // the hero of the last cast (compared, never followed)
    bool casting = false;
    bool buffApplied = false;  // the buff's factor or stat is on
    bool escaping = false;  // the escape's dash range is raised
    bool buffRunning = false;
    std::string buffKey;    // the running buff's skill
    int castSerial = 0;     // the delayed steps of an ended cast do nothing
    int buffSerial = 0;
};

// Knocked down by a hit: the hero gets up half a second later (or once a bind ends).
class CharacterDown : public CharacterState {
public:
    static constexpr float kGetUpSeconds = 0.5f;
    static constexpr float kHitBoxOffSeconds = 0.5f;

    std::string_view Name() const override { return "CharacterDown"; }
    CharacterState* KeyInput(UserAction& user) override { (void)user; return this; }
    void Enter(UserAction& user) override;
};

// Runs `action` after `seconds` of game time on the battle's delayed-call manager (cancelled by a
// knock-down), or on the hero when the battle has none.
void BattleDelayCall(UserAction& user, std::function<void()> action, float seconds);
