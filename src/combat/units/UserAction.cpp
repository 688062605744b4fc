// The hero's actor: input latched from keys and buttons, the physics step that drives the state
// machine, the SP gauge and its cells, target finding, and the hero's timed effects.
#include "combat/units/UserAction.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "combat/state/MainBattleManager.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RangeColliderScript.h"
#include "combat/units/RigController.h"
#include "combat/units/UserController.h"
#include "core/services/SoundController.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "items/HeroStats.h"

using engine::GameObject;
using engine::Key;

namespace {

// Runs the hero in battle, from input to timed effects. Update gathers key edges and button
// presses into flags; Tick uses them in the physics step to let the current CharacterState choose
// the next one, then refreshes the charge gauge, the buttons and the target, and clears the flags.
// SetUp has to come first, since it sets the first state and finds scene objects by name and child
// index. The CharacterState objects are shared statics, so a running cast is ended explicitly when
// the battle ends or the hero dies, is disabled or is destroyed.
const char* const kJoystickPath = "UICamera/UI/UICanvas/BattleUI/joystick";
constexpr engine::Color kLitCellColor{1.0f, 0.51f, 0.35f, 1.0f};
constexpr float kCellFadeSeconds = 1.0f;
// Used when the hero's final stats hold no attack speed above 0.
constexpr float kDefaultAttackSpeed = 0.85f;

bool ArrowHeld(const engine::Input& in) {
    return in.KeyHeld(Key::Left) || in.KeyHeld(Key::Right) || in.KeyHeld(Key::Up) || in.KeyHeld(Key::Down);
}

bool ArrowUp(const engine::Input& in) {
    return in.KeyUp(Key::Left) || in.KeyUp(Key::Right) || in.KeyUp(Key::Up) || in.KeyUp(Key::Down);
}

}  // namespace

CharacterState& CharacterDownState() { return CharacterState::characterDown; }

void UserAction::Awake() {
    hitboxCollider = gameObject->Child(1);
    effectGroup = gameObject->FindChild("EffectGroup");
    dmgParent = gameObject->FindChild("dmgParent");
    bulletSieldObj = gameObject->FindChild("bulletShield");
    rigController = gameObject->GetComponent<RigController>();
    userController = gameObject->GetComponent<UserController>();
}

void UserAction::SetUp() {
    GameObject* cameraObject = engine::World::Get().Find("MainCamera", true);
    thisCamera = cameraObject;
    m_camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    rigObj = gameObject->Child(4);
    transform().localScale = glm::vec3(kHeroScale);
    // The shared states outlive a single hero, so they are reset before this hero takes its first
    // one.
    CharacterState::ResetSharedStates();
    firstState = std::make_unique<CharacterIdle>();
    // characterState is a plain pointer that owns nothing; firstState keeps this object alive for
    // as long as it may be the current state.
    characterState = firstState.get();
    CreateMinimapDot();
    SetDmgParent();
    FindButton();
    FindInitialComponent();
    oldChargingLevel = 0;
    StartRoutine(UpdateRoutine());
}

void UserAction::FindButton() {
    GameObject* joystick = engine::World::Get().Find(kJoystickPath, true);
    if (!joystick) return;  // no on-screen controls: the keys still work
    engine::Ref<engine::Button>* buttons[4] = {&buttonA, &buttonS, &buttonD, &buttonW};
    for (int i = 0; i < 4; ++i) {
        // Children 1 to 4 of the joystick are A, S, D and W in that order, and the same index 0 to
        // 3 picks the action in the handlers and in PollButtons. Reordering the children would
        // swap the controls.
        GameObject* child = joystick->Child(i + 1);
        if (!child) continue;
        *buttons[i] = child->GetComponent<engine::Button>();
        // Records the state at set-up, so a button already held down does not count as a new
        // press.
        LatchButton(buttons[i]->Get(), i);
        if (!buttons[i]->Get()) {
            // A control without a button of its own answers presses through a pointer handler.
            auto* handler = child->GetComponent<engine::PointerHandler>();
            if (!handler) handler = child->AddComponent<engine::PointerHandler>();
            // The handler sits on the joystick and may outlive the hero, so the callbacks hold a
            // Ref and check it at each event. Callbacks that were there before are kept and run
            // first.
            engine::Ref<UserAction> self(this);
            auto down = handler->onPointerDown;
            auto up = handler->onPointerUp;
            handler->onPointerDown = [self, i, down](engine::PointerEventData& event) {
                if (down) down(event);
                UserAction* u = self.Get();
                if (!u) return;
                if (i == 0) u->CheckButtonPressA();
                else if (i == 1) u->CheckButtonPressS();
                else if (i == 2) u->CheckButtonPressD();
                else u->CheckButtonPressW();
            };
            handler->onPointerUp = [self, i, up](engine::PointerEventData& event) {
                if (up) up(event);
                if (UserAction* u = self.Get(); u && i == 3) u->CheckButtonUpW();
            };
            // Leaves this control to its handler; PollButtons skips it.
            buttonHasHandler[static_cast<size_t>(i)] = true;
        }
    }
}

void UserAction::LatchButton(engine::Button* button, int index) {
    buttonWasPressed[static_cast<size_t>(index)] = button && button->IsPressed();
}

void UserAction::PollButtons() {
    // Turns held states into edges by comparing with the last poll. A button read as up, down,
    // down, up gives one press at the second reading and, for W alone, one release at the fourth,
    // because the guard lasts as long as W is held.
    engine::Button* buttons[4] = {buttonA.Get(), buttonS.Get(), buttonD.Get(), buttonW.Get()};
    for (size_t i = 0; i < 4; ++i) {
        if (buttonHasHandler[i]) continue;
        const bool pressed = buttons[i] && buttons[i]->IsPressed();
        if (pressed && !buttonWasPressed[i]) {
            if (i == 0) CheckButtonPressA();
            else if (i == 1) CheckButtonPressS();
            else if (i == 2) CheckButtonPressD();
            else CheckButtonPressW();
        } else if (!pressed && buttonWasPressed[i] && i == 3) {
            CheckButtonUpW();
        }
        buttonWasPressed[i] = pressed;
    }
}

void UserAction::FindInitialComponent() {
    hud = nullptr;
    // BattleHudView is an interface rather than a component type, so the holder's components are
    // tried one by one with a cast. Without a match the hero plays on with no HUD.
    if (GameObject* holder = engine::World::Get().Find("UICamera/UI", true))
        for (const auto& c : holder->Components())
            if (auto* view = dynamic_cast<BattleHudView*>(c.get())) {
                hud = view;
                // Kept beside the plain hud pointer because RestoreHP tests both before it calls
                // the HUD.
                hudComponent = c.get();
                break;
            }
    thisUnitRig = gameObject->Child(7);
    // The opposite side is found by position, as child 2 of the hero's grandparent, so the order
    // of the groups in the scene matters.
    if (GameObject* parent = gameObject->Parent(); parent && parent->Parent())
        oppositeGroup = parent->Parent()->Child(2);
    hitboxCollider = gameObject->Child(1);
    bulletSieldObj = gameObject->FindChild("bulletShield");
    bodyCollider = gameObject->GetComponent<engine::Collider>();
    rb = gameObject->GetComponent<engine::Rigidbody>();
    rbUnit = rb;
    rigController = gameObject->GetComponent<RigController>();
    userController = gameObject->GetComponent<UserController>();
    effectGroup = gameObject->FindChild("EffectGroup");
    // Takes the power as it stands now; a unitData filled in later would not show here.
    originPower = unitData.power;
    // The attack hit source: the scene's, or the one under "hitSource" on the flipped object.
    if (!hitSourceObj) {
        GameObject* flip = thisUnitRig.Get();
        hitSourceObj = flip ? flip->FindChild("hitSource") : nullptr;
        if (!hitSourceObj) hitSourceObj = gameObject->FindChild("hitSource");
    }
    // Each of these steps fills a reference only when it is still empty, so one assigned
    // beforehand wins over the search.
    if (!hitsourceColliderObj)
        if (GameObject* source = hitSourceObj.Get()) hitsourceColliderObj = source->Child(0);
    if (!hitSourceCollider)
        if (GameObject* collider = hitsourceColliderObj.Get())
            hitSourceCollider = collider->GetComponent<engine::SphereCollider>();
    if (const HeroStats* stats = HeroStats::Instance()) {
        // A missing, zero or negative value gives the default of 0.85.
        const float speed = stats->finalStat.ContainsKey("attackSpeed") ? stats->finalStat.Get("attackSpeed") : 0.0f;
        originAttackSpeed = speed > 0.0f ? speed : kDefaultAttackSpeed;
    }
}

void UserAction::Update() {
    engine::Input& in = engine::Input::Get();
    // Tick calls Update as well, and one frame may hold several physics steps. Without this check
    // a key edge already used and cleared by the first step would be latched again by the next,
    // and one press would act twice.
    if (latchedFrame != engine::Time::frameCount) {
        latchedFrame = engine::Time::frameCount;
        // The old value is kept in the OR, so a press made in a frame without a physics step waits
        // for the next step.
        keyA = keyA || in.KeyDown(Key::A);
        keyS = keyS || in.KeyDown(Key::S);
        keyD = keyD || in.KeyDown(Key::D);
        keyW = keyW || in.KeyDown(Key::W);
        keyUpW = keyUpW || in.KeyUp(Key::W);
        // Letting go of one arrow while another is held is no release: going from Left and Up to
        // Up alone keeps the movement going.
        stickReleased = stickReleased || in.PointerUp() || (ArrowUp(in) && !ArrowHeld(in));
    }
    PollButtons();
}

bool UserAction::CheckKey() const {
    return keyA || keyS || keyD || keyW || keyUpW || pressA || pressD || pressS || pressW || upW;
}

// Reads the live key and the held button, unlike the latched flags, so it tells whether the guard
// is still wanted at this moment.
bool UserAction::GuardHeld() const { return engine::Input::Get().KeyHeld(Key::W) || pressW; }

void UserAction::OnDisable() {
    CharacterState::characterSkill.EndCast(*this, CharacterSkill::EndReason::HeroGone);
}

void UserAction::OnDestroy() {
    // Comes before the base class clean-up, so the cast ends while the hero's own data is still in
    // place.
    CharacterState::characterSkill.EndCast(*this, CharacterSkill::EndReason::HeroGone);
    AIAction::OnDestroy();
}

void UserAction::Tick() {
    Update();  // the keys of this frame, when its first physics step comes before its update
    RotateArrow(MoveVector());
    const MainBattleManager* battle = MainBattleManager::Instance();
    const GameManager* game = GameManager::Instance();
    const bool ended = battle && battle->isMissionEnd;
    // The fight is over (won, lost or given up): a cast or buff still running ends with it.
    if (ended || unitData.health <= 0.0f) {
        CharacterSkill& skill = CharacterState::characterSkill;
        if (skill.Casting(this) || skill.BuffRunning(this)) skill.EndCast(*this, CharacterSkill::EndReason::BattleOver);
    }
    const bool blocked = battle && battle->joystickBlock;
    const bool paused = game && game->pauseBattle;
    if (!ended && !blocked && !paused && unitData.health > 0) {
        const engine::Input& in = engine::Input::Get();
        const bool stickHeld = in.PointerHeld() || ArrowHeld(in);
        if (CheckKey() || stickHeld || stickReleased) {
            CharacterState* current = characterState;
            if (!current) current = characterState = &CharacterState::characterIdle;
            // Exit runs in each step that has input, even when KeyInput then keeps the same state
            // and no Enter follows. A state's Exit must therefore bear being called repeatedly.
            current->Exit(*this);
            CharacterState* next = current->KeyInput(*this);
            // CharacterMove is entered again in each such step, so a held stick keeps acting;
            // another state is entered only when its class differs from the current one.
            if (next && (next->Name() == "CharacterMove" || !next->SameClass(current))) {
                next->Enter(*this);
                // An entry that itself moved the hero on (a skill refused for want of SP) has the last word.
                if (characterState == current) characterState = next;
            }
            // A short tap on W can begin and end before this step. Its release flag is cleared
            // below, so without this check the hero would stay on guard with no release left to
            // end it.
            if (next && next->Name() == "CharacterDefense" && characterState == next && !GuardHeld()) {
                characterState = &CharacterState::characterIdle;
                characterState->Enter(*this);
            }
        }
        // These timers count only while the fight runs, so a pause or a joystick block does not
        // use them up.
        afterAttackTime += engine::Time::deltaTime;
        defenseTime += engine::Time::deltaTime;
        ChargingGaugeEffect();
        const bool standing = MoveVector() == glm::vec3(0.0f);
        // D needs at least one full level of charge, W works only while standing and S only while
        // moving.
        if (engine::Button* d = buttonD.Get()) d->interactable = totalchargingTime >= needChargingTime;
        if (engine::Button* w = buttonW.Get()) w->interactable = standing;
        if (engine::Button* s = buttonS.Get()) s->interactable = !standing;
        FindTarget();
    }
    // Cleared even when the step was paused or blocked, so presses made then do not act later.
    // pressW is left out because it stands for a held button, not an edge.
    pressA = pressS = pressD = upW = false;
    keyA = keyS = keyD = keyW = keyUpW = false;
    stickReleased = false;
}

glm::vec3 UserAction::MoveVector() const { return userController ? userController->_moveVector : glm::vec3(0.0f); }

void UserAction::SetState(CharacterState& state) {
    // Set before Enter, so a state that switches the hero on from its own Enter is not
    // overwritten. The old state gets no Exit here.
    characterState = &state;
    state.Enter(*this);
}

void UserAction::ResetButtonState() { pressA = pressS = pressD = upW = false; }

void UserAction::RotateArrow(const glm::vec3& v) {
    GameObject* arrow = directionObj.Get();
    if (!arrow || (v.x == 0.0f && v.z == 0.0f)) return;
    // A turn about Y carries +X towards -Z, hence the minus: the vector (0, 0, 1) gives -90
    // degrees and (1, 0, 0) gives 0. A zero vector returns above and leaves the arrow at its last
    // heading.
    arrow->transform.SetEulerAngles({0.0f, glm::degrees(std::atan2(-v.z, v.x)), 0.0f});
}

// --- SP gauge ---

void UserAction::ChargingGaugeEffect() {
    // Only a rise lights a cell: going from level 1 to 2 lights the cell at index 1. A fall after
    // a skill just updates oldChargingLevel, so regaining that level lights the cell again.
    if (chargingLevel > oldChargingLevel && chargingLevel >= 1) {
        GameObject* cell = chargingEffectGroup[static_cast<size_t>(std::min(chargingLevel, kMaxChargingLevel) - 1)].Get();
        if (cell) {
            if (GameObject* glow = cell->Child(0))
                if (auto* sprite = glow->GetComponent<engine::Graphic>()) {
                    sprite->color = engine::Colors::white;
                    // The glow may be destroyed before its fade ends, so the tween reaches it
                    // through a Ref.
                    engine::Ref<engine::Graphic> ref(sprite);
                    engine::DOFade(
                        sprite, [ref] { return ref ? ref->color.a : 0.0f; },
                        [ref](const float& a) {
                            if (ref) ref->color.a = a;
                        },
                        0.0f, kCellFadeSeconds);
                }
            if (auto* sprite = cell->GetComponent<engine::Graphic>()) sprite->color = kLitCellColor;
        }
        if (chargingLevel >= kMaxChargingLevel) {
            if (GameObject* full = cell ? cell->Child(1) : nullptr) full->SetActive(true);
            if (SoundController* sound = SoundController::Instance()) sound->PlaySFX("fullCharging");
        }
    }
    oldChargingLevel = chargingLevel;
}

void UserAction::SetChargingTimeToChargingLevel() {
    // Whole levels count: with needChargingTime 2 and totalchargingTime 5 the quotient is 2.5 and
    // the level 2, up to kMaxChargingLevel. A needed time of 0 gives level 0 instead of a division
    // by zero.
    const float levels = needChargingTime > 0.0f ? totalchargingTime / needChargingTime : 0.0f;
    chargingLevel = std::clamp(static_cast<int>(std::floor(levels)), 0, kMaxChargingLevel);
    // A skill cannot be set to spend more levels than are charged.
    useSkillNum = std::min(useSkillNum, chargingLevel);
    if (GameObject* bar = chargingGaugeUI.Get())
        bar->transform.localScale = {totalchargingTime * 0.25f * needChargingTime, 1.0f, 1.0f};
}

void UserAction::AttackEnergyCharging() { SetChargingTimeToChargingLevel(); }

void UserAction::SPGaugeUse() {
    // Spends useSkillNum levels and keeps the part-filled rest: with 5 charged, 2 per level and
    // one level spent, 3 remain, which is level 1.
    const float left = totalchargingTime - needChargingTime * static_cast<float>(useSkillNum);
    // A gauge never goes below empty.
    totalchargingTime = std::clamp(left, 0.0f, needChargingTime * static_cast<float>(kMaxChargingLevel));
    SetChargingTimeToChargingLevel();
}

void UserAction::SetParryingAttackStat() {
    // Goes straight to the parrying attack of the shared attack state, without the Exit and Enter
    // of a normal change.
    characterState = &CharacterState::characterAttack;
    CharacterState::characterAttack.ParryingAttack(*this);
}

// --- Target ---

void UserAction::FindTarget() {
    // Once the mission has ended, the last target is left as it is.
    if (const MainBattleManager* battle = MainBattleManager::Instance(); battle && battle->isMissionEnd) return;
    AIAction::FindTarget();
    FindTargetNearest(false);
    GameObject* arrow = directionObj.Get();
    GameObject* point = arrow ? arrow->Child(0) : nullptr;
    static bool reported = false;
    if (!point && !reported) {
        // Reported once: the step goes on measuring from the hero itself.
        reported = true;
        engine::Log::Error("주인공의 방향 표시(directionObj)가 지정되지 않았습니다.");
        engine::Log::Errorf("주인공 순번: {}", gameObject->SiblingIndex());
    }
    const glm::vec3 from = point ? point->transform.Position() : transform().Position();
    // The search may return a unit that is too far off; it is dropped together with its vector, so
    // no direction to it lingers.
    if (GameObject* t = target.Get(); t && CalcDistance(from, t->transform.Position()) > kTargetKeepDistance) {
        target = nullptr;
        targetVector = glm::vec3(0.0f);
    }
    newTarget = target;
    oldTarget = newTarget;
}

// --- Timed operations ---

engine::Routine UserAction::DelayedAction(std::function<void()> action, float t) {
    // The action is taken by value and so lives in the coroutine across the wait; a reference
    // could dangle by then.
    co_await engine::Wait(t);
    if (action) action();
}

void UserAction::ExternalRoutineStarter(std::function<void()> action, float t) {
    StartRoutine(DelayedAction(std::move(action), t));
}

void UserAction::RestoreHP(int value, bool isAbsolute) {
    float amount = static_cast<float>(value);
    // A relative value is a percentage of maximum HP, not of current HP, rounded half to even: 10
    // with a maximum of 125 is 12.5 and restores 12.
    if (!isAbsolute) amount = static_cast<float>(RoundHalfEven(unitData.health100 * amount * 0.01f));
    unitData.health = std::clamp(unitData.health + amount, 0.0f, unitData.health100);
    if (hud && hudComponent) hud->ChangeUserGauge(unitData.health, unitData.health100);
}

engine::Routine UserAction::SetBulletShieldRoutine() {
    // The shield may be destroyed during the wait, so it is held by Ref and looked up again
    // afterwards.
    engine::Ref<engine::GameObject> shield = bulletSieldObj;
    if (engine::GameObject* s = shield.Get()) {
        s->SetActive(true);
        engine::DOScale(s, kBulletShieldScale, kBulletShieldSeconds).SetTarget(s);
    }
    co_await engine::Wait(kBulletShieldSeconds);
    if (engine::GameObject* s = shield.Get()) {
        // The tween is stopped before the scale goes back to 1, or it could still write to it;
        // SetTarget above is what lets Kill find it.
        engine::TweenSystem::Kill(s);
        s->SetActive(false);
        s->transform.localScale = glm::vec3(1.0f);
    }
}

void UserAction::SetBind() {
    isBind = true;
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowAttackEffectWithSetParent(transform().Position(), effectGroup.Get(), "bindByEnemy", glm::vec3(0.0f),
                                               glm::vec3(0.0f), kBindSeconds);
    // Stops the timer of an earlier bind, which would otherwise free the hero too soon; a repeated
    // bind lasts its full kBindSeconds from now.
    bindRoutine.Stop();
    bindRoutine = StartRoutine(BindRoutine());
}

engine::Routine UserAction::BindRoutine() {
    co_await engine::Wait(kBindSeconds);
    isBind = false;
}

void UserAction::ResetHitBoxCollider() {
    if (rigController) rigController->ResetColor();
    if (engine::GameObject* box = hitboxCollider.Get()) box->SetActive(true);
}

void UserAction::SetCameraFov(float fov) {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    // A camera destroyed during the zoom leaves the Ref empty, and the tween then changes nothing.
    engine::Ref<engine::Camera> ref(camera);
    engine::TweenFloat(
        camera, [ref] { return ref ? ref->fieldOfView : 0.0f; },
        [ref](const float& v) {
            if (ref) ref->fieldOfView = v;
        },
        fov, kCameraFovSeconds);
}

void UserAction::SlowTimeScale() {
    nowSkillCameraAction = true;
    // The time scale is global and slows everything that runs on scaled time. ResetTimeScale must
    // follow, or the slow motion stays and the follow camera remains off.
    engine::Time::timeScale = kSkillTimeScale;
    if (engine::Component* follow = followCamera.Get()) follow->SetEnabled(false);
    SetCameraFov(kSkillCameraFov);
}

void UserAction::ResetTimeScale() {
    nowSkillCameraAction = false;
    // The battle manager decides which speed to return to, so SlowTimeScale does not store the old
    // one.
    MainBattleManager::RestoreTimeScale();
    if (engine::Component* follow = followCamera.Get()) follow->SetEnabled(true);
    SetCameraFov(kBattleCameraFov);
}
