// The attack AI of the story boss "soulMaker", a summoner: it calls ordinary enemies onto the field,
// heals or strengthens the rest of its group, fires a soul slash, swings when the hero is close, and
// blasts the ground where it stands as it leaps away.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
}

class SoulMakerAI : public BossAI {
public:
    static constexpr const char* kUnitKey = "soulMaker";

    // The attack choice.
    static constexpr float kCloseDistance = 2.0f;   // nearer than this the hero is in reach of the swing
    static constexpr float kSlashDistance = 4.0f;   // nearer than this the slash may be chosen
    static constexpr int kCrowdedGroup = 7;          // a group of more units than this gets no summon
    // The swing.
    static constexpr float kSwingReach = 1.6f;
    static constexpr float kSwingRadius = 1.0f;
    static constexpr float kSwingStep = 0.1f;
    // The support.
    static constexpr int kHealLastDraw = 50;         // draws up to this heal, the others strengthen
    static constexpr float kHealPercent = 25.0f;
    static constexpr float kBuffLowered = 0.7f;      // the aura is shown this far below the unit's root
    static constexpr float kBuffSeconds = 2.0f;
    // The slash.
    static constexpr float kSlashAhead = 0.5f;
    static constexpr float kSlashSeconds = 2.0f;
    // The ground blast and the leap.
    static constexpr float kLeapDistance = 3.0f;
    static constexpr float kLeapSeconds = 1.0f;
    static constexpr float kBlastSeconds = 1.0f;
    static constexpr float kBlastHurts = 0.5f;
    static constexpr float kBlastRadius = 1.6f;

    // The unit keys the summon draws from.
    const std::array<std::string, 5> attack1SummonEnemyArr{"experimental", "advancedExperimental", "tankerNormal",
                                                           "tankerAdvance", "drone"};

    // The attack the rule picks from the hero's distance `d`, the group's unit count `n` and the draws
    // `a` and `b` (0 to 99); `drawsUnused` tells whether the rule's branch draws a third, unused number.
    struct Choice {
        std::string key;
        bool drawsUnused = false;
    };
    static Choice ChooseAttack(float d, int n, int a, int b);

    SoulMakerAI();

    void SetUp() override;
    std::string RestrictPattern(const std::string& drawn, const AttackPatternTable& table) override;

    // The attack to play next, drawn from the game's random numbers.
    std::string SoulMakerRestrict();
    // The units of the boss's group: every child of its parent that is not being removed.
    int GroupCount() const;

    // Swing toward the hero ("attack" of "attack0").
    void attack0();
    // One summoned enemy ("attack" of "attack1").
    void attack1();
    // Heal or strengthen the rest of the group ("attack" of "attack2").
    void attack2();
    // Slash shot toward the hero ("attack" of "attack3").
    void attack3();
    // Ground blast and a leap away ("attack" of "attack4").
    void attack4();

    static const engine::MethodTable<SoulMakerAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

    // The leap's ground direction: away from where the hero was last seen; straight back from the
    // boss's facing when the hero stands on the boss's spot.
    static glm::vec3 LeapDirection(const glm::vec3& boss, const glm::vec3& hero, const glm::vec3& facing);

private:
    engine::GameObject* SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                          float resetTime);
    static engine::Routine DisableCollider(engine::Ref<engine::Collider> collider, float time);
};
