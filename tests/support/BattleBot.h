// A battle bot for tests. It plays the battle scene with what a player has, the arrow keys and the
// A, S, D and W keys, and looks only at what the screen shows: where the hero and the living enemies stand,
// which way the hero faces and whether the skill button is lit. It walks to the nearest enemy (up or
// down the screen first, to its row, then along it), turns to face it and strikes it in combos; when
// the skill button is lit with an enemy in reach, it may cast the skill instead. While the screen
// flashes red (a boss's killing charge is coming) it stands still and holds the guard (W). Told to,
// it also walks out of the warning circles on the ground before they strike, with a dash to start,
// and dashes at an enemy it cannot walk up to under fire.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <glm/glm.hpp>

#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/units/UserAction.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"

class BattleBot {
public:
    static constexpr float kRowSlack = 0.4f;     // |dz| the hero's swing still reaches
    static constexpr float kReach = 1.0f;        // |dx| the hero stops at to strike
    static constexpr float kStrikeReach = 1.4f;  // |dx| it strikes from
    static constexpr int kFramesPerPress = 12;   // one press of A every 0.2 s keeps a combo going
    static constexpr float kDashFrom = 2.0f;     // |dx| beyond which it dashes at an enemy in its row
    static constexpr float kDashAcrossFrom = 1.2f;  // |dz| beyond which it dashes up or down to the row
    static constexpr float kDashUpTo = 7.0f;     // ...up to this far
    static constexpr int kDashEvery = 45;        // frames between two dashes

    ~BattleBot() { Release(); }

    // One look at the screen and the keys it calls for; call it every frame.
    void Step() {
        engine::World& world = engine::World::Get();
        engine::GameObject* heroObject = world.Find("MainBattleScript/userGroup/userUnit", true);
        const EnemyAction* enemy = heroObject ? Nearest(heroObject->transform.Position()) : nullptr;
        if (!enemy) return Release();
        const bool warned = RedFlashShown();
        Hold(engine::Key::W, warned);
        if (warned) {
            for (engine::Key key : {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down})
                Hold(key, false);
            return;
        }
        if (dodgeWarnings) {
            const glm::vec3 here = heroObject->transform.Position();
            if (const std::optional<glm::vec3> away = WayOutOfWarnings(here)) {
                Hold(engine::Key::Right, away->x > kDodgeSlack);
                Hold(engine::Key::Left, away->x < -kDodgeSlack);
                Hold(engine::Key::Up, away->z > kDodgeSlack);
                Hold(engine::Key::Down, away->z < -kDodgeSlack);
                if (!dodging) engine::Input::Get().InjectKeyPress(engine::Key::S);
                dodging = true;
                return;
            }
            dodging = false;
        }
        const glm::vec3 here = heroObject->transform.Position();
        if (Detouring(here)) return;
        const glm::vec3 d = enemy->gameObject->transform.Position() - here;
        if (Tracing() && ++traceFrames % kTraceFrames == 0) Trace(*heroObject, *enemy, d);
        const bool inRow = std::abs(d.z) <= kRowSlack;
        const bool facing = FacesRight(*heroObject) == (d.x >= 0.0f);
        const bool walkAlong = inRow && (std::abs(d.x) > kReach || !facing);
        Hold(engine::Key::Up, !inRow && d.z > 0.0f);
        Hold(engine::Key::Down, !inRow && d.z < 0.0f);
        Hold(engine::Key::Right, walkAlong && d.x >= 0.0f);
        Hold(engine::Key::Left, walkAlong && d.x < 0.0f);
        // A shooter's fire pushes a walking hero back as fast as it walks: a dash (through the
        // shots, which miss a dashing hero) closes the gap, along the row or up or down to it.
        ++framesSinceDash;
        const bool farAlong = walkAlong && facing && std::abs(d.x) > kDashFrom && std::abs(d.x) < kDashUpTo;
        const bool farAcross = !inRow && std::abs(d.z) > kDashAcrossFrom && std::abs(d.z) < kDashUpTo;
        if (dashIn && (farAlong || farAcross) && framesSinceDash > kDashEvery) {
            engine::Input::Get().InjectKeyPress(engine::Key::S);
            framesSinceDash = 0;
        }
        if (inRow && facing && std::abs(d.x) <= kStrikeReach && ++strikeFrames % kFramesPerPress == 0) {
            const bool cast = useSkill && SkillButtonLit();
            engine::Input::Get().InjectKeyPress(cast ? engine::Key::D : engine::Key::A);
            if (cast) ++skillPresses;
        }
    }

    // With this set the skill is cast whenever the button allows; otherwise only combos.
    bool useSkill = false;
    // D presses so far.
    int skillPresses = 0;
    // With this set it dashes at an enemy out of reach (against shooters; a boss's killing blow
    // catches a hero that dashes in).
    bool dashIn = false;
    // With this set it leaves warning circles it stands in before doing anything else.
    bool dodgeWarnings = false;

    // Lets go of every key the bot holds.
    void Release() {
        for (engine::Key key : {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down, engine::Key::W})
            Hold(key, false);
    }

private:
    static constexpr float kDodgeMargin = 0.4f;  // how far past a warning circle's rim it walks
    static constexpr float kDodgeSlack = 0.3f;   // a component of the way out smaller than this is left

    // The way out (a unit vector on the ground) of the warning circles the hero stands in, if any.
    static std::optional<glm::vec3> WayOutOfWarnings(const glm::vec3& hero) {
        engine::GameObject* field = engine::World::Get().Find("MainBattleScript", true);
        if (!field) return std::nullopt;
        glm::vec3 away{0.0f};
        for (const CautionMark* mark : field->GetComponentsInChildren<CautionMark>()) {
            const engine::GameObject* sprite = mark->cautionObj.Get();
            if (!sprite || sprite->transform.localScale.x != sprite->transform.localScale.y) continue;  // a line
            glm::vec3 d = hero - mark->gameObject->transform.Position();
            d.y = 0.0f;
            const float distance = glm::length(d);
            if (distance > mark->circleRadius + kDodgeMargin) continue;
            away += distance > 1e-3f ? d / distance : glm::vec3(0.0f, 0.0f, 1.0f);
        }
        if (glm::length(away) < 1e-3f) return std::nullopt;
        return glm::normalize(away);
    }

    // A hero that walks and does not move is up against a building of the battle map: it steps
    // aside for a moment, the other way round each time, before it walks on to its enemy.
    bool Detouring(const glm::vec3& here) {
        const bool walking = engine::Input::Get().KeyHeld(engine::Key::Left) || engine::Input::Get().KeyHeld(engine::Key::Right) ||
                             engine::Input::Get().KeyHeld(engine::Key::Up) || engine::Input::Get().KeyHeld(engine::Key::Down);
        if (detourFrames > 0) {
            --detourFrames;
            lastPosition = here;
            return true;
        }
        const float moved = std::hypot(here.x - lastPosition.x, here.z - lastPosition.z);
        lastPosition = here;
        stuckFrames = walking && moved < kStuckStep ? stuckFrames + 1 : 0;
        if (stuckFrames < kStuckFrames) return false;
        stuckFrames = 0;
        const bool wasAlongRow = engine::Input::Get().KeyHeld(engine::Key::Left) || engine::Input::Get().KeyHeld(engine::Key::Right);
        ++detours;
        const bool positive = detours % 2 == 0;
        // Blocked along the row: up or down the screen for a while; blocked across it: left or right.
        Hold(engine::Key::Left, !wasAlongRow ? !positive : false);
        Hold(engine::Key::Right, !wasAlongRow ? positive : false);
        Hold(engine::Key::Up, wasAlongRow ? positive : false);
        Hold(engine::Key::Down, wasAlongRow ? !positive : false);
        detourFrames = kDetourFrames;
        return true;
    }

    // MAYORHERO_BOT_TRACE=1 prints what the bot sees every two seconds: where the hero and its enemy
    // stand, their health and the keys held (left, right, up, down), for reading a lost battle.
    static bool Tracing() {
        static const bool on = std::getenv("MAYORHERO_BOT_TRACE") != nullptr;
        return on;
    }
    void Trace(engine::GameObject& heroObject, const EnemyAction& enemy, const glm::vec3& d) const {
        const glm::vec3 here = heroObject.transform.Position();
        const auto* user = heroObject.GetComponent<UserAction>();
        const engine::Input& in = engine::Input::Get();
        std::printf("bot: hero %.2f %.2f hp %.0f, enemy %.2f %.2f hp %.0f/%.0f, detours %d, keys %d%d%d%d\n", here.x, here.z,
                    user ? user->unitData.health : -1.0f, here.x + d.x, here.z + d.z, enemy.unitData.health,
                    enemy.unitData.health100, detours, in.KeyHeld(engine::Key::Left), in.KeyHeld(engine::Key::Right),
                    in.KeyHeld(engine::Key::Up), in.KeyHeld(engine::Key::Down));
    }

    static const EnemyAction* Nearest(const glm::vec3& at) {
        engine::GameObject* group = engine::World::Get().Find("MainBattleScript/EnemyGroup", true);
        if (!group) return nullptr;
        const EnemyAction* nearest = nullptr;
        float best = 0.0f;
        for (const auto& child : group->Children()) {
            const auto* enemy = child->GetComponent<EnemyAction>();
            if (!enemy || enemy->unitData.health <= 0.0f || !child->ActiveInHierarchy()) continue;
            const glm::vec3 d = child->transform.Position() - at;
            const float distance = std::hypot(d.x, d.z);
            if (!nearest || distance < best) nearest = enemy, best = distance;
        }
        return nearest;
    }

    // The figure is drawn mirrored when the hero faces left.
    static bool FacesRight(engine::GameObject& hero) {
        const auto* user = hero.GetComponent<UserAction>();
        const engine::GameObject* rig = user ? user->thisUnitRig.Get() : nullptr;
        return !rig || rig->transform.localScale.x >= 0.0f;
    }

    // The skill button of the HUD is lit (enough SP for a skill).
    static bool SkillButtonLit() {
        engine::GameObject* button = engine::World::Get().Find("UICamera/UI/UICanvas/BattleUI/joystick/btnSkill", true);
        const auto* selectable = button ? button->GetComponent<engine::Selectable>() : nullptr;
        return selectable && button->ActiveInHierarchy() && selectable->interactable;
    }

    // The red flash over the whole screen that warns of a killing blow.
    static bool RedFlashShown() {
        engine::GameObject* red = engine::World::Get().Find("UICamera/UI/FlashCanvas/redSpr", true);
        return red && red->ActiveInHierarchy();
    }

    static void Hold(engine::Key key, bool down) {
        engine::Input& in = engine::Input::Get();
        if (in.KeyHeld(key) != down) in.InjectKey(key, down);
    }

    static constexpr float kStuckStep = 0.005f;  // less than this a frame, while walking, is standing still
    static constexpr int kStuckFrames = 30;      // half a second up against something
    static constexpr int kDetourFrames = 40;
    static constexpr int kTraceFrames = 120;

    int strikeFrames = 0;
    int framesSinceDash = 0;
    int traceFrames = 0;
    bool dodging = false;
    glm::vec3 lastPosition{0.0f};
    int stuckFrames = 0;
    int detourFrames = 0;
    int detours = 0;
};
