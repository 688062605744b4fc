// The hero's animation driver: every state and hit of the hero asks it for an animation by name on
// the body track (0) or the colour track (1), and it turns the animation events of the hero's figure
// into calls of the hero's states ("dashGo", "charging_ready_end", "skillAction", "skillEnd",
// "emission").
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Skeleton;
class TrackEntry;
struct AnimationEvent;
}  // namespace engine
class AIAction;
class CharacterSkill;
class CharacterState;
class UserAction;

namespace engine {
class Visual;
}
// The alpha a visual shows with: its own tint's when it has one, else its material's.
float VisualAlpha(const engine::Visual& visual);
void SetVisualAlpha(engine::Visual& visual, float alpha);

class RigController : public engine::Component {
public:
    // The colour the figure takes while the hero cannot be hit, and the blink of a hit.
    static constexpr engine::Color kNoneHitColor{0.55f, 0.75f, 1.0f, 0.55f};
    static constexpr engine::Color kHitBlinkColor{1.0f, 0.25f, 0.2f, 1.0f};
    static constexpr float kHitBlinkSeconds = 0.1f;
    static constexpr float kChargeSeconds = 0.7f;  // from the charge pose to the strike

    engine::Ref<engine::GameObject> controlCharacter;  // the animated figure (child 4), mirrored by the stick
    engine::Ref<engine::Skeleton> skelAni;
    engine::Ref<UserAction> userAction;
    engine::Ref<AIAction> aiAction;
    bool nowMoving = false;   // "run" plays
    bool isPlayed = false;    // the charge pose already started in this charge
    CharacterState* currentState = nullptr;  // the dash or skill state the next event belongs to
    bool noneHitColor = false;  // the no-hit colour shows
    bool isDefeated = false;

    void Start() override { SetUp(); }
    void SetUp();
    void OnEvent(const engine::TrackEntry& entry, const engine::AnimationEvent& event);
    // The operations delayed by name: "AfterAction", "IdleCharacter".
    bool CallMethod(std::string_view name) override;

    void IdleCharacter();
    void AfterAction();
    void MoveCharacter();
    // Combo animation 0, 1 or 2 ("attack_normal", "attack_normal2", "attack_normal3") with its sound.
    void AttackActionCharacter(int comboNum);
    void DashCharacter(CharacterState& state);
    void DashEndCharacter();
    void DefenseReady();
    void DefenseAction();
    void ChargingReady();
    void ChargingAction();
    void EmissionAction(CharacterState& state);
    void HitAnimation();
    void NoneHitColor();
    void ResetColor();
    void HitBlinkEffect();
    // The power charge of heroCharge and oneShotOneKill: the charge pose, the strike 0.7 s later.
    void SkillPowerChargeAction(CharacterState& state);
    void SkillPowerChargeAttack();
    // The skills' own animations; each remembers the skill state its events belong to.
    void Escape(CharacterState& state);
    void StartExplosionBall(CharacterState& state);
    void StartEnergySteal(CharacterState& state);
    void StartBind(CharacterState& state);
    void StartPoison(CharacterState& state);
    void StartEmergencyRestore(CharacterState& state);
    void StartFinalStrike(CharacterState& state);
    void StartChainLighteningAni(CharacterState& state);
    // The "skillAction" event: the strike of the equipped skill.
    void SkillAction();
    // The skill range circle hidden and back in its place.
    void ResetAttackRangeCircle();
    // Seconds of the named animation of the hero's figure (0 without one).
    float AnimationDuration(std::string_view name);
    void HeroLanding();
    // The hero falls: "DefeatMission" is sent unless the mission has already ended, which it now has.
    void FinishAnimation();

    engine::Skeleton* Skeleton();

private:
    // Plays `name` on `track` from its start; `mix` below 0 keeps the figure's own mix time.
    void Play(int track, std::string_view name, bool loop, float mix = -1.0f);
    // Runs `action` after the charge on the battle's delayed calls (cancelled by a knock-down).
    void AfterCharge(void (CharacterSkill::*step)());
    void StartSkill(CharacterState& state, std::string_view animation);
    void Paint(const engine::Color* color);
    engine::Routine BlinkRoutine();
    engine::RoutineHandle blink;
    engine::Ref<engine::Skeleton> listenedTo;  // the skeleton whose events this driver hears
    int listenerId = 0;
};
