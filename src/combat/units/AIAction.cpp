// The AI driver of battle units: target search, walking, the engage decision and its routines,
// facing the camera, the minimap dot and the damage numbers.
#include "combat/units/AIAction.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "combat/state/MainBattleManager.h"
#include "combat/units/AIPatternScript.h"
#include "combat/units/BattleFlowView.h"
#include "combat/units/CommonAI.h"
#include "combat/units/RigDriver.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/WorldText.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;

namespace {

constexpr float kUnitScale = 0.6f;            // an enemy's local scale once set up
constexpr float kMinimapSeconds = 0.05f;      // how often the minimap dot follows the unit
constexpr int kMeleeComboThreshold = 100;     // ordinary units: every draw chains a combo
constexpr int kBossComboThreshold = 30;       // doctorBoss and hero: 31 draws of 100
constexpr int kBossRangeDrawLimit = 30;       // a boss at close range shoots on draws up to this
const char* const kMinimapZonePath = "UICamera/UI/UICanvas/BattleUI/MiniMap/battleZone";

// An angle in degrees brought into [0, 360), the way the art's turn below expects it.
float Degrees360(float angle) {
    // fmod keeps the sign of its argument, so -30 stays -30 here and becomes 330 below.
    float a = std::fmod(angle, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

glm::quat LookRotation(const glm::vec3& direction) {
    float length = glm::length(direction);
    // A direction without length cannot be normalised; no rotation is returned instead of a
    // division by zero.
    if (length < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 d = direction / length;
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Looking straight up or down, the usual up vector is parallel to the direction and spans no
    // plane with it, so the z axis takes its place.
    if (std::fabs(glm::dot(d, up)) > 0.9999f) up = {0.0f, 0.0f, 1.0f};
    return glm::quatLookAtLH(d, up);
}

}  // namespace

// --- Set-up ---

void AIAction::SetUp() {
    thisCamera = engine::World::Get().Find("MainCamera", true);
    hitSourceObj = gameObject->FindChild("hitSource");
    if (GameObject* source = hitSourceObj.Get(); source && source->Child(0))
        hitSourceCollider = source->Child(0)->GetComponent<engine::SphereCollider>();
    SetAI();
    FindInitComponent();
    SetDmgParent();
    // Started last, once the unit's references have been looked up.
    StartRoutine(UpdateRoutine());
}

void AIAction::SetAI() {
    // A unit carries exactly one attack AI, whichever class its key and type give it.
    cai = gameObject->GetComponent<CommonAI>();
}

void AIAction::FindInitComponent() {
    hitSourceObj = gameObject->FindChild("hitSource");
    if (GameObject* script = engine::World::Get().Find("MainBattleScript", true)) {
        // BattleFlowView is an interface, so the script's components are tried until one
        // implements it. The component is kept beside it in mbcComponent, which isEnemyActivated
        // tests before it calls through mbc.
        for (const auto& c : script->Components())
            if (auto* view = dynamic_cast<BattleFlowView*>(c.get())) {
                mbc = view;
                mbcComponent = c.get();
                break;
            }
    }
    enemyRigController = gameObject->GetComponent<RigDriver>();
    // The combo table is looked for on the grandparent, two levels above the unit. If it is not
    // there, EngageCombo logs the missing key and frees the unit.
    if (GameObject* parent = gameObject->Parent(); parent && parent->Parent())
        aIPatternScript = parent->Parent()->GetComponent<AIPatternScript>();
    effectGroup = gameObject->FindChild("EffectGroup");
    // The rig is taken by position, as the fifth child, so reordering the unit's children changes
    // what gets mirrored and turned.
    thisUnitRig = rigObj = gameObject->Child(4);
    enemyType = unitData.type;
    rbUnit = gameObject->GetComponent<engine::Rigidbody>();
    transform().localScale = glm::vec3(kUnitScale);
}

void AIAction::SetDmgParent() { dmgParent = gameObject->FindChild("dmgParent"); }

engine::Routine AIAction::UpdateRoutine() {
    for (;;) {
        // The wait comes first, so the dot is placed 0.05 s after set-up at the earliest. At zero
        // health the dot stops following, but the loop lives on and resumes if health returns.
        co_await engine::Wait(kMinimapSeconds);
        if (unitData.health > 0) MinimapPosition();
    }
}

// --- The tick ---

void AIAction::Tick() {
    // One step of the unit: drop a fallen target, walk while out of reach, then let CheckEngage
    // decide on an attack. While isEngage is set the walk and the decision are both skipped, so
    // the unit stands until SetIsEngageFalse or the loss of its target clears the flag.
    if (!isEnemyActivated()) return;
    GameObject* t = target.Get();
    // A target that is down (a fallen building) is as good as gone: the unit looks for another.
    if (t && TargetHealthOf(t) <= 0) {
        target = nullptr;
        t = nullptr;
    }
    if (!t) {
        // Both flags go with the target: the lock would block the next search, and isEngage would
        // block the next approach. A combo still running sees isEngage false at its next round and
        // ends.
        targetLock = false;
        isEngage = false;
    } else if (!isEngage) {
        // Measured before the step below, so targetDistance is the distance at the start of this
        // tick.
        targetDistance = CalcDistance(transform().Position(), t->transform.Position());
        if (!isHitting && targetDistance > EngageRange()) {
            MoveUnit(gameObject, t->transform.Position());
            CheckTargetAndMirrorUnit(false);
        }
        CheckEngage();
    }
    if (isEnemyFindTarget()) FindTarget();
}

bool AIAction::isEnemyActivated() const {
    // Units with another tag, such as "userUnit", are not driven by Tick.
    if (gameObject->tag != "enemyUnit" || isHitting || isFinish) return false;
    // With no battle state or game manager in the scene, their checks count as passed, so the unit
    // still acts.
    if (MainBattleManager* battle = MainBattleManager::Instance(); battle && battle->isMissionEnd) return false;
    // The flow controller holds the enemies until the fight begins; a scene without one has begun.
    if (mbc && (!mbcComponent || !mbc->BattleStartBool())) return false;
    if (unitData.health <= 0 || nowTargetLock || isBind) return false;
    if (GameManager* game = GameManager::Instance(); game && game->pauseBattle) return false;
    return true;
}

bool AIAction::isEnemyFindTarget() const {
    GameManager* game = GameManager::Instance();
    MainBattleManager* battle = MainBattleManager::Instance();
    // Here, unlike in isEnemyActivated, a missing GameManager means no: the search waits for its
    // battleStartTrigger.
    return !targetLock && game && game->battleStartTrigger && !target && !(battle && battle->isMissionEnd);
}

// Sets how near Tick walks the unit. CheckEngage measures with its own fixed ranges, so a unit
// that can shoot may engage, and so stop, well before this distance.
float AIAction::EngageRange() const {
    return unitData.name == "shadowRunner" ? kShadowRunnerEngageRange : kMeleeEngageRange;
}

void AIAction::CheckEngage() {
    const glm::vec3 here = transform().Position();
    // The hero is the first child of the opposite group. Within melee range he replaces whatever
    // target the unit had, so a unit busy with a building turns on him when he comes close.
    if (GameObject* group = oppositeGroup.Get(); group && group->ChildCount() > 0) {
        GameObject* hero = group->Child(0);
        if (hero && !hero->IsDestroying() && CalcDistance(here, hero->transform.Position()) <= kMeleeEngageRange)
            target = hero;
    }
    GameObject* t = target.Get();
    if (!t) return;
    float d = CalcDistance(here, t->transform.Position());
    // Attack by distance: inside melee range a "melee" unit strikes and a boss draws between the
    // two kinds; between melee and ranged distance anything but a "melee" unit shoots; a "range"
    // unit shoots at close quarters too. Beyond that nothing starts and Tick keeps walking.
    if (d <= kMeleeEngageRange && enemyType != "range") {
        if (unitData.type == "melee") {
            attackType = "melee";
        } else if (IsBossLike()) {
            // The draw runs from 0 to 99, so 0 to 30 shoot: 12 gives "range", 55 gives "melee".
            attackType = engine::Random::Game().Range(0, 100) <= kBossRangeDrawLimit ? "range" : "melee";
        }
        StartEngage();
    } else if (d > kMeleeEngageRange && d <= kRangeEngageRange && !isEngage && enemyType != "melee") {
        attackType = "range";
        StartEngage();
    } else if (d <= kMeleeEngageRange && enemyType == "range") {
        attackType = "range";
        StartEngage();
    } else {
        isEngage = false;
        engageRoutine = engine::RoutineHandle();  // forgotten, not stopped
    }
}

void AIAction::StartEngage() {
    isEngage = true;
    // A move still tweening would slide the unit on through its attack, so it is killed before the
    // body is frozen.
    engine::TweenSystem::Kill(gameObject);
    FreezeConstraint();
    const int threshold = IsBossLike() ? kBossComboThreshold : kMeleeComboThreshold;
    // A handle still set belongs to an attack that ended without AttackFinish. This call then just
    // clears up: isEngage falls a second later, and the next decision can start a real attack.
    if (!target || engageRoutine.Id() != 0) {
        engageRoutine.Stop();
        AttackFinish();
        return;
    }
    if (attackType == "melee") {
        int r = engine::Random::Game().Range(0, 100);
        // Ordinary units pass on any draw, since 0 to 99 is at most 100. Of the bosses only
        // doctorBoss and hero may chain, on draws 0 to 30; the others make a single attack
        // whatever the draw.
        bool combo = r <= threshold &&
                     (!IsBossLike() || unitData.name == "doctorBoss" || unitData.name == "hero");
        engageRoutine = StartRoutine(combo ? EngageCombo() : EngageSingle());
    } else if (attackType == "range") {
        engageRoutine = StartRoutine(EngageSingle());
    }
}

engine::Routine AIAction::EngageCombo() {
    AIPatternScript* patterns = aIPatternScript.Get();
    const std::vector<bool>* found = patterns ? patterns->ComboFlags(unitData.name) : nullptr;
    if (!found) {
        engine::Log::Error(unitData.name + " 에 해당하는 key를 찾을 수 없음");
        engine::Log::Error(fmt::format("콤보 표에 \"{}\" 키가 없습니다.", unitData.name));
        // The unit stands a second and is free again, rather than frozen in its engagement for good.
        co_await engine::Wait(1.0f);
        AttackFinish();
        co_return;
    }
    // Copied, so the chain does not depend on the table's own storage while the routine is
    // suspended between hits.
    const std::vector<bool> flags = *found;
    const int last = static_cast<int>(flags.size()) - 1;
    // The upper bound of Range is exclusive, so a chain does not open with its last hit: four
    // flags give last = 3 and a start at 0, 1 or 2. With two flags or fewer it starts at 0.
    int step = last <= 1 ? 0 : engine::Random::Game().Range(0, last);
    float myHp = unitData.health;
    float targetHp = TargetHealthOf(target.Get());
    for (;;) {
        // These exits skip AttackFinish and leave engageRoutine set; the next StartEngage clears
        // it.
        if (!target || targetHp <= 0 || isHitting || !isEngage || myHp <= 0) co_return;
        // Read again in each round, because both sides can lose health during the waits below.
        myHp = unitData.health;
        targetHp = TargetHealthOf(target.Get());
        if (targetHp <= 0) {
            if (enemyRigController) enemyRigController->IdleAnimation();
            co_return;
        }
        if (myHp <= 0) co_return;
        // The returned value serves as the length of the hit in the waits below; without a rig it
        // is 0 and just the fixed pauses remain.
        float t = enemyRigController ? enemyRigController->AttackAnimation("attack" + std::to_string(step), false) : 0.0f;
        // A hit whose flag is set carries the unit half a unit towards its target in 0.2 s. The
        // range test also covers an empty flag list, where last is -1.
        if (step >= 0 && step <= last && flags[static_cast<size_t>(step)])
            MoveAfterAction(false, 0.5f, 0.2f, engine::Ease::OutQuint);
        // Draws 51 to 99 go on to the next hit, 0 to 50 end the chain. With last = 3, a draw of 70
        // at step 2 leads to step 3, after which either result ends it.
        int next = engine::Random::Game().Range(0, 100) > 50 ? step + 1 : last + 1;
        bool ended = next > last;
        co_await engine::Wait(ended ? t + 0.4f : t + 0.2f);
        if (ended) {
            if (enemyRigController) enemyRigController->IdleAnimation();
            co_await engine::Wait(1.0f);
            // Draws 0 to 9 finish fully. The other 90 in 100 just start the one-second release and
            // keep the handle, so the next StartEngage is spent on clearing up and the pause
            // before the next attack grows longer.
            if (engine::Random::Game().Range(0, 100) < 10)
                AttackFinish();
            else
                StartSetIsEngageFalse();
            co_return;
        }
        // Between two hits there is a 10 in 100 chance to break the chain off early.
        if (engine::Random::Game().Range(0, 100) < 10) {
            AttackFinish();
            co_return;
        }
        step = next;
    }
}

engine::Routine AIAction::EngageSpecial() {
    co_await engine::Wait(1.0f);
    AttackFinish();
}

engine::Routine AIAction::EngageSingle() {
    // For types other than "range" this is a one-second stand followed by AttackFinish; the attack
    // AI is not called.
    if (unitData.type != "range") {
        co_await engine::Wait(1.0f);
        AttackFinish();
        co_return;
    }
    // The attack itself is handed to the unit's CommonAI. This path returns without AttackFinish,
    // so the routine itself does not free the unit.
    if (CommonAI* ai = cai.Get()) {
        if (SetRangeAIMeleeAttack() && targetDistance < 2.0f)
            ai->MeleeAttack();
        else
            ai->RangeAttack();
    }
}

// Clears the attack in two stages: handle and attack type at once, isEngage a second later, which
// is the pause between attacks. The handle is replaced and not stopped because EngageCombo and
// EngageSingle call this from inside the routine it refers to.
void AIAction::AttackFinish() {
    if (enemyRigController) enemyRigController->isPlayed = false;
    StartSetIsEngageFalse();
    engageRoutine = engine::RoutineHandle();
    attackType.clear();
}

engine::Routine AIAction::SetIsEngageFalse() {
    co_await engine::Wait(1.0f);
    isEngage = false;
}

void AIAction::StartSetIsEngageFalse() { StartRoutine(SetIsEngageFalse()); }

// --- Targets and distances ---

void AIAction::FindTarget() { CheckTargetVector(); }

// Picks the living child of the opposite group with the smallest flat distance, locks it and
// returns it. With no group or no living candidate the current target stays and the lock is not
// set.
GameObject* AIAction::FindTargetNearest(bool /*isOverlap*/) {
    GameObject* group = oppositeGroup.Get();
    if (!group) return target.Get();
    glm::vec3 measure = transform().Position();
    if (gameObject->tag == "userUnit") {
        // A user unit measures from the first child of its seventh child when both exist,
        // otherwise from its own position as enemies do.
        if (GameObject* six = gameObject->Child(6); six && six->Child(0)) measure = six->Child(0)->transform.Position();
    }
    GameObject* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& child : group->Children()) {
        if (child->IsDestroying() || TargetHealthOf(child.get()) <= 0) continue;  // gone, or down
        float d = CalcDistance(measure, child->transform.Position());
        // The strict comparison keeps the earlier child when two are equally far.
        if (!best || d < bestDistance) {
            best = child.get();
            bestDistance = d;
        }
    }
    if (!best) return target.Get();
    if (gameObject->tag == "userUnit") {
        if (auto* unit = best->GetComponent<UnitAction>()) unit->targeted = true;
    }
    // The lock keeps isEnemyFindTarget false until Tick finds the target gone.
    targetLock = true;
    target = best;
    return best;
}

// Refreshes the three values that mirroring, lunges and attacks read. Without a target they keep
// their last contents.
void AIAction::CheckTargetVector() {
    GameObject* t = target.Get();
    if (!t) return;
    const glm::vec3 to = t->transform.Position();
    GameObject* source = hitSourceObj.Get();
    // The vector starts at the hit source but targetDistance below starts at the unit, so
    // DistanceToTarget and targetDistance can differ by the source's offset.
    targetVector = to - (source ? source->transform.Position() : transform().Position());
    targetPos = to;
    targetDistance = CalcDistance(transform().Position(), to);
}

// Height is ignored: from (1, 5, 2) to (4, 0, 6) the result is 5.
float AIAction::CalcDistance(const glm::vec3& origin, const glm::vec3& to) {
    float dx = to.x - origin.x, dz = to.z - origin.z;
    return std::sqrt(dx * dx + dz * dz);
}

float AIAction::DistanceToTarget() const { return std::sqrt(targetVector.x * targetVector.x + targetVector.z * targetVector.z); }

void AIAction::MoveUnit(GameObject* unit, const glm::vec3& position) {
    if (!unit) return;
    auto* driver = unit->GetComponent<AIAction>();
    float speed = driver ? driver->unitData.speed : 0.0f;
    if (speed <= 0.0f) return;  // a unit without a speed stands where it is
    glm::vec3 here = unit->transform.Position();
    // While checkObstacle is set the unit heads along avoidMoveVector and ignores the given
    // position.
    glm::vec3 destination = checkObstacle ? here + avoidMoveVector : position;
    // Keeping the unit's own height stops it from climbing or sinking towards a target whose pivot
    // lies at another level.
    destination.y = here.y;
    // The walk follows the target a physics step at a time, at `speed`, in a straight line: what a
    // linear move re-aimed every step gives.
    if (engine::TweenSystem::IsTweening(unit)) engine::TweenSystem::Kill(unit);
    float distance = CalcDistance(here, destination);
    float step = speed * engine::Time::deltaTime;
    // Capping the share at 1 prevents overshooting: at speed 3 and 0.02 s the step is 0.06, so a
    // goal 0.04 away is reached exactly. The distance test avoids dividing by zero on arrival.
    if (distance > 1e-6f) unit->transform.SetPosition(here + (destination - here) * std::min(1.0f, step / distance));
    if (enemyRigController) {
        if (enemyRigController->isIdle) enemyRigController->isPlayed = false;
        enemyRigController->MoveAnimation();
    }
}

// Turns the rig to the target's side and moves an enemy's hit source to the same side. With
// targetVector.x = -2 and the source at 0.4, the rig gets x scale 1 and the source goes to -0.4; a
// target on the right gives -1 and a positive x. For a user the test is reversed and the source
// keeps its x. Exactly 0 changes nothing, so the unit keeps its facing.
void AIAction::CheckTargetAndMirrorUnit(bool isUser) {
    CheckTargetVector();
    GameObject* source = hitSourceObj.Get();
    float x = source ? source->transform.localPosition.x : 0.0f;
    float side = isUser ? -targetVector.x : targetVector.x;
    GameObject* rig = rigObj.Get();
    if (side < 0) {
        if (rig) rig->transform.localScale = {1.0f, 1.0f, 1.0f};
        if (!isUser && x > 0) x = -x;
    } else if (side > 0) {
        if (rig) rig->transform.localScale = {-1.0f, 1.0f, 1.0f};
        if (!isUser && x < 0) x = -x;
    } else {
        return;
    }
    if (source) source->transform.localPosition = {x, source->transform.localPosition.y, 0.0f};
}

void MoveStoppedByWalls(GameObject* unit, const glm::vec3& here, const glm::vec3& direction, float distance,
                        glm::vec3 destination, float time, engine::Ease ease) {
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find()) {
        // Layers 30 and 31 stop the move. Layer 30 is tried first and the first hit ends the
        // search; without a physics world or a hit, the full distance is covered.
        for (int layer : {30, 31}) {
            engine::RaycastHit hit;
            if (physics->Raycast(engine::Ray{here, direction}, distance, 1u << layer, hit)) {
                destination = {hit.point.x, 0.0f, hit.point.z};
                break;
            }
        }
    }
    // The unit is set as the tween's target so that TweenSystem::Kill on the unit, as in
    // StartEngage, ends this move too.
    engine::DOMove(unit, destination, time).SetEase(ease).SetFixed(true).SetTarget(unit);
}

void AIAction::MoveAfterAction(bool isNeedPosition, float distance, float time, engine::Ease ease) {
    glm::vec3 here = transform().Position();
    glm::vec3 destination, direction;
    if (isNeedPosition) {
        destination = {targetPos.x, here.y, targetPos.z};
        direction = {0.0f, here.y, 0.0f};
    } else {
        glm::vec2 n{targetVector.x, targetVector.z};
        float length = glm::length(n);
        // A target straight above or on the spot has no flat direction; the zero vector then
        // leaves the unit in place instead of dividing by zero.
        n = length > 1e-6f ? n / length : glm::vec2(0.0f);
        // For targetVector x = 3, z = 4 the direction is (0.6, 0.8), and a distance of 0.5 moves
        // the unit by 0.3 and 0.4.
        destination = here + glm::vec3(n.x, 0.0f, n.y) * distance;
        direction = {n.x, here.y, n.y};
    }
    MoveStoppedByWalls(gameObject, here, direction, distance, destination, time, ease);
}

void AIAction::FreezeConstraint() {
    if (engine::Rigidbody* body = rbUnit.Get()) body->constraints = engine::FreezeAll;
}

void AIAction::UnfreezeConstraint() {
    // Leaves x and z free for walking, while height and rotation stay locked so that collisions
    // cannot lift or tip the unit.
    if (engine::Rigidbody* body = rbUnit.Get()) body->constraints = engine::FreezePositionY | engine::FreezeRotation;
}

// Turns the flat art towards the camera: the rig is stretched and slightly turned, while effects
// and damage numbers take the camera's pitch directly. Without a camera the unit is left as it is.
void AIAction::AlwaysShowFront() {
    GameObject* camera = thisCamera.Get();
    GameObject* rig = rigObj.Get();
    if (!camera) return;
    glm::vec3 v = camera->transform.Position() - transform().Position();
    glm::vec3 fullEuler = engine::QuatToEuler(LookRotation(v));
    // The turn below is measured from 180, so the angle must lie in [0, 360): -170 becomes 190 and
    // gives a yaw of 5 and a roll of 2.5, where the raw value would give a yaw of -175.
    fullEuler.y = Degrees360(fullEuler.y);
    // Leaving x out of the direction makes the pitch depend on height and depth alone, not on how
    // far the unit stands to the side.
    float pitch = Degrees360(engine::QuatToEuler(LookRotation({0.0f, v.y, v.z})).x);
    glm::vec3 unitEuler = transform().EulerAngles();
    glm::quat face = engine::EulerToQuat({-pitch, unitEuler.y, unitEuler.z});
    // This equals 1 / cos(pitch) and makes up for the height an upright figure loses when seen
    // from above: 30 or 330 degrees gives about 1.155. The clamp stops a steep camera from
    // stretching it beyond double.
    float stretch = std::clamp(1.0f / std::sin(glm::radians(90.0f - pitch)), 0.0f, 2.0f);
    if (rig) {
        // The sign of x is the facing set by CheckTargetAndMirrorUnit and must survive; the
        // stretch replaces the y scale of 1 which that method writes.
        rig->transform.localScale = {rig->transform.localScale.x < 0 ? -1.0f : 1.0f, stretch, 1.0f};
        rig->transform.localEulerAngles = {0.0f, (fullEuler.y - 180.0f) * 0.5f, (fullEuler.y - 180.0f) * 0.25f};
    }
    if (GameObject* group = effectGroup.Get()) group->transform.SetRotation(face);
    if (GameObject* numbers = dmgParent.Get()) numbers->transform.SetRotation(face);
    if (GameObject* source = hitSourceObj.Get())
        source->transform.SetEulerAngles({0.0f, source->transform.localEulerAngles.y, 0.0f});
}

// Runs after the frame's updates, so facing and position changed there are already in place when
// the art is turned.
void AIAction::LateUpdate() { AlwaysShowFront(); }

// --- Minimap and damage numbers ---

void AIAction::CreateMinimapDot() {
    MainBattleManager* battle = MainBattleManager::Instance();
    GameObject* zone = engine::World::Get().Find(kMinimapZonePath, true);
    if (!battle || !zone) return;
    const std::string& key = battle->minimapDot[gameObject->tag == "userUnit" ? 0 : 1];
    // The dot gets its place from MinimapPosition, which the update routine calls while the unit
    // lives.
    minimapDot = engine::Prefabs::Instantiate(key, zone);
}

void AIAction::DeleteMinimapDot() {
    if (GameObject* dot = minimapDot.Get()) engine::Destroy(dot);
    minimapDot.Reset();
}

void AIAction::MinimapPosition() {
    GameObject* dot = minimapDot.Get();
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!dot || !battle) return;
    // Map size 7 gives 1 / (5 * 3.5) = 1 / 17.5. A unit at x = 8.75 is then at 0.5, which in a
    // zone 200 wide puts the dot 100 from its anchor.
    float s = 1.0f / ((static_cast<float>(battle->battleMapSize) - 2.0f) * 3.5f);
    glm::vec3 p = transform().Position();
    // The zone's rect spans the battle area: the unit's place in it, scaled to the zone's size.
    glm::vec2 size{1.0f};
    if (GameObject* zone = dot->Parent())
        if (auto* rect = zone->GetComponent<engine::RectTransform>()) size = rect->sizeDelta;
    if (auto* rect = dot->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {p.x * s * size.x, p.z * s * size.y};
    else
        dot->transform.localPosition = {p.x * s, p.z * s, 0.0f};
    // Activated after placing, so the dot does not flash at its template's position.
    dot->SetActive(true);
}

namespace {

constexpr float kDmgNumberFontSize = 26.0f;
constexpr float kDmgNumberCriticalFontSize = 34.0f;

// Life of one number: it grows for 0.2 s while rising for 0.5 s, fades from 0.2 to 0.7 s and is
// then destroyed. The object is looked up again after each wait because it may be gone by then,
// for example together with its unit.
engine::Routine DmgObjAction(engine::Ref<GameObject> number, float criticalAffi) {
    GameObject* obj = number.Get();
    if (!obj) co_return;
    auto* text = obj->GetComponent<engine::WorldText>();
    float endScale = criticalAffi > 1 ? 0.02f : 0.015f;
    engine::DOScale(obj, endScale, 0.2f).SetEase(engine::Ease::OutQuint).SetTarget(obj);
    engine::DOLocalMoveY(obj, 2.25f, 0.5f).SetTarget(obj);
    if (text) {
        engine::Ref<engine::WorldText> textRef(text);
        float endSize = criticalAffi > 1 ? kDmgNumberCriticalFontSize : kDmgNumberFontSize;
        engine::TweenFloat(
            obj, [textRef] { return textRef ? textRef->fontSize : 0.0f; },
            [textRef](const float& v) {
                if (textRef) textRef->fontSize = v;
            },
            endSize, 0.2f)
            .SetEase(engine::Ease::OutQuint);
    }
    co_await engine::Wait(0.2f);
    if (engine::WorldText* t = number ? number->GetComponent<engine::WorldText>() : nullptr) {
        engine::Ref<engine::WorldText> textRef(t);
        engine::DOFade(
            number.Get(), [textRef] { return textRef ? textRef->color.a : 0.0f; },
            [textRef](const float& a) {
                if (textRef) textRef->color.a = a;
            },
            0.0f, 0.5f)
            .SetEase(engine::Ease::OutQuint);
    }
    co_await engine::Wait(0.5f);
    if (GameObject* o = number.Get()) engine::Destroy(o);
}

}  // namespace

void AIAction::ShowDmgNumber(float dmgNum, float criticalAffi) {
    PopDmgNumber(this, dmgParent.Get(), transform().Position() + glm::vec3(0.0f, 1.5f, 0.0f), dmgNum, criticalAffi,
                 nowParrying);
}

// Creates the number under the given parent and starts its animation as a routine on the owner.
// Without an owner, parent or battle state nothing appears.
void PopDmgNumber(engine::Component* owner, GameObject* parent, const glm::vec3& position, float dmgNum,
                  float criticalAffi, bool parried) {
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!owner || !parent || !battle) return;
    GameObject* number = engine::Prefabs::Instantiate(battle->dmgObj, parent);
    if (!number) return;
    number->transform.localScale = glm::vec3(0.003f);
    number->transform.SetPosition(position);
    if (auto* text = number->GetComponent<engine::WorldText>()) {
        text->fontSize = 8.0f;
        // Damage of 0 or less shows a yellow "MISS", or an empty text when the hit was parried.
        if (dmgNum > 0) {
            text->text = fmt::format("{}", dmgNum);
        } else {
            text->text = parried ? "" : "MISS";
            text->color = {1.0f, 0.9f, 0.0f, 1.0f};
        }
        // Set after the yellow above, so a critical factor over 1 turns the text red in either
        // case.
        if (criticalAffi > 1) text->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    number->SetActive(true);
    owner->StartRoutine(DmgObjAction(number, criticalAffi));
}

// The one unit name that EngageSingle lets strike at close range; it also has to be of type
// "range" and within 2 units of its target.
bool AIAction::SetRangeAIMeleeAttack() const { return unitData.name == "tankerRush"; }
