// The hero's actor as the enemies' hits see it: SP gauge, hit box, bind and the knock-down.
#include "combat/units/UserAction.h"

#include <algorithm>
#include <cmath>

#include "combat/units/EffectManager.h"
#include "combat/units/RigController.h"
#include "core/events/RoutineManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace {

constexpr float kDownHitBoxSeconds = 0.5f;
constexpr float kBulletShieldScale = 7.0f;
constexpr int kMaxChargingLevel = 4;

class CharacterDown : public CharacterState {
public:
    std::string_view Name() const override { return "CharacterDown"; }
    void Enter(UserAction& user) override {
        if (RoutineManager* routines = RoutineManager::Instance()) {
            routines->StopAllRoutineInManager();
            if (engine::GameObject* box = user.hitboxCollider.Get()) box->SetActive(false);
            engine::Ref<UserAction> userRef(&user);
            routines->DelayCall([userRef] {
                if (UserAction* u = userRef.Get()) u->ResetHitBoxCollider();
            }, kDownHitBoxSeconds);
        }
        user.hitCount += 1;
    }
};

}  // namespace

CharacterState& CharacterDownState() {
    static CharacterDown down;
    return down;
}

void UserAction::Awake() {
    hitboxCollider = gameObject->Child(1);
    effectGroup = gameObject->FindChild("EffectGroup");
    dmgParent = gameObject->FindChild("dmgParent");
    bulletSieldObj = gameObject->FindChild("bulletShield");
    rigController = gameObject->GetComponent<RigController>();
}

void UserAction::SetState(CharacterState& state) {
    characterState = &state;
    state.Enter(*this);
}

void UserAction::SetChargingTimeToChargingLevel() {
    const float levels = needChargingTime > 0.0f ? totalchargingTime / needChargingTime : 0.0f;
    chargingLevel = std::clamp(static_cast<int>(std::floor(levels)), 0, kMaxChargingLevel);
}

void UserAction::AttackEnergyCharging() { SetChargingTimeToChargingLevel(); }

void UserAction::SetParryingAttackStat() {}

engine::Routine UserAction::SetBulletShieldRoutine() {
    engine::Ref<engine::GameObject> shield = bulletSieldObj;
    if (engine::GameObject* s = shield.Get()) {
        s->SetActive(true);
        engine::DOScale(s, kBulletShieldScale, kBulletShieldSeconds).SetTarget(s);
    }
    co_await engine::Wait(kBulletShieldSeconds);
    if (engine::GameObject* s = shield.Get()) {
        s->SetActive(false);
        s->transform.localScale = glm::vec3(1.0f);
    }
}

void UserAction::SetBind() {
    isBind = true;
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowAttackEffectWithSetParent(transform().Position(), effectGroup.Get(), "bindByEnemy", glm::vec3(0.0f),
                                               glm::vec3(0.0f), kBindSeconds);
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
