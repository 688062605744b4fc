// The hero driven by keys: the SP levels and the buttons they open, the combo with its window and
// recovery, the state transitions, dash, guard and knock-down, movement and facing, the target, the
// animation driver's combo animations and sounds, and the skins of the worn equipment.
#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/SkinChanger.h"
#include "core/services/SoundController.h"
#include "core/state/GameManager.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "support/HeroWorld.h"

using engine::Key;

namespace {

class HeroState : public HeroWorld {};

class HeroButtons : public HeroWorld {
protected:
    void SetUp() override {
        withButtons = true;
        HeroWorld::SetUp();
    }
};

}  // namespace

// The level is the whole number of SP, never above 4; the D button opens at one level.
TEST_F(HeroButtons, SpGaugeLevelsAndTheSkillButton) {
    struct Case { float gauge; int level; bool skillButton; };
    for (auto c : std::vector<Case>{{0.99f, 0, false}, {1.0f, 1, true}, {2.5f, 2, true}, {4.0f, 4, true},
                                    {4.5f, 4, true}}) {
        hero->totalchargingTime = c.gauge;
        hero->SetChargingTimeToChargingLevel();
        world->RunFrames(2);
        EXPECT_EQ(hero->chargingLevel, c.level) << c.gauge;
        ASSERT_NE(hero->buttonD.Get(), nullptr);
        EXPECT_EQ(hero->buttonD->interactable, c.skillButton) << c.gauge;
    }
    // A D press at level 0 casts nothing.
    hero->totalchargingTime = 0.5f;
    hero->SetChargingTimeToChargingLevel();
    Press(Key::D);
    EXPECT_EQ(State(), "CharacterIdle");
}

// Dash needs a direction, guard needs standing still: the buttons follow the stick.
TEST_F(HeroButtons, StickSwapsDashAndGuardButtons) {
    EXPECT_TRUE(hero->buttonW->interactable);
    EXPECT_FALSE(hero->buttonS->interactable);
    Hold(Key::Right);
    EXPECT_FALSE(hero->buttonW->interactable);
    EXPECT_TRUE(hero->buttonS->interactable);
    Release(Key::Right);
    EXPECT_TRUE(hero->buttonW->interactable);
}

// A button's press counts like its key: A attacks, and the guard lasts while W is held down.
TEST_F(HeroButtons, OnScreenButtonsAct) {
    hero->buttonA->OnPointerDown(*std::make_unique<engine::PointerEventData>());
    world->RunFrames(2);
    EXPECT_EQ(State(), "CharacterAttack");
    hero->buttonA->OnPointerUp(*std::make_unique<engine::PointerEventData>());
    Rest();
    hero->totalchargingTime = 1.0f;
    engine::PointerEventData event;
    hero->buttonW->OnPointerDown(event);
    world->RunSeconds(0.3f);
    EXPECT_EQ(State(), "CharacterDefense");
    EXPECT_TRUE(hero->nowDefense);
    hero->buttonW->OnPointerUp(event);
    world->RunFrames(2);
    EXPECT_EQ(State(), "CharacterIdle");
}

// Six presses 0.5 s apart: the combo's six steps and their animations, the last a finishing blow
// with a lunge of one unit over half a second.
TEST_F(HeroState, SixPressesMakeTheCombo) {
    battle->userUnitVector = {1.0f, 0.0f, 0.0f};
    const std::vector<std::string> expected{"attack_normal",  "attack_normal", "attack_normal2",
                                            "attack_normal",  "attack_normal2", "attack_normal3"};
    std::vector<std::string> played;
    float xBeforeLast = 0.0f;
    for (int i = 0; i < 6; ++i) {
        if (i == 5) xBeforeLast = hero->transform().Position().x;
        Press(Key::A);
        played.push_back(Body());
        if (i == 5) {
            EXPECT_TRUE(hero->isFinishAttack);
            EXPECT_EQ(CharacterState::characterAttack.actionCombo, 0);
        } else {
            EXPECT_FALSE(hero->isFinishAttack);
            EXPECT_EQ(CharacterState::characterAttack.actionCombo, i + 1);
        }
        world->RunSeconds(0.5f - kInputFrames / 60.0f);
    }
    EXPECT_EQ(played, expected);
    world->RunSeconds(0.1f);
    EXPECT_NEAR(hero->transform().Position().x - xBeforeLast, 1.0f, 1e-3f);
}

// A press after the 1.1 s window restarts the count: at 0 during a combo, at 1 from rest.
TEST_F(HeroState, PressAfterTheWindowRestartsTheCombo) {
    Press(Key::A);
    EXPECT_EQ(CharacterState::characterAttack.actionCombo, 1);  // from rest: step 1
    world->RunSeconds(0.5f);
    Press(Key::A);
    EXPECT_EQ(CharacterState::characterAttack.actionCombo, 2);
    world->RunSeconds(1.2f);
    Press(Key::A);
    EXPECT_EQ(CharacterState::characterAttack.actionCombo, 0);
    EXPECT_EQ(Body(), "attack_normal");
}

// The recovery at "attackSpeed" 0.85: 0.355 s after a short step, 1.12 s after the finishing blow.
TEST_F(HeroState, AttackReturnsToIdleAfterItsRecovery) {
    Press(Key::A);
    world->RunSeconds(0.3f);
    EXPECT_EQ(State(), "CharacterAttack");
    world->RunSeconds(0.06f);
    EXPECT_EQ(State(), "CharacterIdle");
    EXPECT_EQ(Body(), "idle");

    Rest();
    CharacterState::characterAttack.actionCombo = 5;
    hero->afterAttackTime = 0.5f;  // within the window: the next press is the sixth step
    Press(Key::A);
    EXPECT_TRUE(hero->isFinishAttack);
    world->RunSeconds(1.05f);
    EXPECT_EQ(State(), "CharacterAttack");
    world->RunSeconds(0.07f);
    EXPECT_EQ(State(), "CharacterIdle");
    EXPECT_FALSE(hero->isFinishAttack);
}

// A press inside the recovery is lost: the combo does not move on.
TEST_F(HeroState, PressDuringRecoveryIsLost) {
    Press(Key::A);
    const int step = CharacterState::characterAttack.actionCombo;
    Press(Key::A);
    EXPECT_EQ(CharacterState::characterAttack.actionCombo, step);
    EXPECT_EQ(State(), "CharacterAttack");
}

// The transitions from each state for the inputs that matter.
TEST_F(HeroState, TransitionTable) {
    struct Case {
        const char* from;
        std::function<void()> input;
        const char* to;
    };
    hero->totalchargingTime = 2.0f;
    hero->SetChargingTimeToChargingLevel();
    const auto enter = [this](const std::string& name) {
        if (name == "CharacterMove") Hold(Key::Right);
        else if (name == "CharacterAttack") Press(Key::A);
        else if (name == "CharacterDefense") Hold(Key::W);
        else if (name == "CharacterDown") hero->SetState(CharacterDownState());
    };
    const std::vector<Case> cases{
        {"CharacterIdle", [this] { Press(Key::A); }, "CharacterAttack"},
        {"CharacterIdle", [this] { Press(Key::S); }, "CharacterIdle"},
        {"CharacterIdle", [this] { Press(Key::D); }, "CharacterSkill"},
        {"CharacterIdle", [this] { Hold(Key::W); }, "CharacterDefense"},
        {"CharacterIdle", [this] { Hold(Key::Up); }, "CharacterMove"},
        {"CharacterMove", [this] { Press(Key::A); }, "CharacterAttack"},
        {"CharacterMove", [this] { Press(Key::S); }, "CharacterDash"},
        {"CharacterMove", [this] { Press(Key::D); }, "CharacterSkill"},
        {"CharacterMove", [this] { Hold(Key::W); }, "CharacterDefense"},
        {"CharacterMove", [this] { Release(Key::Right); }, "CharacterIdle"},
        {"CharacterAttack", [this] { Press(Key::S); }, "CharacterDash"},
        {"CharacterAttack", [this] { Press(Key::D); }, "CharacterSkill"},
        {"CharacterAttack", [this] { Hold(Key::W); }, "CharacterDefense"},
        {"CharacterDefense", [this] { Press(Key::A); }, "CharacterDefense"},
        {"CharacterDefense", [this] { Release(Key::W); }, "CharacterIdle"},
        {"CharacterDown", [this] { Press(Key::A); }, "CharacterDown"},
    };
    for (const Case& c : cases) {
        engine::Input::Get().InjectReleaseAll();
        Rest();
        hero->totalchargingTime = 2.0f;  // every skill case has its level
        hero->SetChargingTimeToChargingLevel();
        enter(c.from);
        ASSERT_EQ(State(), c.from);
        c.input();
        EXPECT_EQ(State(), c.to) << c.from;
        engine::Input::Get().InjectReleaseAll();
        world->RunSeconds(1.5f);  // whatever it did ends
    }
}

// A guard tapped within one frame falls back to Idle at once.
TEST_F(HeroState, GuardTapEndsInIdleInTheSameStep) {
    hero->totalchargingTime = 1.0f;
    Press(Key::W);
    EXPECT_EQ(State(), "CharacterIdle");
    EXPECT_FALSE(hero->nowDefense);
}

// A guard with less than 0.1 SP blocks nothing; its timer counts from the entry.
TEST_F(HeroState, GuardNeedsSp) {
    for (auto [sp, guards] : {std::pair{0.05f, false}, {0.1f, true}}) {
        Rest();
        hero->totalchargingTime = sp;
        Hold(Key::W);
        EXPECT_EQ(State(), "CharacterDefense");
        EXPECT_EQ(hero->nowDefense, guards) << sp;
        EXPECT_LT(hero->defenseTime, 0.05f);
        Release(Key::W);
    }
}

// The dash goes along the stick, or the way the hero faces when the stick is let go, and the hero
// cannot be hit meanwhile.
TEST_F(HeroState, DashGoesAlongTheStickOrTheFacing) {
    auto* box = hero->hitboxCollider->GetComponent<engine::SphereCollider>();
    Hold(Key::Up);
    const glm::vec3 start = hero->transform().Position();
    Press(Key::S);
    const glm::vec3 dashFrom = hero->transform().Position();
    EXPECT_EQ(State(), "CharacterDash");
    EXPECT_FALSE(box->Enabled());
    world->RunSeconds(0.2f);
    Release(Key::Up);
    world->RunSeconds(0.4f);
    EXPECT_TRUE(box->Enabled());
    EXPECT_NEAR(hero->transform().Position().z - dashFrom.z, 3.0f, 1e-3f);
    EXPECT_NEAR(hero->transform().Position().x - start.x, 0.0f, 1e-3f);
    world->RunSeconds(0.5f);
    EXPECT_EQ(State(), "CharacterIdle");

    // Facing left, attacking with the stick let go: the dash goes left.
    Hold(Key::Left);
    Release(Key::Left);
    Rest();
    const float x = hero->transform().Position().x;
    Press(Key::A);
    Press(Key::S);
    EXPECT_EQ(State(), "CharacterDash");
    world->RunSeconds(0.6f);
    EXPECT_NEAR(hero->transform().Position().x - x, -3.0f, 1e-3f);
}

// A knock-down right after a dash's end: the pending switch to Idle does not stand the hero up early,
// and the hit box and the hero's weight come back with the get-up.
TEST_F(HeroState, KnockDownCancelsADashEnd) {
    Hold(Key::Right);
    Press(Key::S);
    Release(Key::Right);
    ASSERT_TRUE(world->RunUntil([this] { return Body() == "dashEnd"; }, 1.0f));
    hero->SetState(CharacterDownState());
    world->RunSeconds(0.35f);
    EXPECT_EQ(State(), "CharacterDown");
    EXPECT_EQ(Body(), "hit");
    world->RunSeconds(0.25f);
    EXPECT_EQ(State(), "CharacterIdle");
    EXPECT_TRUE(hero->hitboxCollider->ActiveSelf());
    EXPECT_TRUE(hero->hitboxCollider->GetComponent<engine::SphereCollider>()->Enabled());
    EXPECT_FLOAT_EQ(hero->rb->mass, CharacterDash::kNormalMass);

    // Knocked down in the middle of the dash, before it ended: hittable again once up.
    Hold(Key::Right);
    Press(Key::S);
    Release(Key::Right);
    hero->SetState(CharacterDownState());
    world->RunSeconds(0.6f);
    EXPECT_EQ(State(), "CharacterIdle");
    EXPECT_TRUE(hero->hitboxCollider->GetComponent<engine::SphereCollider>()->Enabled());
    EXPECT_EQ(hero->hitCount, 2);
}

// A bound hero that is knocked down gets up half a second after the bind ends.
TEST_F(HeroState, BoundHeroGetsUpAfterTheBind) {
    hero->SetBind();
    world->RunSeconds(1.0f);
    hero->SetState(CharacterDownState());
    world->RunSeconds(kBindSeconds - 1.0f + 0.4f);
    EXPECT_EQ(State(), "CharacterDown");
    world->RunSeconds(0.2f);
    EXPECT_EQ(State(), "CharacterIdle");
}

// The stick at any tilt moves at the full "moveSpeed"; left mirrors the figure until right.
TEST_F(HeroState, MovementIsNormalisedAndTurnsTheFigure) {
    engine::Input::Get().InjectKey(Key::Up, true);
    Hold(Key::Right);
    const glm::vec3 start = hero->transform().Position();
    world->RunSeconds(1.0f);
    const glm::vec3 moved = hero->transform().Position() - start;
    EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 3.0f, 0.1f);
    EXPECT_NEAR(moved.x, moved.z, 1e-3f);
    EXPECT_EQ(Body(), "run");
    Release(Key::Right);
    Hold(Key::Left);
    EXPECT_LT(hero->rigController->controlCharacter->transform.localScale.x, 0.0f);
    Release(Key::Left);
    world->RunFrames(4);
    EXPECT_LT(hero->rigController->controlCharacter->transform.localScale.x, 0.0f);  // straight up keeps it
    Release(Key::Up);
    EXPECT_EQ(State(), "CharacterIdle");
    Hold(Key::Right);
    EXPECT_GT(hero->rigController->controlCharacter->transform.localScale.x, 0.0f);
}

// With the mission over, or the hero at 0 HP, keys do nothing; the press flags still clear.
TEST_F(HeroState, NoInputOnceTheFightIsOver) {
    for (int c = 0; c < 2; ++c) {
        Rest();
        if (c == 0) battle->isMissionEnd = true;
        else hero->unitData.health = 0.0f;
        hero->CheckButtonPressA();
        Press(Key::A);
        EXPECT_EQ(State(), "CharacterIdle");
        EXPECT_FALSE(hero->pressA);
        battle->isMissionEnd = false;
        hero->unitData.health = 100.0f;
    }
}

// A target 5.0 from the arrow's point stays the target; one at 5.01 is let go.
TEST_F(HeroState, TargetWithinFiveIsKept) {
    for (auto [distance, kept] : {std::pair{5.0f, true}, {5.01f, false}}) {
        EnemyAction* enemy = Spawn("experimental", {distance, 0.0f, 0.0f}, 0.0f);
        enemy->isBind = true;
        world->RunFrames(3);
        EXPECT_EQ(hero->target.Get() == enemy->gameObject, kept) << distance;
        engine::Destroy(enemy->gameObject);
        world->RunFrames(2);
    }
}

// The combo's animations: step indices 0, 1, 2 play attack_normal, attack_normal2 and attack_normal3;
// only the third plays "finishAttack" and blends in over 0.1 s.
TEST_F(HeroState, ComboAnimationSoundAndMix) {
    struct Case { int comboNum; const char* animation; bool finishSound; float mix; };
    SoundController* sound = SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    for (auto c : std::vector<Case>{{0, "attack_normal", false, 0.0f},
                                    {1, "attack_normal2", false, 0.0f},
                                    {2, "attack_normal3", true, 0.1f}}) {
        sound->lastSFXName.clear();
        hero->rigController->AttackActionCharacter(c.comboNum);
        EXPECT_EQ(Body(), c.animation);
        EXPECT_EQ(sound->lastSFXName == "finishAttack", c.finishSound) << c.comboNum;
        if (!c.finishSound) {
            EXPECT_EQ(sound->lastSFXName.rfind("attack", 0), 0u) << sound->lastSFXName;
        }
        EXPECT_FLOAT_EQ(Figure()->GetCurrent(0)->mixDuration, c.mix);
    }
}

// Attacking during the landing cancels its pending switch to "idle"; "run" starts only once while
// the stick is held.
TEST_F(HeroState, AttackCancelsTheLandingsIdle) {
    hero->rigController->HeroLanding();
    EXPECT_EQ(Body(), "heroLanding");
    world->RunSeconds(0.2f);
    hero->rigController->AttackActionCharacter(0);
    world->RunSeconds(hero->rigController->AnimationDuration("heroLanding"));
    EXPECT_NE(Body(), "idle");

    Hold(Key::Right);
    ASSERT_EQ(Body(), "run");
    auto first = Figure()->GetCurrent(0);
    world->RunSeconds(0.3f);
    EXPECT_EQ(Figure()->GetCurrent(0), first);
}

// Skins: the defaults without equipment, a worn accessory, an accessory without a skin left out,
// and clothes without a skin leave the figure as it was.
TEST_F(HeroState, SkinsOfTheWornEquipment) {
    auto* skins = hero->rigController->controlCharacter->GetComponent<SkinChanger>();
    ASSERT_NE(skins, nullptr);
    engine::Json& record = GameManager::Instance()->dataJSON;
    const auto wear = [&record](const char* slot, const char* key) {
        record["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"][slot]["KEY"] = key;
    };
    const auto colour = [this](const char* slot) -> glm::vec4 {
        const glm::vec4* c = Figure()->CurrentSkin().Attachment(slot);
        return c ? *c : glm::vec4(-1.0f);
    };
    ASSERT_TRUE(skins->CombineSkin());
    EXPECT_EQ(Figure()->CurrentSkin().Name(), "newSkin");
    EXPECT_EQ(colour("hair"), Figure()->Data()->FindSkin("hair/noviceHeroHair")->Attachment("hair")[0]);
    EXPECT_EQ(colour("clothesUp"), Figure()->Data()->FindSkin("clothesUp/defaultUp")->Attachment("clothesUp")[0]);
    EXPECT_EQ(colour("goggle"), glm::vec4(-1.0f));

    wear("accesary1", "goggle");
    wear("accesary2", "noSuchThing");
    wear("clothesUp", "redHeroUp");
    ASSERT_TRUE(skins->CombineSkin());
    EXPECT_EQ(colour("goggle"), Figure()->Data()->FindSkin("accesary/goggle")->Attachment("goggle")[0]);
    EXPECT_EQ(colour("clothesUp"), Figure()->Data()->FindSkin("clothesUp/redHeroUp")->Attachment("clothesUp")[0]);

    const glm::vec4 before = colour("clothesUp");
    wear("clothesUp", "noSuchSuit");
    EXPECT_FALSE(skins->CombineSkin());
    EXPECT_EQ(colour("clothesUp"), before);
}

// The class names the battle tutorial compares.
TEST(HeroStateNames, ReportTheirClassNames) {
    EXPECT_EQ(CharacterState::characterIdle.Name(), "CharacterIdle");
    EXPECT_EQ(CharacterState::characterMove.Name(), "CharacterMove");
    EXPECT_EQ(CharacterState::characterAttack.Name(), "CharacterAttack");
    EXPECT_EQ(CharacterState::characterDash.Name(), "CharacterDash");
    EXPECT_EQ(CharacterState::characterDefense.Name(), "CharacterDefense");
    EXPECT_EQ(CharacterState::characterSkill.Name(), "CharacterSkill");
    EXPECT_EQ(CharacterState::characterDown.Name(), "CharacterDown");
}

// A skill cast from standing with one level: the charge pose, the strike 0.7 s of game time later
// (the cast slows the world to half speed), and back to Idle at the strike animation's end; at level
// 0 the cast is refused.
TEST_F(HeroState, SkillCastPlaysAndReturnsToIdle) {
    hero->totalchargingTime = 1.5f;
    hero->SetChargingTimeToChargingLevel();
    Press(Key::D);
    EXPECT_EQ(State(), "CharacterSkill");
    EXPECT_TRUE(hero->isSkillAttack);
    EXPECT_EQ(Body(), "charging_ready");
    Press(Key::A);  // a cast ignores input
    EXPECT_EQ(State(), "CharacterSkill");
    world->RunSeconds(1.4f);
    EXPECT_EQ(Body(), "attack_skill");
    world->RunSeconds(hero->rigController->AnimationDuration("attack_skill") + 0.05f);
    EXPECT_EQ(State(), "CharacterIdle");
    EXPECT_FALSE(hero->isSkillAttack);

    hero->totalchargingTime = 0.0f;
    hero->SetChargingTimeToChargingLevel();
    hero->SetState(CharacterState::characterSkill);
    EXPECT_EQ(State(), "CharacterIdle");
}

// The skill's slow motion: half speed and a narrower view, back to the battle's speed at its end or
// at a knock-down.
TEST_F(HeroState, SlowMotionEndsWithAKnockDown) {
    auto* camera = engine::World::Get().Find("MainCamera", true)->GetComponent<engine::Camera>();
    camera->fieldOfView = 15.0f;
    hero->SlowTimeScale();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f);
    world->RunSeconds(0.6f);
    EXPECT_NEAR(camera->fieldOfView, 13.0f, 1e-3f);
    hero->SetState(CharacterDownState());
    EXPECT_FALSE(hero->nowSkillCameraAction);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, battle->battleMapTimeScale);
    world->RunSeconds(0.3f);
    EXPECT_NEAR(camera->fieldOfView, 15.0f, 1e-3f);
}

// Healing by a share of full HP is rounded and held at full HP; an absolute heal adds as it is.
TEST_F(HeroState, RestoreHp) {
    struct Case { float hp, full; int value; bool absolute; float expected; };
    for (auto c : std::vector<Case>{{950, 1000, 12, false, 1000},
                                    {500, 1000, 10, false, 600},
                                    {100, 125, 10, false, 112},  // 12.5 rounds to 12
                                    {40, 100, 5, true, 45}}) {
        hero->unitData.health = c.hp;
        hero->unitData.health100 = c.full;
        hero->RestoreHP(c.value, c.absolute);
        EXPECT_EQ(hero->unitData.health, c.expected) << c.hp << " " << c.value;
    }
}

// A bullet parried: the shield shows, grows and is gone again 0.2 s later at its own size.
TEST_F(HeroState, BulletShieldShowsForAMoment) {
    engine::GameObject* shield = hero->bulletSieldObj.Get();
    ASSERT_NE(shield, nullptr);
    hero->StartRoutine(hero->SetBulletShieldRoutine());
    EXPECT_TRUE(shield->ActiveSelf());
    world->RunSeconds(0.1f);
    EXPECT_GT(shield->transform.localScale.x, 1.5f);
    world->RunSeconds(0.15f);
    EXPECT_FALSE(shield->ActiveSelf());
    EXPECT_EQ(shield->transform.localScale, glm::vec3(1.0f));
}
