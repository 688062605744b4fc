// The hero's battle actor: a unit like the enemies (stats, target, effect group, guard and parry
// flags) that the player drives. It reads the four actions (A attack, S dash, D skill, W guard held)
// from the keys and the on-screen buttons, turns each physics step's input into a transition of the
// hero's state machine, keeps the SP gauge and its cells, finds the nearest enemy, and holds the
// hero's timed effects (bind, bullet shield, skill slow motion).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "combat/units/AIAction.h"
#include "combat/units/CharacterState.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Camera;
class Collider;
class Selectable;
class SpriteVisual;
}  // namespace engine
class BattleHudView;
class RigController;
class UserController;

// The hero knocked to the ground by a hit (the shared Down state).
CharacterState& CharacterDownState();

inline constexpr float kBindSeconds = 5.0f;
inline constexpr float kBulletShieldSeconds = 0.2f;
inline constexpr float kBulletShieldScale = 7.0f;
inline constexpr int kMaxChargingLevel = 4;
inline constexpr float kTargetKeepDistance = 5.0f;  // a target farther from the arrow's point is let go
inline constexpr float kSkillTimeScale = 0.5f;
inline constexpr float kSkillCameraFov = 13.0f;
inline constexpr float kCameraFovSeconds = 0.25f;
inline constexpr float kHeroScale = 0.6f;

class UserAction : public AIAction {
public:
    // --- Input ---
    engine::Ref<engine::Button> buttonA, buttonS, buttonD, buttonW;  // children 1 to 4 of the joystick
    bool pressA = false, pressS = false, pressD = false;  // pressed since the end of the last physics step
    bool pressW = false;                                  // the guard button is held
    bool upW = false;                                     // the guard button was released since then
    // The keys, latched each frame until the end of the physics step: went down, and W went up.
    bool keyA = false, keyS = false, keyD = false, keyW = false, keyUpW = false;
    // The stick (pointer or arrow keys) was let go since the end of the last physics step.
    bool stickReleased = false;

    // --- Scene references ---
    engine::Ref<engine::GameObject> mainCameraObj;   // the camera rig with the follow-camera controller
    engine::Ref<engine::Component> followCamera;     // that controller, switched off in slow motion
    engine::Ref<engine::Camera> m_camera;            // the camera of "MainCamera"
    bool nowSkillCameraAction = false;               // a skill's slow motion is on
    engine::Ref<engine::GameObject> directionObj;    // the direction arrow; its child 0 measures targets
    engine::Ref<engine::GameObject> attackRangeCircle;
    engine::Ref<engine::GameObject> chargingGaugeUI;  // the SP bar; its x-scale shows the gauge

    // --- SP gauge ---
    int chargingLevel = 0;        // SP level, 0 to 4
    int oldChargingLevel = 0;     // the level seen at the last cell update
    float totalchargingTime = 0;  // the SP gauge, 0 to 4
    float needChargingTime = 1;   // SP per level
    float defenseTime = 0;        // seconds since the guard began
    int useSkillNum = 0;          // levels the current action spends: 0 attack, 1 skill, 4 expert skill

    // --- Parts ---
    RigController* rigController = nullptr;  // the hero's animation driver (same object)
    UserController* userController = nullptr;
    engine::Ref<engine::GameObject> hitsourceColliderObj;  // the attack hit source that attacks move
    engine::Ref<engine::GameObject> hitboxCollider;        // child 1: inactive means the hero cannot be hit
    engine::Ref<engine::Collider> bodyCollider;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::GameObject> bulletSieldObj;  // the child "bulletShield"
    std::array<engine::Ref<engine::GameObject>, kMaxChargingLevel> chargingEffectGroup;  // the SP cells

    // --- The running action ---
    float afterAttackTime = 0;  // seconds since the last attack or skill began
    bool specialSkill = false;  // an expert buff is running
    bool isSkillAttack = false; // the running action is a skill: its hits give no SP
    bool isExSkill = false;
    bool isSkillSideEffect = false, isExSkillSideEffect = false;
    bool nowShowEffect = false;
    CharacterState* characterState = nullptr;
    float m_criticalAffi = 1.0f;  // damage factor of the current attack (critical roll)
    float dmgAffi = 1.0f;         // damage factor of skills and buffs
    float buffDmgAffi = 1.0f;     // the damage factor a running expert buff holds (2 for powerBuff)
    float originAttackSpeed = 0.85f;  // the hero's attack speed when the battle began
    int hitCount = 0;             // knock-downs in this battle

    // Finds the hero's parts: hit box (child 1), effect group, damage-number parent, bullet shield, rig.
    void Awake() override;
    void Start() override { SetUp(); }
    void Update() override;
    void FixedUpdate() override { Tick(); }
    // A hero leaving the fight ends its skill: the stats a buff raised go back.
    void OnDisable() override;
    void OnDestroy() override;

    // The hero's first frame.
    void SetUp();
    void FindButton();
    void FindInitialComponent();
    // The physics step: input into the state machine, timers, the SP cells, buttons, the target.
    void Tick() override;
    // Any action input in this step.
    bool CheckKey() const;
    // The actions of this step, keys or buttons.
    bool InputA() const { return keyA || pressA; }
    bool InputS() const { return keyS || pressS; }
    bool InputD() const { return keyD || pressD; }
    bool InputW() const { return keyW || pressW; }
    // W is held now, by key or button.
    bool GuardHeld() const;

    void SetState(CharacterState& state);
    void CheckButtonPressA() { pressA = true; }
    void CheckButtonPressS() { pressS = true; }
    void CheckButtonPressD() { pressD = true; }
    void CheckButtonPressW() { pressW = true; }
    void CheckButtonUpW() {
        pressW = false;
        upW = true;
    }
    void ResetButtonState();
    void RotateArrow(const glm::vec3& v);

    // --- SP gauge ---
    void ChargingGaugeEffect();
    // The level from the gauge.
    void SetChargingTimeToChargingLevel();
    // After an SP gain by a parry.
    void AttackEnergyCharging();
    void SPGaugeUse();

    // The counter attack after a parry: the combo's finishing blow at once.
    void SetParryingAttackStat();
    void FindTarget() override;
    // Runs `action` after `t` seconds of game time, as a routine of the hero (a knock-down keeps it).
    void ExternalRoutineStarter(std::function<void()> action, float t);
    void RestoreHP(int value, bool isAbsolute);
    // The hit box back on with the hero's own colour.
    void ResetHitBoxCollider();
    // A parried bullet: the shield shows for a moment.
    engine::Routine SetBulletShieldRoutine();
    // Bound for 5 s: only getting up from a knock-down waits for it.
    void SetBind();
    void SlowTimeScale();
    void ResetTimeScale();

    // The damage factor between skills: the running buff's, else 1.
    float RestingDmgAffi() const { return specialSkill ? buffDmgAffi : 1.0f; }

    // The move direction of this frame (zero without a UserController).
    glm::vec3 MoveVector() const;

private:
    engine::Routine BindRoutine();
    engine::Routine DelayedAction(std::function<void()> action, float t);
    void LatchButton(engine::Button* button, int index);
    void PollButtons();
    void SetCameraFov(float fov);
    engine::RoutineHandle bindRoutine;
    std::unique_ptr<CharacterIdle> firstState;  // the hero's own first Idle
    int64_t latchedFrame = -1;  // the frame whose keys were read: a frame's keys count once
    BattleHudView* hud = nullptr;
    engine::Ref<engine::Component> hudComponent;
    std::array<bool, 4> buttonWasPressed{};  // the buttons' pressed look at the last frame
    std::array<bool, 4> buttonHasHandler{};  // a pointer handler of ours answers the button's presses
};
