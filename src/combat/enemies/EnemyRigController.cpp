// The enemy animation driver and the dispatch of animation events to the attack AI.
#include "combat/enemies/EnemyRigController.h"

#include <fmt/format.h>

#include "combat/enemies/BossAction.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/units/AIAction.h"
#include "combat/units/CommonAI.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

using engine::GameObject;

namespace {

// Plays a unit's animations on one skeleton and turns the events keyed into them into calls on its
// attack AI. SetUp caches the references and registers OnEvent; the rest works through those
// references and checks them for null. Track 0 carries the body's action and track 1 the hit blink
// laid over it. The flag isPlayed is the gate between them: idle and run start only while it is
// clear, attacks and hits clear it, and death sets it so that the last animation stays.
constexpr float kAttackMixSeconds = 0.05f;
constexpr float kAttackReadyEndNear = 2.5f;  // "attackReadyEnd": the follow-up attack only from here...
constexpr float kAttackReadyEndFar = 7.5f;   // ...to short of here

}  // namespace

void EnemyRigController::SetUp() {
    controlCharacter = gameObject;
    // The rig is found by its position among the children, so the order in which the template
    // creates them matters. The time scale read here is the one IdleAnimation restores after an
    // attack has changed it.
    if (GameObject* rig = gameObject->Child(4)) skelAni = rig->GetComponent<engine::Skeleton>();
    if (engine::Skeleton* skeleton = skelAni.Get()) initTimeScale = skeleton->timeScale;
    aiAction = gameObject->GetComponent<AIAction>();
    // IsBossLike reads the unit type through aiAction, so that reference must be set first and the
    // type must already be filled in.
    if (IsBossLike())
        bossAction = aiAction;
    else
        enemyAction = gameObject->GetComponent<EnemyAction>();
    SetAIandColldier();
    AddEventListener(gameObject->Child(4));
}

void EnemyRigController::SetAIandColldier() { cai = gameObject->GetComponent<CommonAI>(); }

void EnemyRigController::AddEventListener(GameObject* character) {
    auto* skeleton = character ? character->GetComponent<engine::Skeleton>() : nullptr;
    if (!skeleton) return;
    skeleton->AddEventListener(
        [this](const engine::TrackEntry& entry, const engine::AnimationEvent& event) { OnEvent(entry, event); }, this);
}

// In animation "attack1", the event "attack" gives "attack1", "attackSet" gives "attack1Set" and
// "Caution" gives "attack1CautionInRig". A name not listed here is returned unchanged as the
// method to call. EnemyFigureCheck uses the same mapping, so a change here also changes what the
// data check accepts.
std::string EnemyRigController::MethodNameForEvent(std::string_view anim, std::string_view eventName) {
    if (eventName == "attack") return std::string(anim);
    if (eventName == "attackSet") return std::string(anim) + "Set";
    if (eventName == "attackReady") return std::string(anim) + "Ready";
    if (eventName == "Caution") return std::string(anim) + "CautionInRig";
    if (eventName == "end") return std::string(anim) + "End";
    if (eventName == "dash" || eventName == "defense" || eventName == "attackReadyEnd") return "";
    return std::string(eventName);
}

void EnemyRigController::OnEvent(const engine::TrackEntry& entry, const engine::AnimationEvent& event) {
    const std::string& anim = entry.AnimationName();
    if (event.name == "dash") {
        // For a boss or clone the hit box stays off until IdleAnimation turns it on again. For
        // other units the event is consumed without effect.
        if (IsBossLike()) {
            if (CommonAI* ai = cai.Get())
                if (GameObject* box = ai->hitBoxObj.Get()) box->SetActive(false);
            if (auto* boss = dynamic_cast<BossAction*>(bossAction.Get())) boss->startDash = true;
        }
        return;
    }
    if (event.name == "defense") {
        // The guard lasts until IdleAnimation clears it.
        if (IsBossLike())
            if (AIAction* boss = bossAction.Get()) boss->nowDefense = true;
        return;
    }
    if (event.name == "attackReadyEnd") {
        AIAction* ai = aiAction.Get();
        if (!ai) return;
        // The range includes its near end and excludes its far end: a target at 2.5 is attacked,
        // one at 7.5 ends the engagement.
        if (ai->targetDistance >= kAttackReadyEndNear && ai->targetDistance < kAttackReadyEndFar)
            AttackAnimation("attack", false);
        else
            ai->isEngage = false;
        return;
    }
    // The events handled above must return before this point, because they map to an empty name,
    // which CallMethod would look up.
    CallMethod(MethodNameForEvent(anim, event.name));
}

bool EnemyRigController::CallMethod(std::string_view methodName) {
    CommonAI* ai = cai.Get();
    if (ai && ai->CallMethod(methodName)) return true;
    engine::Log::Error(fmt::format("{}에 해당하는 메소드가 없음.", methodName));
    return false;
}

float EnemyRigController::Health() const {
    const AIAction* ai = aiAction.Get();
    // A missing unit counts as dead, so no idle, run or attack animation starts for it.
    return ai ? ai->unitData.health : 0.0f;
}

bool EnemyRigController::IsBossLike() const {
    const AIAction* ai = aiAction.Get();
    return ai && (ai->unitData.type == "boss" || ai->unitData.type == "clone");
}

float EnemyRigController::AttackAnimation(const std::string& aniName, bool isRepeat) {
    AIAction* ai = aiAction.Get();
    engine::Skeleton* skeleton = skelAni.Get();
    if (ai) {
        ai->FreezeConstraint();
        // A locked target keeps the facing and aim the unit already has.
        if (!ai->nowTargetLock) {
            ai->CheckTargetAndMirrorUnit(false);
            ai->CheckTargetVector();
        }
    }
    isPlayed = false;
    isIdle = false;
    if (Health() > 0 && skeleton) {
        // Emptying track 1 ends a blink that is still running, so it does not overlay the attack.
        if (auto empty = skeleton->SetEmptyAnimation(1, 0.0f)) empty->delay = 0.0f;
        if (auto entry = skeleton->SetAnimation(0, aniName, isRepeat)) entry->mixDuration = kAttackMixSeconds;
    }
    // The scale must be set before the duration is worked out: at 0.5 an animation of 1.2 s is
    // returned as 2.4 s. A scale of zero or less counts as 1, which avoids dividing by zero. The
    // length is returned even if the unit is dead and nothing was played.
    ChangeTimeScale(aniName);
    if (!skeleton) return 0.0f;
    float speed = skeleton->timeScale > 0 ? skeleton->timeScale : 1.0f;
    return (1.0f / speed) * skeleton->AnimationDuration(aniName);
}

void EnemyRigController::ChangeTimeScale(const std::string& aniName) {
    AIAction* ai = aiAction.Get();
    // The slower scale stays in force after the attack until IdleAnimation puts initTimeScale
    // back.
    if (ai && ai->unitData.name == "amberCluster" && aniName == "attack4")
        if (engine::Skeleton* skeleton = skelAni.Get()) skeleton->timeScale = 0.5f;
}

void EnemyRigController::IdleAnimation() {
    AIAction* ai = aiAction.Get();
    // The isPlayed test lets this be called repeatedly without restarting the loop.
    if (!ai || isPlayed || Health() <= 0) return;
    isIdle = true;
    if (IsBossLike()) {
        if (AIAction* boss = bossAction.Get()) boss->nowDefense = false;
        if (CommonAI* attack = cai.Get())
            if (GameObject* box = attack->hitBoxObj.Get()) box->SetActive(true);
    }
    // These flags belong to the attack that has just ended; left set, they would carry over into
    // the next one.
    ai->isConsumeDmg = false;
    ai->isOneShotOneKill = false;
    ai->nowTargetLock = false;
    isPlayed = true;
    engine::Skeleton* skeleton = skelAni.Get();
    if (skeleton) skeleton->SetAnimation(0, "idle", true);
    ai->UnfreezeConstraint();
    if (skeleton) skeleton->timeScale = initTimeScale;
}

void EnemyRigController::MoveAnimation() {
    // Idle and run share isPlayed, so a call while idle is playing does nothing until something
    // clears the flag.
    if (isPlayed || Health() <= 0) return;
    isPlayed = true;
    isIdle = false;
    if (engine::Skeleton* skeleton = skelAni.Get()) skeleton->SetAnimation(0, "run", true);
    if (AIAction* ai = aiAction.Get()) ai->UnfreezeConstraint();
}

void EnemyRigController::CounterAnimation() {
    AIAction* ai = aiAction.Get();
    engine::Skeleton* skeleton = skelAni.Get();
    if (!ai || !skeleton) return;
    if (ai->unitData.name == "hero")
        skeleton->SetAnimation(0, "counter", false);
    else if (ai->unitData.name == "shadowRunner")
        skeleton->SetAnimation(0, "attack2Action", false);
}

void EnemyRigController::HitBlinkEffect() {
    // Clearing the flag lets the next idle or run call start its animation again. HitBlinkByPoison
    // leaves it alone, so poison does not disturb the body's animation.
    isPlayed = false;
    engine::Skeleton* skeleton = skelAni.Get();
    if (!skeleton) {
        const glm::vec3& p = transform().localPosition;
        engine::Log::Error(fmt::format("{} 에서 skelAni가 Null임!    ({}, {}, {})", gameObject->name, p.x, p.y, p.z));
        return;
    }
    if (auto entry = skeleton->SetAnimation(1, "hitBlink", false)) entry->mixDuration = 0.0f;
}

void EnemyRigController::HitBlinkByPoison() {
    if (engine::Skeleton* skeleton = skelAni.Get())
        if (auto entry = skeleton->SetAnimation(1, "hitBlink", false)) entry->mixDuration = 0.0f;
}

void EnemyRigController::HitAnimation() {
    if (AIAction* ai = aiAction.Get()) ai->UnfreezeConstraint();
    // Only the attack AI's own routines end: the unit's poison, bind and obstacle routines run on.
    if (CommonAI* attack = cai.Get()) attack->StopAllRoutines();
    isPlayed = false;
    if (engine::Skeleton* skeleton = skelAni.Get()) skeleton->SetAnimation(0, "hit", false);
    if (CommonAI* attack = cai.Get()) attack->CancelAction();
}

void EnemyRigController::FinishAnimation() {
    AIAction* ai = aiAction.Get();
    if (ai) ai->UnfreezeConstraint();
    // The unit's tweens and the routines of the driver and the attack AI end first, so none of
    // them goes on acting on the fallen unit.
    engine::TweenSystem::Kill(gameObject);
    StopAllRoutines();
    if (CommonAI* attack = cai.Get()) attack->StopAllRoutines();
    // Set here, not cleared, so that idle and run cannot replace the finish animation.
    isPlayed = true;
    if (ai) ai->isFinish = true;
    if (engine::Skeleton* skeleton = skelAni.Get()) skeleton->SetAnimation(0, "finish", false);
}
