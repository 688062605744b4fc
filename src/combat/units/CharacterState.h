// The hero's states in battle: idle, moving, attacking in combos, dashing, guarding, casting a skill
// and knocked down. Each physics step the hero's input picks the next state (KeyInput); entering a
// state runs its actions (Enter). Timers, animation events and enemy hits change the state from
// outside through UserAction::SetState.
#pragma once

#include <array>
#include <functional>
#include <string_view>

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

// A skill being cast: entered with at least one SP level, it ignores input and returns to Idle at
// the end of its animation.
class CharacterSkill : public CharacterAttack {
public:
    std::string_view Name() const override { return "CharacterSkill"; }
    CharacterState* KeyInput(UserAction& user) override { (void)user; return this; }
    void Enter(UserAction& user) override;
    void AttackProcess(bool immediateGaugeUse) override;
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
