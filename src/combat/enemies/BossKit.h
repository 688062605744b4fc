// What the attack AIs of the story bosses share: the start-up that pools the boss's own effects, the
// facing angle toward the hero, the boss's effects shown with the boss as their attacker, the warning
// operations the engage loop calls by name, and the warning circle on the ground.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "combat/units/AIPatternScript.h"
#include "combat/units/CommonAI.h"
#include "engine/scene/Object.h"

class BossAction;
class CautionMark;

// Template keys of a boss's own effects and marks: "boss/<unit key>/<name>", so that no other
// template's effect is ever handed to a boss under a shared key.
std::string BossTemplateKey(const std::string& unitKey, const std::string& name);

class BossAI : public CommonAI {
public:
    engine::Ref<BossAction> bossAction;

    // The boss's start-up: its boss action cached, its effects pooled under their keys (with their
    // impact and muzzle flashes), then the parts of the unit.
    void SetUp() override;

    // A warning operation (attack key + "Caution") the engage loop calls before the attack: the seconds
    // to wait, or nothing when this AI has no operation of that name.
    virtual std::optional<float> CallCaution(std::string_view /*name*/) { return std::nullopt; }
    // The narrowing of a drawn key that the summoner and the last boss make; the drawn key by default.
    virtual std::string RestrictPattern(const std::string& drawn, const AttackPatternTable& /*table*/) { return drawn; }

    // The signed angle in degrees from +z to the boss's target vector, negative toward -x.
    float CalcAngleToTarget() const;
    static float AngleOf(const glm::vec3& vector);
    // The direction on the ground of a yaw in degrees (0 along +z, 90 along +x).
    static glm::vec3 DirectionOf(float yawDegrees);

    // One of this boss's effects at `position` + `offset`, turned by `yaw` about the vertical axis,
    // back in its pool after `resetTime`; the boss is its attacker and `isBullet` marks a projectile.
    // Null (and a log line from the pools) when the key is not the boss's.
    engine::GameObject* ShowBossEffect(const std::string& key, const glm::vec3& position, float yaw,
                                       const glm::vec3& offset, float resetTime, bool isBullet);
    // Makes the boss the attacker of every hit source on `effect` and its children.
    void SetAttacker(engine::GameObject* effect, bool isBullet) const;

    // A warning circle of `radius` from template `templateKey` at `position` (shown at once); the mark
    // removes itself when its warning time ends. Null when the template is missing.
    CautionMark* ShowCautionCircle(const std::string& templateKey, const glm::vec3& position, float radius);

    // Where the hero (the boss's target) stands, or the boss's own position without a target.
    glm::vec3 TargetPosition() const;
    glm::vec3 BossPosition() const { return transform().Position(); }
};
