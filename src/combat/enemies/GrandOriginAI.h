// The attack AI of the last story boss "grandOrigin": a binding burst around itself when it stands
// alone, ground energy under the hero, a sweeping fan of eleven dark shots, a huge dark explosion
// around itself and four homing dark balls.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"

class CautionMark;

class GrandOriginAI : public BossAI {
public:
    static constexpr const char* kUnitKey = "grandOrigin";

    static constexpr int kAloneBelow = 2;         // a group of fewer units: the boss stands alone
    static constexpr int kBindDraw = 29;          // a draw of 0 to 99 at most this binds
    static constexpr float kBindHurts = 0.5f;
    static constexpr float kBindShows = 2.0f;
    static constexpr float kGroundRadius = 2.0f;  // the ground energy's warning circle
    static constexpr float kGroundWarning = 0.5f;
    static constexpr float kGroundDepth = 0.8f;   // the energy is shown this far below the hero's offset
    static constexpr float kGroundOn = 0.25f;
    static constexpr float kGroundOff = 0.5f;
    static constexpr float kGroundShows = 2.0f;
    static constexpr int kFanShots = 11;
    static constexpr float kFanHalf = 60.0f;      // degrees the fan starts off the hero's side
    static constexpr float kFanStep = 12.0f;
    static constexpr float kFanInterval = 0.1f;
    static constexpr float kShotAhead = 0.5f;     // a shot starts this far ahead of the boss
    static constexpr float kShotShows = 1.0f;
    static constexpr float kBlastRadius = 5.0f;   // the dark explosion's warning circle
    static constexpr float kBlastWarning = 1.0f;
    static constexpr int kBlastDamage = 100;      // before the level factor
    static constexpr float kBlastOn = 0.3f;
    static constexpr float kBlastOff = 2.0f;
    static constexpr float kBlastShows = 2.5f;
    static constexpr float kBallOn = 0.1f;
    static constexpr float kBallOff = 5.0f;
    static constexpr float kBallShows = 6.0f;

    std::string cautionCircleObj;           // template of the circle warning
    glm::vec3 attackPos{0.0f};              // boss to ground-energy spot, taken at its warning
    glm::vec3 attack4Offset{0.0f, -0.8f, 0.0f};  // where the dark explosion sits below the boss

    GrandOriginAI();

    // The engage loop's narrowing: the attack to play.
    std::string RestrictPattern(const std::string& drawn, const AttackPatternTable& table) override;
    std::string GrandOriginRestrict(const AttackPatternTable& specialPatterDic);
    // The rule behind it, on its draws: the first key when the boss stands alone and r <= 29, else
    // the key at `position` (1 to count - 1).
    static std::string ChooseAttack(const AttackPatternTable& table, bool alone, int r, int position);

    // Binding burst on the boss ("attack" of "attack0").
    void attack0();
    // An "attack1" event: nothing.
    void attack1() {}
    // Circle warning on the hero; remembers the spot ("Caution" of "attack2").
    void attack2CautionInRig();
    // Ground energy on the remembered spot ("attack" of "attack2").
    void attack2();
    // The sweeping fan of shots ("attack" of "attack3").
    void attack3();
    // Circle warning around the boss that follows it ("Caution" of "attack4").
    void attack4CautionInRig();
    // The dark explosion ("attack" of "attack4").
    void attack4();
    // "attackSet" of "attack5": nothing.
    void attack5Set() {}
    // Four homing dark balls ("attack" of "attack5").
    void attack5();

    static const engine::MethodTable<GrandOriginAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

private:
    engine::GameObject* SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                          float resetTime);
    // A circle warning of `radius` for `time` seconds at `position`, under `parent`.
    CautionMark* ShowCircle(engine::GameObject* parent, const glm::vec3& position, float radius, float time);
    // The effect hurts from `on` seconds after it was shown until `off` (its collider switched on the
    // battle, so that nothing on the boss can cut the switch-off).
    void HurtBetween(engine::GameObject* effect, float on, float off);
    void After(float seconds, std::function<void()> action);

    engine::Routine attack3Routine();
};
