// What the attack AIs of the story bosses share: the start-up that pools the boss's own effects, the
// facing angle toward the hero, the boss's effects shown with the boss as their attacker, the warning
// operations the engage loop calls by name, the warning circle on the ground, the close swing of the
// hit source and the sounds.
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

// How a close swing moves the boss's hit source: out to `reach` in `outSeconds`, hitting there for
// `holdSeconds`, then home and switched off; its sphere has `radius` meanwhile.
struct HitSourceSwing {
    float reach;
    float outSeconds;
    float holdSeconds;
    float radius;
};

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

    // A close swing toward `angle`: the hit source turned there, the close-attack effect `effectName`
    // shown toward the target, and the hit source swung along its forward axis. Nothing without a hit
    // source or an attack AI.
    void CircleAttackHitsource(float angle, const std::string& effectName, const HitSourceSwing& swing);
    // The hit source's sphere switched on and its frame turned to `angle`, so the zone travels toward it.
    void TurnHitSource(float angle);
    // The hit source swung along its forward axis. A tween, not a routine of the AI: a hit that stops
    // the AI's routines mid-swing still brings the hit source home and switches it off.
    void SwingHitSource(const HitSourceSwing& swing);
    // The same swing out to the local position `out` and home to `rest`, for swings to the side.
    void SwingHitSourceTo(const glm::vec3& out, const glm::vec3& rest, float outSeconds, float holdSeconds,
                          float radius);

    // One of the sound effects by key; the sword's swing picks one of its four.
    static void PlaySound(const std::string& name);
    static void SwordSound();
};
