// Pickups of the battle: the jump, the wait, the flight to the hero and what they yield.
#include "battle/ItemHomingScript.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "combat/units/EffectManager.h"
#include "core/events/EventManager.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Runs a pickup from its drop to its yield, once per activation. OnEnable throws the body up and
// starts the wait, and FixedUpdate sets it down again at the height it started from. When
// StartHomming sets collect, the physics steps move the transform to the hero instead, until
// Collected broadcasts the amount and deactivates the object.
constexpr const char* kHeroPath = "MainBattleScript/userGroup/userUnit";
constexpr float kPickupScale = 0.6f;

// fmod keeps the sign, so a negative remainder gets a full turn added: -90 becomes 270, and 450
// becomes 90.
float WrapDegrees(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

void ItemHomingScript::OnEnable() {
    collect = false;
    speed = kPickupStartSpeed;
    // Read before the impulse below, since FixedUpdate uses it as the ground height for the fall.
    landingHeight = transform().Position().y;
    if (!rb) rb = gameObject->GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = rb.Get()) {
        // A copy shown again from its pool starts its jump from rest.
        body->isKinematic = false;
        body->velocity = glm::vec3(0.0f);
        const int a = engine::Random::Game().Range(-10, 10);
        const int b = engine::Random::Game().Range(-10, 10);
        body->AddForce({static_cast<float>(a), kPickupJumpImpulse, static_cast<float>(b)}, engine::ForceMode::Impulse);
    }
    if (engine::GameObject* camera = engine::World::Get().Find("MainCamera", true))
        thisCamera = camera->GetComponent<engine::Camera>();
    StartRoutine(StartHomming());
}

engine::Routine ItemHomingScript::StartHomming() {
    co_await engine::Wait(kPickupWaitSeconds);
    collect = true;
    // From now on the flight moves it, not its body.
    if (engine::Rigidbody* body = rb.Get()) {
        body->velocity = glm::vec3(0.0f);
        body->isKinematic = true;
    }
}

void ItemHomingScript::FixedUpdate() {
    AlwaysShowFront();
    if (collect) {
        MoveItem();
        return;
    }
    // Back on the ground where it was dropped after its jump.
    engine::Rigidbody* body = rb.Get();
    glm::vec3 position = transform().Position();
    // Only a body that is not rising is set down, so the jump itself is not cut short.
    if (body && !body->isKinematic && position.y < landingHeight && body->velocity.y <= 0.0f) {
        position.y = landingHeight;
        transform().SetPosition(position);
        body->velocity = glm::vec3(0.0f);
        body->isKinematic = true;  // at rest until it flies
    }
}

void ItemHomingScript::AlwaysShowFront() {
    engine::Camera* camera = thisCamera.Get();
    if (!camera) return;
    const glm::vec3 d = camera->transform().Position() - transform().Position();
    const float yaw = WrapDegrees(glm::degrees(std::atan2(d.x, d.z)));
    // The absolute depth keeps the angle within 90 degrees of level on either side, so the cosine
    // taken from it below does not turn negative.
    const float pitch = WrapDegrees(glm::degrees(std::atan2(-d.y, std::fabs(d.z))));
    const float s = std::sin(glm::radians(90.0f - pitch));
    // s is the cosine of the pitch, so the picture is stretched upwards to make up for the slanted
    // view: 45 degrees gives about 1.41, and from 60 degrees on the factor stays at 2.
    const float k = s != 0.0f ? std::clamp(1.0f / s, 0.0f, 2.0f) : 2.0f;
    transform().localScale = {kPickupScale, kPickupScale * k, kPickupScale};
    // A yaw of 180 gives no turn. Other yaws are followed by half, with a quarter as tilt: 200
    // gives 10 and 5 degrees.
    transform().localEulerAngles = {0.0f, (yaw - 180.0f) / 2.0f, (yaw - 180.0f) / 4.0f};
}

float ItemHomingScript::CalcDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

void ItemHomingScript::MoveItem() {
    engine::GameObject* hero = engine::World::Get().Find(kHeroPath, true);
    if (!hero) return;
    const glm::vec3 target = hero->transform.Position();
    // Grows from 0.5 by 0.2 a step, so it is 0.7 on the first step of the flight and 10.5 on the
    // fiftieth.
    speed += kPickupSpeedStep;
    const float d = CalcDistance(transform().Position(), target);
    // A linear move to the hero that would take d / speed seconds, made again every step: this
    // step covers speed x the step's time of the way (all of it when that is more).
    engine::TweenSystem::Kill(gameObject);
    const glm::vec3 from = transform().Position();
    const float step = speed * engine::Time::fixedDeltaTime;
    // At speed 10.5 and a step time of 0.02 the pickup covers 0.21 of the way's length. The first
    // case also catches d = 0, which would otherwise divide by zero.
    transform().SetPosition(d <= step ? target : from + (target - from) * (step / d));
    // d was measured before this move, so a step that lands on the hero from further away is
    // collected on the following step.
    if (d <= kPickupReachDistance) Collected();
}

int ItemHomingScript::AmountFactor(int cityLevel) const {
    const int last = static_cast<int>(affi.size()) - 1;
    if (cityLevel < 0 || cityLevel > last)
        engine::Log::Errorf("도시 레벨 {} 에 해당하는 아이템 배율이 없음", cityLevel);
    // With eleven entries, level 12 is logged and takes the last factor 6, and level -1 is logged
    // and takes 1.
    return affi[static_cast<size_t>(std::clamp(cityLevel, 0, last))];
}

void ItemHomingScript::Collected() {
    engine::GameObject* hero = engine::World::Get().Find(kHeroPath, true);
    if (EffectManager* effects = EffectManager::Instance(); effects && hero)
        effects->ShowEffect("itemGetEffect", false, hero->FindChild("EffectGroup"), glm::vec3(0.0f), 2.0f);
    // One roll scales cash and material: at city level 4 the factor is 3, so a roll of 0.9 gives
    // 0.9 x 10 x 3 = 27 cash. The crystal amount ignores both the roll and the level.
    const float r = engine::Random::Game().Range(0.8f, 1.2f);
    const GameManager* gm = GameManager::Instance();
    const int factor = AmountFactor(gm ? gm->dataJSON["ID"]["CITY_LEVEL"].AsInt() : 0);
    const std::string& kind = gameObject->tag;
    if (kind == "itemHeal")
        EventManager::Instance().Broadcast("CollectCrystal", engine::Random::Game().Range(1, 3));
    else if (kind == "itemSP")
        EventManager::Instance().Broadcast(
            "CollectMaterial", std::max(1, RoundHalfEven(r * kMaterialPickupBase * static_cast<float>(factor))));
    else if (kind == "itemGold")
        EventManager::Instance().Broadcast(
            "CollectCash", std::max(1, RoundHalfEven(r * kCashPickupBase * static_cast<float>(factor))));
    collect = false;
    // Deactivated, not destroyed, so that OnEnable can run the same object again.
    gameObject->SetActive(false);
}
