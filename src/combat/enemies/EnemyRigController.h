// The enemy animation driver: plays the unit's animations (idle, run, attacks, hit, hit blink, counter,
// death), says how long an attack lasts, and relays the events keyed into the animations to the unit's
// attack AI, which answers them by name.
#pragma once

#include <string>
#include <string_view>

#include "combat/units/RigDriver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Skeleton;
class TrackEntry;
struct AnimationEvent;
}  // namespace engine
class AIAction;
class CommonAI;
class EnemyAction;

class EnemyRigController : public engine::Component, public RigDriver {
public:
    engine::Ref<engine::GameObject> controlCharacter;
    engine::Ref<AIAction> aiAction;
    engine::Ref<AIAction> bossAction;  // for units of type "boss" or "clone"
    engine::Ref<EnemyAction> enemyAction;
    engine::Ref<engine::Skeleton> skelAni;  // on child 4
    engine::Ref<CommonAI> cai;
    float initTimeScale = 1.0f;

    void Start() override { SetUp(); }
    void SetUp();
    void SetAIandColldier();
    void AddEventListener(engine::GameObject* character);
    void OnEvent(const engine::TrackEntry& entry, const engine::AnimationEvent& event);
    // The event dispatch: the operation name an event of `eventName` in animation `anim` calls, or ""
    // for the events the driver answers itself ("dash", "defense", "attackReadyEnd").
    static std::string MethodNameForEvent(std::string_view anim, std::string_view eventName);
    // Calls the attack AI's operation of that name; logs "{0}에 해당하는 메소드가 없음." when it has none.
    // (The driver has no operations of its own: a call by name on it reaches the attack AI.)
    bool CallMethod(std::string_view methodName) override;

    float AttackAnimation(const std::string& aniName, bool isRepeat) override;
    void ChangeTimeScale(const std::string& aniName);
    void IdleAnimation() override;
    void MoveAnimation() override;
    void CounterAnimation() override;
    void HitBlinkEffect() override;
    void HitBlinkByPoison();
    void HitAnimation() override;
    void FinishAnimation() override;

private:
    float Health() const;
    bool IsBossLike() const;
};
