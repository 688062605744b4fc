// The shared hit steps of the hit sources: HP, damage, defence, guard and parry, building losses,
// knock-back and the camera punch.
#include "combat/units/RangeColliderScript.h"

#include <algorithm>
#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleBuilding.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "core/events/RoutineManager.h"
#include "core/services/SoundController.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/FindComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "items/HeroStats.h"

using engine::GameObject;

namespace {

// Height of a building's damage number above its tile.
constexpr float kBuildingNumberHeight = 3.0f;

// Depth-first search that tests the object before its children, so a match higher on a branch
// wins. An object being destroyed is passed over with its whole subtree, and null means nothing
// matched.
GameObject* FindTagged(GameObject* object, std::string_view tag) {
    if (!object || object->IsDestroying()) return nullptr;
    if (object->tag == tag) return object;
    for (const auto& child : object->Children())
        if (GameObject* found = FindTagged(child.get(), tag)) return found;
    return nullptr;
}



}  // namespace

void RangeColliderScript::SetUp() {
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find())
        physics->IgnoreLayerCollision2D(kJoystickLayer2D, kPickupLayer2D);
    FindInitComponent();
}

void RangeColliderScript::FindInitComponent() {
    // Roots are searched in order and the first match ends the search. With no match mainCameraObj
    // keeps its value, and CameraAction then changes only the time scale when it finds no camera.
    for (GameObject* root : engine::World::Get().Roots())
        if (GameObject* found = FindTagged(root, "Cinematic")) {
            mainCameraObj = engine::Ref<GameObject>(found);
            break;
        }
    if (const MainBattleManager* battle = MainBattleManager::Instance()) dmgObj = battle->dmgObj;
    battleUIController = engine::FindComponentAt<BattleHudView>("UICamera/UI", battleUIComponent);
    const MainManager* main = MainManager::Instance();
    if (main && main->isTutorial) tutorialScript = engine::FindComponentAt<TutorialMessageView>("Tutorial", tutorialComponent);
}

AIAction* RangeColliderScript::ReceiverUnit() const {
    GameObject* r = receiver.Get();
    return r ? r->GetComponent<AIAction>() : nullptr;
}

BattleBuilding* RangeColliderScript::ReceiverBuilding() const {
    GameObject* r = receiver.Get();
    return r ? r->GetComponent<BattleBuilding>() : nullptr;
}

// Has to succeed before hitAndReduceHP, which works on the hp and receiverIsBuilding set here. The
// tag of the receiver's first child decides the kind: a child tagged "Building" without a
// BattleBuilding component is an error and is not tried as a unit. For a building fullHp keeps its
// last value.
bool RangeColliderScript::LoadHPData(GameObject* /*other*/) {
    GameObject* r = receiver.Get();
    GameObject* model = r ? r->Child(0) : nullptr;
    if (model && model->tag == "Building") {
        if (BattleBuilding* building = ReceiverBuilding()) {
            hp = building->hp;
            receiverIsBuilding = true;
            return true;
        }
    } else if (AIAction* unit = ReceiverUnit()) {
        hp = unit->unitData.health;
        fullHp = unit->unitData.health100;
        receiverIsBuilding = false;
        return true;
    }
    // On this path hp, fullHp and receiverIsBuilding still hold the values of the previous hit, so
    // the caller has to heed the false result.
    engine::Log::Error("맞은 대상에 체력 정보가 없음");
    engine::Log::Errorf("{}     {}", r ? r->name : std::string("(없음)"), r ? r->tag : std::string());
    return false;
}

float RangeColliderScript::hitAndReduceHP() {
    // The result overwrites dmg, so raw damage has to be set again for each hit; otherwise the
    // variance and the doubling below would build up from hit to hit.
    dmg = static_cast<float>(RoundHalfEven(engine::Random::Game().Range(0.9f, 1.1f) * dmg));
    const GameObject* a = attacker.Get();
    const AIAction* attackerUnit = a ? a->GetComponent<AIAction>() : nullptr;
    if (attackerUnit && attackerUnit->isFinishAttack) dmg *= 2.0f;
    // Defence comes off after the doubling, so a finishing blow is not weakened twice.
    effDmg = dmg - defense;
    AIAction* unit = receiverIsBuilding ? nullptr : ReceiverUnit();
    if (unit) unit->accumulatedDmg += effDmg;
    if (unit && unit->nowParrying) {
        // One parry answers one hit. Because the minimum of 1 sits in the else branch, a parried
        // hit really costs 0 HP.
        unit->nowParrying = false;
        effDmg = 0.0f;
        // Only the hero gets the parry's further effects; another parrying unit merely loses no
        // HP.
        if (auto* user = dynamic_cast<UserAction*>(unit)) {
            // Cannot be hit: the hit box goes off at once and the no-hit colour follows; both end
            // together when the guard puts the hit box back, so the colour never outlasts it.
            engine::Ref<UserAction> userRef(user);
            if (GameObject* box = user->hitboxCollider.Get()) box->SetActive(false);
            if (RoutineManager* routines = RoutineManager::Instance())
                routines->DelayCall(
                    [userRef] {
                        // The hero may be gone or the hit box back on by the time this runs, so
                        // both are looked up again and not captured as plain pointers.
                        UserAction* u = userRef.Get();
                        GameObject* box = u ? u->hitboxCollider.Get() : nullptr;
                        if (u && u->rigController && box && !box->ActiveSelf()) u->rigController->NoneHitColor();
                    },
                    kNoHitColorDelay);
            if (!user->specialSkill) {
                // A parry is worth 1 point of the gauge, held to its maximum: 3.5 becomes 4, not
                // 4.5. While specialSkill is set the parry adds nothing.
                user->totalchargingTime = std::clamp(user->totalchargingTime + 1.0f, 0.0f, kMaxSpGauge);
                user->AttackEnergyCharging();
            }
            if (SoundController* sound = SoundController::Instance()) sound->PlaySFX("parrying");
            engine::Time::timeScale = kParrySlowTimeScale;
            MainBattleManager* battle = MainBattleManager::Instance();
            if (battle) battle->ExternalRoutineStarter(MainBattleManager::RestoreTimeScale, kParrySlowSeconds);
            // A parried bullet starts the shield routine, while any other parried hit turns the
            // hero's target to the attacker and sets the parrying attack stats.
            if (m_isBullet) {
                if (battle) battle->ExternalItenticalRoutineStarter(user->SetBulletShieldRoutine());
            } else {
                user->target = attacker;
                user->SetParryingAttackStat();
            }
        }
    } else if (effDmg < 1.0f) {
        // Strong defence can neither cancel a hit nor turn it into healing: 5 damage against 8
        // defence is -3 and becomes 1.
        effDmg = 1.0f;
    }
    if (std::isnan(hp)) hp = 0.0f;  // a broken record never passes NaN on
    hp = std::max(0.0f, hp - effDmg);
    return hp;
}

// Call it after hitAndReduceHP, since it stores the hp worked out there. A receiver without a unit
// component, such as a building, is left alone.
void RangeColliderScript::AttackUnitApplyUI(float effectiveDmg, float criticalAffi) {
    AIAction* unit = ReceiverUnit();
    if (!unit) return;
    unit->ShowDmgNumber(effectiveDmg, criticalAffi);
    unit->unitData.health = hp;
}

void RangeColliderScript::ShowReceiverEffect(const std::string& effectKey) {
    AIAction* unit = ReceiverUnit();
    EffectManager* effects = EffectManager::Instance();
    if (unit && effects) effects->ShowEffect(effectKey, true, unit->effectGroup.Get(), glm::vec3(0.0f), 0.5f);
}

// Supplies the defence that hitAndReduceHP subtracts, so it belongs before that call. If the
// receiver is no unit, all three references stay as they were.
void RangeColliderScript::CheckDefense(GameObject* /*attackerObj*/, GameObject* receiverObj, float& hpRef,
                                       float& defenseRef, float& dmgRef) {
    AIAction* unit = receiverObj ? receiverObj->GetComponent<AIAction>() : nullptr;
    if (!unit) return;
    hpRef = unit->unitData.health;
    float stat = unit->unitData.defense;
    if (auto* user = dynamic_cast<UserAction*>(unit)) {
        // The hero's defence is the final stat from HeroStats and replaces the value in unitData,
        // which counts for the other units.
        stat = HeroStats::FinalStatNow("defense");
        // Guarding needs at least 0.1 in the gauge; below that the guard drops here, before it is
        // tested, and the hit counts as unguarded.
        if (user->totalchargingTime < 0.1f) user->nowDefense = false;
    }
    // One tenth of the stat counts as defence: a stat of 47 gives 4.7, rounded to 5 points off the
    // damage.
    defenseRef = static_cast<float>(RoundHalfEven(stat / 10.0f));
    SoundController* sound = SoundController::Instance();
    // Guarding changes only the effect and sound here; hpRef and defenseRef are already filled
    // when it returns.
    if (unit->nowDefense) {
        ShowReceiverEffect("defense");
        if (sound) sound->PlaySFX("defense");
        return;
    }
    // A hit without damage shows no effect and makes no sound, though a guarded one has already
    // shown its own above.
    if (dmgRef == 0.0f) return;
    const GameObject* a = attacker.Get();
    const AIAction* attackerUnit = a ? a->GetComponent<AIAction>() : nullptr;
    ShowReceiverEffect(attackerUnit && attackerUnit->isFinishAttack ? "finish" : "hit");
    if (sound) sound->PlaySFX(RandomHitSound());
}

const char* RangeColliderScript::RandomHitSound() {
    static const char* const sounds[] = {"hit1", "hit2", "hit3", "hit4"};
    // The upper bound of the whole-number range is exclusive, so the index runs from 0 to 3.
    return sounds[engine::Random::Game().Range(0, 4)];
}

void RangeColliderScript::SaveReducedPopulation(int n) {
    if (CityEconomyHook::instance) CityEconomyHook::instance->SaveReducedPopulation(n);
}

// Expects hp to hold the result of hitAndReduceHP already. The losses follow from rawDmg, the
// damage before defence, while the number shown is effDmg.
void RangeColliderScript::AttackBuildingAndSetSideEffect(float rawDmg) {
    BattleBuilding* bsp = ReceiverBuilding();
    // A building in its hit lock, or one that has already fallen, takes nothing more.
    if (!bsp || bsp->nowHitting || bsp->hp <= 0.0f) return;
    bsp->NowHittingProcess();
    bsp->hp = hp;
    MainBattleManager* battle = MainBattleManager::Instance();
    engine::Random& random = engine::Random::Game();
    int lostPeople = 0, lostMoney = 0;
    // A fall costs all the people and money the building still holds. The HP test at the top keeps
    // a later hit from counting them again.
    if (hp <= 0.0f) {
        bsp->DestroyBuilding();
        hp = 0.0f;
        lostPeople = bsp->buildingPeople;
        lostMoney = bsp->buildingValue;
        bsp->CheckDestroySmoke();
    } else {
        // Losses are measured against the building's original figures, not what is left. Example:
        // 30 raw damage on 200 original HP is a share of 0.15, which for 40 original people gives
        // a = 6.
        const float share = bsp->originHp > 0.0f ? rawDmg / bsp->originHp : 0.0f;
        const int a = RoundHalfEven(share * static_cast<float>(bsp->originBuildingPeople));
        // About half of the hits cost people: from 1 to a of them, and 1 even when the share
        // rounds to 0. With 3 people left and b = 5, only 3 are counted as lost.
        if (random.Range(0.0f, 1.0f) < 0.5f) {
            const int b = a <= 0 ? 1 : random.Range(1, a + 1);
            lostPeople = std::min(bsp->buildingPeople, b);
            bsp->buildingPeople = std::max(0, bsp->buildingPeople - b);
        }
        const float s = random.Range(0.85f, 1.15f);
        // Never more money than the building still holds.
        lostMoney = std::clamp(RoundHalfEven(s * share * static_cast<float>(bsp->originBuildingValue) * 0.7f), 0,
                               std::max(0, bsp->buildingValue));
        bsp->buildingValue -= lostMoney;
        bsp->CheckDamageSmoke();
    }
    if (battle) {
        battle->damagedPeople += lostPeople;
        battle->damagedMoney += lostMoney;
    }
    if (lostPeople > 0) SaveReducedPopulation(lostPeople);
    ShowBuildingDmgNumber(effDmg);
    if (EffectManager* effects = EffectManager::Instance()) effects->EffectSoundPlay("buildingHit", transform().Position());
    if (battleUIController && battleUIComponent) battleUIController->SetMonitorDamage();
}

void RangeColliderScript::ShowBuildingDmgNumber(float number) {
    GameObject* r = receiver.Get();
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!r || !battle) return;
    PopDmgNumber(battle, r, r->transform.Position() + glm::vec3(0.0f, kBuildingNumberHeight, 0.0f), number, 1.0f,
                 false);
}

// Pushes along the ground for a fixed distance; the distance between attacker and receiver affects
// only the direction. MoveStoppedByWalls carries out the movement.
void RangeColliderScript::MoveAfterHit(GameObject* receiverObj, const glm::vec3& attackerVector,
                                       const glm::vec3& receiverVector, float distance, float time,
                                       engine::Ease ease) {
    if (!receiverObj) return;
    const MainBattleManager* battle = MainBattleManager::Instance();
    const glm::vec3 user = battle ? battle->userUnitVector : glm::vec3(0.0f);
    // Dividing by 3 leaves the direction unchanged, as the vector is normalised below. Example:
    // receiver (2,0,0), attacker (0,0,0) and user (1,0,3) give (1,0,1), so a distance of 2 moves
    // about 1.41 in both x and z.
    glm::vec3 d = ((receiverVector - attackerVector) + user) / 3.0f;
    d.y = 0.0f;
    const float length = glm::length(d);
    // A receiver standing exactly where the push comes from has no way to go: it stays.
    if (length < 1e-6f) return;
    const glm::vec3 n = d / length;
    const glm::vec3 here = receiverObj->transform.Position();
    // The push starts from where the receiver stands now, but the target height comes from
    // receiverVector.
    const glm::vec3 destination{here.x + n.x * distance, receiverVector.y, here.z + n.z * distance};
    MoveStoppedByWalls(receiverObj, transform().Position(), n, distance, destination, time, ease);
}

engine::Routine RangeColliderScript::CameraAction(bool isCritical) {
    GameObject* rig = mainCameraObj.Get();
    engine::Camera* camera = rig ? rig->GetComponentInChildren<engine::Camera>() : nullptr;
    // The camera can be destroyed during the wait, so it is held by a reference and looked up
    // again before its field of view is put back.
    engine::Ref<engine::Camera> cameraRef(camera);
    if (camera) camera->fieldOfView = isCritical ? kCameraPunchCriticalFov : kCameraPunchFov;
    engine::Time::timeScale = kCameraPunchTimeScale;
    co_await engine::Wait(kCameraPunchSeconds);
    // Runs whether or not the camera still exists, so the time scale does not stay raised.
    MainBattleManager::RestoreTimeScale();
    if (engine::Camera* c = cameraRef.Get()) c->fieldOfView = kBattleCameraFov;
}
