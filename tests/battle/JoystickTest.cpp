// The battle's movement stick on the real battle scene: the arrow keys and their order, the pad under
// the finger, the drag's input capped at half the pad, the hero's facing (not during a combo), the
// release back to the rest place; the four action buttons; and the enemy finder's list.
#include "battle/EnemyFinder.h"
#include "combat/units/ActionButton.h"
#include "combat/units/CharacterState.h"
#include "combat/units/UserAction.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITap.h"
#include "support/BattleSceneWorld.h"

namespace {

glm::vec2 ScreenOfWorld(JoystickScript& stick, const glm::vec3& world) {
    const glm::vec3 screen = stick.uiCam->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

}  // namespace

class Joystick : public BattleSceneWorld {
protected:
    void SetUp() override {
        BattleSceneWorld::SetUp();
        LoadBattle();
        ASSERT_NE(stick, nullptr);
        input = &engine::Input::Get();
    }
    glm::vec2 PadScreen() const { return engine::RectTransform::Of(stick->leftJoystick.Get())->ScreenPosition(); }
    glm::vec2 Knob() const { return engine::RectTransform::Of(stick->joystickImage->gameObject)->anchoredPosition; }
    glm::vec2 Input() const { return {stick->GetHorizontalValue(), stick->GetVerticalValue()}; }

    engine::Input* input = nullptr;
};

TEST_F(Joystick, TheFirstHeldArrowInTheOrderLeftRightUpDownGivesTheDirection) {
    using engine::Key;
    struct Case {
        std::vector<Key> held;
        glm::vec2 input;
    };
    for (const Case& c : std::vector<Case>{{{Key::Left, Key::Right}, {-122.0f, 0.0f}},
                                           {{Key::Right}, {122.0f, 0.0f}},
                                           {{Key::Up, Key::Down}, {0.0f, 122.0f}},
                                           {{Key::Down, Key::Right}, {122.0f, 0.0f}},
                                           {{Key::Down}, {0.0f, -122.0f}},
                                           {{Key::A, Key::W}, {0.0f, 0.0f}},
                                           {{}, {0.0f, 0.0f}}}) {
        for (Key key : c.held) input->InjectKey(key, true);
        world->RunFrames(2);
        EXPECT_EQ(Input(), c.input) << c.held.size();
        for (Key key : c.held) input->InjectKey(key, false);
        world->RunFrames(2);
        EXPECT_EQ(Input(), glm::vec2(0.0f));
    }
}

TEST_F(Joystick, ThePadJumpsUnderTheFingerTheDragIsCappedAtHalfAndTheReleaseGoesBackToRest) {
    const glm::vec2 rest = ScreenOfWorld(*stick, kJoystickRestPosition);
    EXPECT_NEAR(PadScreen().x, rest.x, 0.5f);
    EXPECT_NEAR(PadScreen().y, rest.y, 0.5f);

    const glm::vec2 press{420.0f, 470.0f};
    input->InjectPointerDown(press.x, press.y);
    world->RunFrames(1);
    EXPECT_TRUE(stick->touchJoystick);
    EXPECT_NEAR(PadScreen().x, press.x, 0.5f);
    EXPECT_NEAR(PadScreen().y, press.y, 0.5f);
    EXPECT_NEAR(stick->touchPos.z, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(Input()), 0.0f, 1e-4f);

    // A short drag right and up: the share of the pad, the knob under the finger.
    const glm::vec2 pad = engine::RectTransform::Of(stick->leftJoystick.Get())->Size();
    const float pixels = engine::RectTransform::Of(stick->leftJoystick.Get())->ScreenRect().width / pad.x;
    input->InjectPointerMove(press.x + 40.0f * pixels, press.y - 20.0f * pixels);
    world->RunFrames(1);
    EXPECT_NEAR(Input().x, 40.0f / pad.x, 1e-3f);
    EXPECT_NEAR(Input().y, 20.0f / pad.y, 1e-3f);
    EXPECT_NEAR(Knob().x, 40.0f, 0.1f);
    EXPECT_NEAR(Knob().y, 20.0f, 0.1f);

    // Far outside the pad, to the left: exactly half in that direction; the hero faces it.
    input->InjectPointerMove(press.x - 600.0f, press.y);
    world->RunFrames(1);
    EXPECT_NEAR(glm::length(Input()), 0.5f, 1e-4f);
    EXPECT_NEAR(Input().x, -0.5f, 1e-3f);
    EXPECT_NEAR(battle->userUnitVector.x, -0.5f, 1e-3f);
    EXPECT_NEAR(battle->userUnitVector.z, 0.0f, 1e-3f);
    EXPECT_NEAR(Knob().x, -0.5f * pad.x, 0.1f);
    // An arrow beats the finger while held; let go, the drag's input stands again only with the next drag.
    input->InjectKey(engine::Key::Up, true);
    world->RunFrames(1);
    EXPECT_EQ(Input(), glm::vec2(0.0f, 122.0f));
    input->InjectKey(engine::Key::Up, false);
    world->RunFrames(1);
    EXPECT_EQ(Input(), glm::vec2(0.0f, 122.0f));

    input->InjectPointerUp(press.x - 600.0f, press.y);
    world->RunFrames(1);
    EXPECT_FALSE(stick->touchJoystick);
    EXPECT_EQ(Input(), glm::vec2(0.0f));
    EXPECT_EQ(Knob(), glm::vec2(0.0f));
    EXPECT_NEAR(PadScreen().x, rest.x, 0.5f);
    EXPECT_NEAR(PadScreen().y, rest.y, 0.5f);
}

TEST_F(Joystick, DuringAComboADragMovesTheKnobButNotTheHerosFacingUnlessTheMissionHasEnded) {
    // The scene's stick follows the hero's combo: a step of a combo under way, not the step left over
    // once the hero is out of its attack.
    ASSERT_TRUE(stick->heroInCombo);
    auto* hero = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true)->GetComponent<UserAction>();
    CharacterState* before = hero->characterState;
    for (auto [attacking, step, inCombo] : {std::tuple{true, 2, true}, std::tuple{true, 0, false},
                                            std::tuple{false, 2, false}}) {
        hero->characterState = attacking ? static_cast<CharacterState*>(&CharacterState::characterAttack)
                                         : &CharacterState::characterIdle;
        CharacterState::characterAttack.actionCombo = step;
        EXPECT_EQ(stick->heroInCombo(), inCombo) << attacking << " " << step;
    }
    hero->characterState = before;
    CharacterState::characterAttack.actionCombo = 0;

    bool inCombo = true;
    stick->heroInCombo = [&inCombo] { return inCombo; };
    battle->userUnitVector = {0.0f, 0.0f, -0.5f};
    const glm::vec2 press{400.0f, 450.0f};
    input->InjectPointerDown(press.x, press.y);
    world->RunFrames(1);
    input->InjectPointerMove(press.x + 500.0f, press.y);
    world->RunFrames(1);
    EXPECT_NEAR(Input().x, 0.5f, 1e-3f);
    EXPECT_GT(Knob().x, 0.0f);
    EXPECT_EQ(battle->userUnitVector, glm::vec3(0.0f, 0.0f, -0.5f));
    battle->isMissionEnd = true;
    input->InjectPointerMove(press.x, press.y - 500.0f);
    world->RunFrames(1);
    EXPECT_NEAR(battle->userUnitVector.z, 0.5f, 1e-3f);
    input->InjectPointerUp(press.x, press.y - 500.0f);
    world->RunFrames(1);
}

TEST_F(Joystick, TheFourActionButtonsAreChildrenOneToFourAndReportDownAndUp) {
    // The hero holds its controls still: it would otherwise switch dash, skill and guard on and off
    // by its movement and SP every step.
    battle->joystickBlock = true;
    engine::GameObject* joystick = Find("UICamera/UI/UICanvas/BattleUI/joystick");
    const std::vector<std::string> names{"btnAttack", "btnDash", "btnSkill", "btnDefense"};
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        engine::GameObject* child = joystick->Child(i + 1);
        ASSERT_EQ(child->name, names[i]);
        auto* button = child->GetComponent<ActionButton>();
        ASSERT_NE(button, nullptr);
        button->interactable = true;
        int downs = 0, ups = 0, clicks = 0;
        button->onPointerDown = [&] { ++downs; };
        button->onPointerUp = [&] { ++ups; };
        button->OnClick().AddListener([&] { ++clicks; });
        std::string error;
        ASSERT_TRUE(engine::TapUI(child->Path(), &error)) << error;
        world->RunFrames(2);
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 1);
        EXPECT_EQ(clicks, 1);
        // Held: down now, up only on release; a button made non-interactable still ends the hold.
        const auto point = engine::UITapPoint(child);
        ASSERT_TRUE(point);
        input->InjectPointerDown(point->x, point->y);
        world->RunFrames(3);
        EXPECT_TRUE(button->IsHeld());
        EXPECT_EQ(ups, 1);
        button->interactable = false;
        input->InjectPointerUp(point->x, point->y);
        world->RunFrames(1);
        EXPECT_EQ(ups, 2);
        EXPECT_FALSE(button->IsHeld());
        // Not interactable: no down.
        input->InjectPointerDown(point->x, point->y);
        world->RunFrames(1);
        input->InjectPointerUp(point->x, point->y);
        world->RunFrames(1);
        EXPECT_EQ(downs, 2);
        EXPECT_EQ(ups, 2);
        button->interactable = true;
        // Hidden under a held finger: the hold ends.
        input->InjectPointerDown(point->x, point->y);
        world->RunFrames(1);
        child->SetActive(false);
        EXPECT_EQ(ups, 3);
        EXPECT_FALSE(button->IsHeld());
        child->SetActive(true);
        input->InjectPointerUp(point->x, point->y);
        world->RunFrames(1);
        EXPECT_EQ(ups, 3);
    }
    // A press on a button never takes the stick.
    EXPECT_FALSE(stick->touchJoystick);
}

TEST_F(Joystick, TheEnemyFinderKeepsEveryUnitThatEnteredItsTrigger) {
    engine::GameObject* hero = Find("MainBattleScript/userGroup/userUnit");
    engine::GameObject* finderObject = engine::GameObject::Create("enemyFinder", hero);
    auto* body = finderObject->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* trigger = finderObject->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 3.0f;
    auto* finder = finderObject->AddComponent<EnemyFinder>();
    // What stands around the hero already (its own bodies) enters first.
    world->RunSeconds(0.1f);
    const size_t before = finder->preTargetList.size();
    std::vector<engine::GameObject*> units;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* unit = engine::GameObject::Create("unit" + std::to_string(i));
        unit->transform.localPosition = hero->transform.Position() + glm::vec3(1.0f + static_cast<float>(i), 0.0f, 0.0f);
        engine::GameObject* box = engine::GameObject::Create("hitBox", unit);
        box->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        units.push_back(unit);
        world->RunSeconds(0.1f);
    }
    ASSERT_EQ(finder->preTargetList.size(), before + 2);
    EXPECT_EQ(finder->preTargetList[before].Get(), units[0]);
    EXPECT_EQ(finder->preTargetList[before + 1].Get(), units[1]);
    EXPECT_EQ(finder->preTarget.Get(), units[1]);
}
