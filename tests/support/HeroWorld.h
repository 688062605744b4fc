// The real hero in a headless battle, driven by keys and the fake clock: pressing, holding and
// letting go of keys, the state and body animation it is in, and on-screen buttons when wanted.
#pragma once

#include <string>

#include "combat/units/UserController.h"
#include "core/services/SoundController.h"
#include "engine/anim/Skeleton.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "items/HeroStats.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"

class HeroWorld : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        stats = HeroStats::Instance();
        stats->setSkill.clear();
        if (!SoundController::Instance()) engine::GameObject::Create("SoundController")->AddComponent<SoundController>();
        for (auto [key, value] : {std::pair{"attackSpeed", 0.85f}, {"attack", 100.0f}, {"criticalRate", 0.0f},
                                  {"criticalDamage", 0.5f}, {"moveSpeed", 3.0f}, {"dashRange", 3.0f},
                                  {"defense", 0.0f}, {"dodgeRate", 0.0f}})
            stats->finalStat.Set(key, value);
        if (withButtons) MakeButtons();
        hero = MakeBattleHero(userGroup, {0.0f, 0.0f, 0.0f});
        world->RunFrames(2);
        world->RunSeconds(1.0f);  // the first attack of a battle is never too early
    }

    void TearDown() override {
        engine::Input::Get().InjectReleaseAll();
        BattleUnitWorld::TearDown();
    }

    // The joystick's action buttons A, S, D, W as children 1 to 4, as the HUD lays them out.
    void MakeButtons() {
        engine::GameObject* ui = engine::World::Get().Find("UICamera/UI", true);
        if (!ui) ui = engine::GameObject::Create("UI", engine::GameObject::Create("UICamera"));
        engine::GameObject* canvas = engine::GameObject::Create("UICanvas", ui);
        engine::GameObject* battleUI = engine::GameObject::Create("BattleUI", canvas);
        engine::GameObject* joystick = engine::GameObject::Create("joystick", battleUI);
        engine::GameObject::Create("stick", joystick);
        for (const char* name : {"A", "S", "D", "W"})
            engine::GameObject::Create(name, joystick)->AddComponent<engine::Button>();
    }

    // A key pressed and let go within one frame, then frames enough for the stick's reading of the
    // frame and a physics step after it.
    void Press(engine::Key key) {
        engine::Input::Get().InjectKeyPress(key);
        world->RunFrames(kInputFrames);
    }
    void Hold(engine::Key key) {
        engine::Input::Get().InjectKey(key, true);
        world->RunFrames(kInputFrames);
    }
    void Release(engine::Key key) {
        engine::Input::Get().InjectKey(key, false);
        world->RunFrames(kInputFrames);
    }
    static constexpr int kInputFrames = 3;

    std::string State() const { return hero->characterState ? std::string(hero->characterState->Name()) : ""; }
    engine::Skeleton* Figure() const { return hero->rigController->Skeleton(); }
    std::string Body() const { return Figure() ? Figure()->CurrentAnimationName(0) : ""; }
    // Back to a standing hero whose last attack is long past.
    void Rest() {
        hero->SetState(CharacterState::characterIdle);
        world->RunSeconds(1.5f);
    }

    bool withButtons = false;
    HeroStats* stats = nullptr;
    UserAction* hero = nullptr;
};
