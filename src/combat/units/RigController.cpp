// The hero's animations, their events and the figure's colours.
#include "combat/units/RigController.h"

#include <fmt/format.h>

#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/CharacterState.h"
#include "combat/units/EffectManager.h"
#include "combat/units/UserAction.h"
#include "core/events/EventManager.h"
#include "core/events/RoutineManager.h"
#include "core/services/SoundController.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/render/Visual.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr float kFinishComboMix = 0.1f;
constexpr float kResetColorMix = 0.25f;
constexpr float kEmissionEffectSeconds = 1.0f;

void PlaySound(const char* name) {
    if (SoundController* sound = SoundController::Instance()) sound->PlaySFX(name);
}

const char* RandomAttackSound() {
    static const char* const sounds[] = {"attack0", "attack1", "attack2", "attack3"};
    return sounds[engine::Random::Game().Range(0, 4)];
}

// Built once, on first use. A method started by name through Invoke needs an entry here, or
// CallMethod logs an error and returns false.
const engine::MethodTable<RigController>& Methods() {
    static const engine::MethodTable<RigController> table{
        {"AfterAction", &RigController::AfterAction},
        {"IdleCharacter", &RigController::IdleCharacter},
    };
    return table;
}

}  // namespace

float VisualAlpha(const engine::Visual& visual) {
    return visual.blockColor ? visual.blockColor->a : visual.GetColor().a;
}

// Writes to the same place VisualAlpha reads from, so a value set here is the one read back.
// Without a tint the whole colour is read first, so that only its alpha changes.
void SetVisualAlpha(engine::Visual& visual, float alpha) {
    if (visual.blockColor) {
        visual.blockColor->a = alpha;
        return;
    }
    engine::Color color = visual.GetColor();
    color.a = alpha;
    visual.SetColor(color);
}

// Can be called again: clearing skelAni makes Skeleton() look the figure up anew, while a
// controlCharacter already assigned is kept.
void RigController::SetUp() {
    if (!controlCharacter) controlCharacter = gameObject->Child(4);
    skelAni = nullptr;
    Skeleton();
    userAction = gameObject->GetComponent<UserAction>();
    aiAction = gameObject->GetComponent<AIAction>();
}

// Finds the skeleton on first need and attaches the event listener along the way. Play and
// AnimationDuration both come through here, so they work before SetUp too; null means there is no
// figure or it has no skeleton.
engine::Skeleton* RigController::Skeleton() {
    if (!skelAni) {
        engine::GameObject* figure = controlCharacter.Get();
        skelAni = figure ? figure->GetComponent<engine::Skeleton>() : nullptr;
    }
    engine::Skeleton* skeleton = skelAni.Get();
    // One listener per skeleton: looking the skeleton up again (the landing does) must not hear each
    // event twice, which struck every skill and dash twice.
    if (skeleton && listenedTo.Get() != skeleton) {
        // The listener leaves the old skeleton before listenerId is overwritten, since the id is
        // needed to remove it.
        if (engine::Skeleton* old = listenedTo.Get()) old->RemoveListener(listenerId);
        listenedTo = skeleton;
        listenerId = skeleton->AddEventListener(
            [this](const engine::TrackEntry& entry, const engine::AnimationEvent& event) { OnEvent(entry, event); },
            this);
    }
    return skeleton;
}

bool RigController::CallMethod(std::string_view name) {
    if (Methods().Call(this, name)) return true;
    engine::Log::Error(fmt::format("{}에 해당하는 메소드가 없음.", name));
    return false;
}

void RigController::Play(int track, std::string_view name, bool loop, float mix) {
    engine::Skeleton* skeleton = Skeleton();
    if (!skeleton) return;
    auto entry = skeleton->SetAnimation(track, name, loop);
    // A mix of 0 is also set and gives a hard cut without blending; only a negative one leaves the
    // entry untouched.
    if (entry && mix >= 0.0f) entry->mixDuration = mix;
}

// Events act on currentState, and the casts make an event that does not fit the current kind of
// state do nothing. currentState is a plain pointer, so a state passed to this driver has to
// outlive its animation's events and delayed strikes.
void RigController::OnEvent(const engine::TrackEntry& /*entry*/, const engine::AnimationEvent& event) {
    if (event.name == "dashGo") {
        if (auto* dash = dynamic_cast<CharacterDash*>(currentState)) dash->DashAction(gameObject);
    } else if (event.name == "charging_ready_end") {
        // The charge pose runs into its looping part here, without the state's help.
        ChargingAction();
    } else if (event.name == "skillAction") {
        SkillAction();
    } else if (event.name == "skillEnd") {
        // Only a skill's end returns the hero to Idle; outside a skill there is nothing to end.
        if (auto* skill = dynamic_cast<CharacterSkill*>(currentState)) skill->SkillEnd();
    } else if (event.name == "emission") {
        AIAction* ai = aiAction.Get();
        if (EffectManager* effects = EffectManager::Instance(); effects && ai)
            effects->ShowEffect("emission", false, ai->effectGroup.Get(), glm::vec3(0.0f), kEmissionEffectSeconds);
        // The effect above shows for any emission; only a skill state also gets its buff step.
        if (auto* skill = dynamic_cast<CharacterSkill*>(currentState)) skill->EnergyBuff_SkillSideEffect();
    }
}

void RigController::IdleCharacter() {
    // After the hero's fall an idle call still waiting, such as the one HeroLanding plans, must
    // not replace the "finish" animation.
    if (const AIAction* ai = aiAction.Get(); ai && ai->isFinish) return;
    nowMoving = false;
    Play(0, "idle", true);
}

void RigController::AfterAction() {
    if (UserAction* user = userAction.Get()) user->SetState(CharacterState::characterIdle);
}

// Can be called every frame: only the first call starts "run", which would otherwise restart each
// time. IdleCharacter, an attack, an emission or a skill clears the flag so that running can start
// again.
void RigController::MoveCharacter() {
    if (nowMoving) return;
    nowMoving = true;
    Play(0, "run", true);
}

// Combo 1 plays "attack_normal2" with a random attack sound and a hard cut; combo 2 plays
// "attack_normal3" with its own sound and a 0.1 blend. Any other number falls back to
// "attack_normal".
void RigController::AttackActionCharacter(int comboNum) {
    nowMoving = false;
    CancelInvoke();  // a pending AfterAction or IdleCharacter would cut the attack short
    Play(0, "attack_normal", false);
    const char* name = "attack_normal";
    float mix = 0.0f;
    if (comboNum == 2) {
        PlaySound("finishAttack");
        name = "attack_normal3";
        mix = kFinishComboMix;
    } else {
        PlaySound(RandomAttackSound());
        if (comboNum == 1) name = "attack_normal2";
    }
    Play(0, name, false, mix);
}

void RigController::DashCharacter(CharacterState& state) {
    // Stored before the animation starts, because its "dashGo" event looks for the dash state
    // here.
    currentState = &state;
    Play(0, "dashStart", false);
    PlaySound("dash");
}

void RigController::DashEndCharacter() {
    Play(0, "dashEnd", false);
    // The return to the idle state is timed by the animation's own length, so a changed "dashEnd"
    // needs no new number here. A new attack cancels it.
    Invoke("AfterAction", AnimationDuration("dashEnd"));
}

void RigController::DefenseReady() { Play(0, "defense_idle", false); }

void RigController::DefenseAction() { Play(0, "defense_action", false); }

// Can be called repeatedly during one charge; isPlayed lets only the first call start the pose.
// The flag has to be cleared before the next charge, as EmissionAction and the skill starts do.
void RigController::ChargingReady() {
    if (isPlayed) return;
    Play(0, "charging_ready", false);
    isPlayed = true;
}

void RigController::ChargingAction() { Play(0, "charging_action", true); }

void RigController::EmissionAction(CharacterState& state) {
    currentState = &state;
    nowMoving = false;
    PlaySound("explode");
    Play(0, "emission", false);
    isPlayed = false;
}

void RigController::HitAnimation() { Play(0, "hit", false); }

// A null colour removes the tint, so the visuals show their own colour again. Only components
// directly on the two objects are painted, not those of deeper children.
void RigController::Paint(const engine::Color* color) {
    // The figure: the visuals on the hero itself and on its animated figure (child 4), not its effects.
    std::vector<engine::GameObject*> parts{gameObject};
    if (engine::GameObject* rig = gameObject->Child(4)) parts.push_back(rig);
    for (engine::GameObject* part : parts)
        for (const auto& c : part->Components())
            if (auto* visual = dynamic_cast<engine::Visual*>(c.get())) {
                if (color) visual->blockColor = *color;
                else visual->blockColor.reset();
            }
}

// Stopping the blink first keeps its delayed repaint from interfering with the new colour. The
// animation goes on track 1, so the body's animation on track 0 plays on.
void RigController::NoneHitColor() {
    noneHitColor = true;
    blink.Stop();
    Paint(&kNoneHitColor);
    Play(1, "noneHit", false, 0.0f);
}

void RigController::ResetColor() {
    noneHitColor = false;
    blink.Stop();
    Paint(nullptr);
    Play(1, "resetColor", false, kResetColorMix);
}

void RigController::HitBlinkEffect() {
    // The no-hit colour takes precedence over a blink, which would hide it.
    if (noneHitColor) return;
    // A second hit within the blink's 0.1 s starts it afresh; the end of the first would otherwise
    // cut the new one short.
    blink.Stop();
    blink = StartRoutine(BlinkRoutine());
    Play(1, "hitBlink", false, 0.0f);
}

engine::Routine RigController::BlinkRoutine() {
    Paint(&kHitBlinkColor);
    co_await engine::Wait(kHitBlinkSeconds);
    // The flag is read after the wait, so the figure returns to the colour that is valid then.
    Paint(noneHitColor ? &kNoneHitColor : nullptr);
}

void RigController::SkillPowerChargeAction(CharacterState& state) {
    currentState = &state;
    // ChargingReady returns at once while isPlayed is set, so a flag left from an earlier charge
    // would suppress this pose.
    isPlayed = false;
    ChargingReady();
    // The delayed call may outlive this driver, so it holds a reference and does nothing once the
    // driver is gone.
    engine::Ref<RigController> self(this);
    const auto strike = [self] {
        if (RigController* rig = self.Get()) rig->SkillPowerChargeAttack();
    };
    if (RoutineManager* routines = RoutineManager::Instance()) routines->DelayCall(strike, kChargeSeconds);
    else if (UserAction* user = userAction.Get()) user->ExternalRoutineStarter(strike, kChargeSeconds);
}

void RigController::SkillPowerChargeAttack() {
    // The strike of a cast that has ended (a fall, the battle's end) never comes.
    auto* skill = dynamic_cast<CharacterSkill*>(currentState);
    // Casting is asked at the moment of the strike, 0.7 s after the charge began. If currentState
    // is no skill by then, the attack animation still plays but nothing is struck.
    if (skill && !skill->Casting(userAction.Get())) return;
    PlaySound("explode");
    Play(0, "attack_skill", false, 0.0f);
    isPlayed = false;
    if (skill) skill->NormalSkillPowerChargeAction();
}

// The state is captured now, so the step runs on the skill that began the charge even if
// currentState has changed by then. Without a RoutineManager the hero's own delayed call takes
// over.
void RigController::AfterCharge(void (CharacterSkill::*step)()) {
    auto* skill = dynamic_cast<CharacterSkill*>(currentState);
    if (!skill) return;
    const auto strike = [skill, step] { (skill->*step)(); };
    if (RoutineManager* routines = RoutineManager::Instance()) routines->DelayCall(strike, kChargeSeconds);
    else if (UserAction* user = userAction.Get()) user->ExternalRoutineStarter(strike, kChargeSeconds);
}

void RigController::Escape(CharacterState& state) {
    currentState = &state;
    isPlayed = false;
    ChargingReady();
    AfterCharge(&CharacterSkill::EscapeAction);
}

// Common start of the skills driven by events: the state is remembered before the animation plays,
// so that "skillAction" and "skillEnd" reach it.
void RigController::StartSkill(CharacterState& state, std::string_view animation) {
    currentState = &state;
    nowMoving = false;
    isPlayed = false;
    Play(0, animation, false);
}

void RigController::StartExplosionBall(CharacterState& state) { StartSkill(state, "skillProjectile"); }

void RigController::StartEnergySteal(CharacterState& state) {
    StartSkill(state, "skillShoot");
    // The range circle appears with the animation; SkillAction hides it again just before the
    // strike.
    if (auto* skill = dynamic_cast<CharacterSkill*>(currentState)) skill->ShowEnergyStealRange();
}

void RigController::StartBind(CharacterState& state) {
    StartSkill(state, "skillShoot");
    if (auto* skill = dynamic_cast<CharacterSkill*>(currentState)) skill->ShowBindRange();
}

void RigController::StartPoison(CharacterState& state) {
    StartSkill(state, "skillShoot");
    if (auto* skill = dynamic_cast<CharacterSkill*>(currentState)) skill->ShowPoisonRange();
}

void RigController::StartEmergencyRestore(CharacterState& state) { StartSkill(state, "skillEnergy"); }

void RigController::StartFinalStrike(CharacterState& state) { StartSkill(state, "skillSmash"); }

void RigController::StartChainLighteningAni(CharacterState& state) { StartSkill(state, "skillShoot"); }

// The skill is chosen by its key when the event arrives, not by which Start method ran. A key that
// is not listed strikes nothing, so a new skill that uses this event needs a branch here.
void RigController::SkillAction() {
    auto* skill = dynamic_cast<CharacterSkill*>(currentState);
    const UserAction* user = userAction.Get();
    if (!skill || !user) return;
    if (user->isExSkill) {
        const std::string ex = CharacterSkill::ExSkillKey();
        if (ex == "emergencyRestore") skill->EmergencyRestoreAction();
        else if (ex == "finalStrike") skill->FinalStrikeAction();
        // An EX skill ends here even if its key matched nothing, so the normal skill is never
        // struck in its place.
        return;
    }
    const std::string normal = CharacterSkill::NormalSkillKey();
    if (normal == "chainLightening") {
        skill->ChainLighteningAction();
    } else if (normal == "explosionBall") {
        skill->ExplosionBall();
    } else if (normal == "energySteal") {
        // The circle goes before the strike; the energySteal, bind and poison branches share this
        // order.
        ResetAttackRangeCircle();
        skill->EnergyStealAction();
    } else if (normal == "bind") {
        ResetAttackRangeCircle();
        skill->BindAction();
    } else if (normal == "poison") {
        ResetAttackRangeCircle();
        skill->PoisonAction();
    }
}

void RigController::ResetAttackRangeCircle() {
    UserAction* user = userAction.Get();
    engine::GameObject* circle = user ? user->attackRangeCircle.Get() : nullptr;
    if (!circle) return;
    // Tweens stop before the reset, since a running one would go on changing the values set below.
    engine::TweenSystem::Kill(circle);
    circle->SetActive(false);
    // The circle is left fully transparent as well as inactive, so whoever shows it again has to
    // raise its alpha too.
    for (auto* visual : circle->GetComponents<engine::Visual>()) SetVisualAlpha(*visual, 0.0f);
    circle->transform.localPosition = {0.0f, -1.0f, 0.0f};
    circle->transform.localScale = glm::vec3(1.0f);
}

float RigController::AnimationDuration(std::string_view name) {
    engine::Skeleton* skeleton = Skeleton();
    return skeleton ? skeleton->AnimationDuration(name) : 0.0f;
}

void RigController::HeroLanding() {
    // Forces a new lookup of the skeleton in case the figure's has changed. Skeleton() replaces
    // its listener only when it really is a different one.
    skelAni = nullptr;
    Play(0, "heroLanding", false, 0.0f);
    Invoke("IdleCharacter", AnimationDuration("heroLanding"));
}

void RigController::FinishAnimation() {
    MainBattleManager* battle = MainBattleManager::Instance();
    // The flag is tested before it is set below, so a second fall in the same battle sends
    // nothing. Without a battle manager there is no flag to test and the event is sent on each
    // call.
    if (!(battle && battle->isMissionEnd)) EventManager::Instance().Broadcast("DefeatMission");
    if (battle) battle->isMissionEnd = true;
    StopAllRoutines();
    // Left set so that ChargingReady cannot start a charge pose over the fall.
    isPlayed = true;
    isDefeated = true;
    // IdleCharacter checks this flag, so an idle call still pending leaves the fallen hero as he
    // is.
    if (auto* unit = gameObject->GetComponent<AIAction>()) unit->isFinish = true;
    Play(0, "finish", false);
}
