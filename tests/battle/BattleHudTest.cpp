// The battle HUD on the real battle scene: the wave box's clock and count, the damage monitor's
// texts, bars and colours, the hero's and the boss's bars (a max HP of 0 included), the SP cells, the
// wave-bonus text, the set-passive banner with its level text and its fault, the red flash, the pause
// button and the end of a won story battle.
#include <cmath>

#include "battle/MainBattleCameraController.h"
#include "core/clock/TimeController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "items/HeroStats.h"
#include "items/ItemCatalogue.h"
#include "support/BattleSceneWorld.h"

namespace {

// Compares red, green and blue with a tolerance of 0.02 each. Alpha is left out, so a bar of the
// right hue passes whatever its opacity.
bool Near(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

// Searches the whole log kept so far for a substring. An old line still counts, so a caller that
// needs a fresh answer has to clear the log first.
bool Logged(const std::string& text) {
    for (const auto& line : engine::Log::Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// The gauges show their share as the local x scale: 0 is empty, 1 is full, and 0.25 is a quarter.
float ScaleX(const engine::Ref<engine::GameObject>& bar) { return bar->transform.localScale.x; }

}  // namespace

// Loads the battle scene afresh for each test, so the tests start from the scene's opening state
// and may change the HUD, the flow and the battle freely.
class BattleHud : public BattleSceneWorld {
protected:
    void SetUp() override {
        BattleSceneWorld::SetUp();
        LoadBattle();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use hud
        // without checking it again.
        ASSERT_NE(hud, nullptr);
    }
};

TEST_F(BattleHud, TheWaveClockDropsTheFractionAndTheLastWaveHidesIt) {
    // The map's start shows the full first wave.
    EXPECT_EQ(hud->textRemainTime->GetText(), "1:00");
    EXPECT_EQ(hud->textWaveCount->GetText(), "1 / 3");
    struct Case {
        float remain;
        const char* text;
    };
    // Whole seconds are cut, not rounded: 75.9 gives 75, shown as 1:15, and 59.99 stays at 0:59
    // instead of reaching 1:00. A time below zero is held at 0:00.
    for (const Case c : {Case{75.9f, "1:15"}, Case{59.99f, "0:59"}, Case{600.0f, "10:00"}, Case{0.4f, "0:00"},
                         Case{-3.0f, "0:00"}}) {
        hud->SetWaveBoxRemainTime(c.remain);
        EXPECT_EQ(hud->textRemainTime->GetText(), c.text) << c.remain;
    }
    // Wave 2 of 3 still has a wave to follow, so the clock stays. With 2 of 2 below, the current
    // wave equals the total and the clock goes while the count remains.
    flow->currentWaveCount = 2;
    flow->totalWaveCount = 3;
    hud->SetWaveBoxWaveCount();
    EXPECT_EQ(hud->textWaveCount->GetText(), "2 / 3");
    EXPECT_TRUE(hud->textRemainTime->gameObject->ActiveSelf());
    flow->currentWaveCount = 2;
    flow->totalWaveCount = 2;
    hud->SetWaveBoxWaveCount();
    EXPECT_EQ(hud->textWaveCount->GetText(), "2 / 2");
    EXPECT_FALSE(hud->textRemainTime->gameObject->ActiveSelf());
    // The clock keeps being written, and stays hidden.
    hud->SetWaveBoxRemainTime(30.0f);
    // Lets the scene's own updates run as well, since a later frame could show the clock again
    // just as a direct call could.
    world->RunSeconds(1.0f);
    EXPECT_FALSE(hud->textRemainTime->gameObject->ActiveInHierarchy());
}

TEST_F(BattleHud, TheMonitorShowsLossesGroupedWithABarFromGreenThroughYellowToRed) {
    struct Case {
        int now, total;
        const char* text;
        float scale;
        engine::Color color;
    };
    // The hue falls from 100 degrees at no loss to 0 degrees at a loss of 0.7, and stays red
    // beyond that. A loss of 0.35 is half way, hence 50 degrees; a loss of 0.1 gives (1 - 0.1 /
    // 0.7) * 100, about 85.7 degrees.
    const engine::Color green = engine::ColorFromHSV(100.0f / 360.0f, 1.0f, 1.0f);
    for (const Case c : {Case{0, 1840, "0 / 1,840", 0.0f, green},
                         Case{1840, 1840, "1,840 / 1,840", 1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
                         Case{35, 100, "35 / 100", 0.35f, engine::ColorFromHSV(50.0f / 360.0f, 1.0f, 1.0f)},
                         Case{70, 100, "70 / 100", 0.7f, {1.0f, 0.0f, 0.0f, 1.0f}},
                         Case{1234567, 12345678, "1,234,567 / 12,345,678", 0.1f, engine::ColorFromHSV(
                                  (1.0f - 0.1f / 0.7f) * 100.0f / 360.0f, 1.0f, 1.0f)},
                         // Nothing at stake: an empty, green bar.
                         Case{0, 0, "0 / 0", 0.0f, green}}) {
        SCOPED_TRACE(c.text);
        // People and money get the same figures, so one expected text, scale and colour serves
        // both halves of the monitor.
        battle->damagedPeople = c.now;
        battle->damagedMoney = c.now;
        flow->totalPeople = c.total;
        flow->totalMoney = c.total;
        hud->SetMonitorDamage();
        // The bars glide to their new scale, so the check waits until the move is over. Each case
        // starts from the bar the previous one left: the 0 / 0 case has to bring a bar at 0.1 back
        // to empty.
        world->RunSeconds(1.1f);
        EXPECT_EQ(hud->dmgPeopleText->GetText(), c.text);
        EXPECT_EQ(hud->dmgMoneyText->GetText(), c.text);
        for (const auto* bar : {&hud->dmgPeopleGauge, &hud->dmgMoneyGauge}) {
            EXPECT_NEAR(ScaleX(*bar), c.scale, 1e-3f);
            EXPECT_TRUE(Near((*bar)->GetComponent<engine::Image>()->color, c.color));
        }
    }
    // The start of the monitor: both bars empty at once, both texts "0 / 0", then the current state.
    battle->damagedPeople = 10;
    flow->totalPeople = 40;
    hud->SetMonitorInit();
    // No frame has run since the call, so the bar is still at its starting point while the text
    // already gives the current loss. The bar reaches 10 / 40 = 0.25 in the second that follows.
    EXPECT_FLOAT_EQ(ScaleX(hud->dmgPeopleGauge), 0.0f);
    EXPECT_EQ(hud->dmgPeopleText->GetText(), "10 / 40");
    world->RunSeconds(1.1f);
    EXPECT_NEAR(ScaleX(hud->dmgPeopleGauge), 0.25f, 1e-3f);
}

TEST_F(BattleHud, TheHeroBarMovesRedFirstAndWhiteAfterAndAMaxHpOfZeroShowsEmpty) {
    // Setting the gauge places both bars at once, with no frame needed; changing it, as below,
    // animates them.
    hud->SetUserGauge(750.0f, 1500.0f);
    EXPECT_FLOAT_EQ(ScaleX(hud->gaugeHpObject), 0.5f);
    EXPECT_FLOAT_EQ(ScaleX(hud->gaugeHPWhiteObject), 0.5f);
    EXPECT_EQ(hud->gaugeHpText->GetText(), "750 / 1500");

    // The target is 300 / 1500 = 0.2. After 0.35 s the red bar is there while the white one still
    // stands at 0.5, leaving a strip 0.3 wide; by 1.15 s the white bar has caught up.
    hud->ChangeUserGauge(300.0f, 1500.0f);
    world->RunSeconds(0.35f);
    EXPECT_NEAR(ScaleX(hud->gaugeHpObject), 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(ScaleX(hud->gaugeHPWhiteObject), 0.5f);  // the white strip shows the loss
    world->RunSeconds(0.8f);
    EXPECT_NEAR(ScaleX(hud->gaugeHPWhiteObject), 0.2f, 1e-3f);
    EXPECT_EQ(hud->gaugeHpText->GetText(), "300 / 1500");

    struct Case {
        float hp, full;
        float scale;
        const char* text;
    };
    // Dividing by a full HP of 0 would give infinity for 50 / 0 and NaN for 0 / 0; both must show
    // an empty bar. Otherwise the share is held between 0 and 1: -40 gives 0, and 1612.5 / 1500 =
    // 1.075 gives 1. The text keeps the raw numbers, fraction and sign included.
    for (const Case c : {Case{50.0f, 0.0f, 0.0f, "50 / 0"}, Case{0.0f, 0.0f, 0.0f, "0 / 0"},
                         Case{-40.0f, 1500.0f, 0.0f, "-40 / 1500"}, Case{1612.5f, 1500.0f, 1.0f, "1612.5 / 1500"}}) {
        SCOPED_TRACE(c.text);
        hud->ChangeUserGauge(c.hp, c.full);
        world->RunSeconds(1.2f);
        for (const auto* bar : {&hud->gaugeHpObject, &hud->gaugeHPWhiteObject}) {
            // A NaN would fail the next check too; this one names the cause.
            EXPECT_FALSE(std::isnan(ScaleX(*bar)));
            EXPECT_NEAR(ScaleX(*bar), c.scale, 1e-3f);
        }
        EXPECT_EQ(hud->gaugeHpText->GetText(), c.text);
        // The immediate path needs the same limits as the animated one, so the same pair goes
        // through both.
        hud->SetUserGauge(c.hp, c.full);
        EXPECT_NEAR(ScaleX(hud->gaugeHpObject), c.scale, 1e-3f);
    }
}

TEST_F(BattleHud, OnlyABossMovesTheBossBarWhateverNameIsPassed) {
    EXPECT_FALSE(hud->bossHPGauge->ActiveSelf());
    EnemyAction* boss = MakeHudBoss("닥터 보스", 9000.0f, 12000.0f);
    hud->SetEnemyGaugeBoss(boss);
    EXPECT_TRUE(hud->bossHPGauge->ActiveInHierarchy());
    EXPECT_EQ(hud->nameTextEnemy->GetText(), "닥터 보스");
    EXPECT_FLOAT_EQ(ScaleX(hud->gaugeHpObjectEnemy), 0.75f);
    EXPECT_EQ(hud->gaugeHpTextEnemy->GetText(), "9000 / 12000");

    // An ordinary enemy moves its own floating bars only.
    EnemyAction* grunt = MakeHudBoss("닥터 보스", 10.0f, 100.0f);
    // The type is what sets this enemy apart: it comes from the same helper and bears the boss's
    // name, so a HUD that went by the name would move the boss bar here.
    grunt->unitData.type = "melee";
    grunt->hPGaugeRed = engine::GameObject::Create("red", grunt->gameObject);
    grunt->hPGaugeWhite = engine::GameObject::Create("white", grunt->gameObject);
    hud->ChangeEnemyGauge("닥터 보스", 10.0f, 100.0f, grunt);
    world->RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(ScaleX(hud->gaugeHpObjectEnemy), 0.75f);
    EXPECT_EQ(hud->gaugeHpTextEnemy->GetText(), "9000 / 12000");
    EXPECT_NEAR(ScaleX(grunt->hPGaugeRed), 0.1f, 1e-3f);
    EXPECT_NEAR(ScaleX(grunt->hPGaugeWhite), 0.1f, 1e-3f);
    // Its bars gone meanwhile (the enemy removed), the white bar's late move is skipped.
    hud->ChangeEnemyGauge("", 5.0f, 100.0f, grunt);
    // The bar is destroyed after the change has begun but before its delayed move is due. The red
    // bar must still arrive at 5 / 100 = 0.05.
    engine::Destroy(grunt->hPGaugeWhite.Get());
    world->RunSeconds(1.2f);
    EXPECT_NEAR(ScaleX(grunt->hPGaugeRed), 0.05f, 1e-3f);

    // The name matches nobody, yet the boss bar moves because the enemy passed in is the boss. The
    // text changes at once; the bars need time to reach 3000 / 12000 = 0.25.
    hud->ChangeEnemyGauge("아무 이름", 3000.0f, 12000.0f, boss);
    EXPECT_EQ(hud->gaugeHpTextEnemy->GetText(), "3000 / 12000");
    world->RunSeconds(1.2f);
    EXPECT_NEAR(ScaleX(hud->gaugeHpObjectEnemy), 0.25f, 1e-3f);
    EXPECT_NEAR(ScaleX(hud->gaugeHPWhiteObjectEnemy), 0.25f, 1e-3f);
}

TEST_F(BattleHud, ASpentLevelDarkensItsCellAndLevelsPastTheLastDarkenTheFourth) {
    struct Case {
        int index;
        size_t cell;
    };
    // The index is held to the four cells: 7 falls back to the last cell, 3, and -2 to the first,
    // 0.
    for (const Case c : {Case{7, 3}, Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.index);
        // The previous case left a cell dark, so the four are lit again; otherwise the check that
        // the other cells keep an alpha of 1 would fail.
        for (int level = 1; level <= 4; ++level) LightChargingCell(*hud, level);
        hud->ChargingGaugeEffectRemove(c.index);
        world->RunSeconds(0.6f);
        for (size_t i = 0; i < 4; ++i) {
            const float alpha = hud->chargingEffectGroup[i]->GetComponent<engine::Image>()->color.a;
            EXPECT_FLOAT_EQ(alpha, i == c.cell ? 0.0f : 1.0f) << i;
        }
        // This child of the fourth cell has to be off after each case, also when the spent cell is
        // another one.
        EXPECT_FALSE(hud->chargingEffectGroup[3]->Child(1)->ActiveSelf());
    }
    for (int level = 1; level <= 4; ++level) LightChargingCell(*hud, level);
    hud->ChargingGaugeEffectRemoveAll();
    world->RunSeconds(0.6f);
    for (const auto& cell : hud->chargingEffectGroup) EXPECT_FLOAT_EQ(cell->GetComponent<engine::Image>()->color.a, 0.0f);

    // The gauge goes to 0.75 over 0.5 s. Half way it should be at 0.375; it grows by 1.5 a second,
    // so the tolerance of 0.03 allows for about 20 ms of frame timing.
    hud->RescaleChargingGauge(0.75f, 0.5f);
    world->RunSeconds(0.25f);
    EXPECT_NEAR(ScaleX(hud->chargingGaugeUI), 0.375f, 0.03f);  // linear
    world->RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(ScaleX(hud->chargingGaugeUI), 0.75f);
}

TEST_F(BattleHud, TheWaveBonusTextFadesInStaysAndFadesOut_AnUnknownNumberReplaysTheLastText) {
    struct Case {
        int num;
        const char* text;
    };
    // The order matters: -1 is unknown and must repeat the text that 8 left just before it.
    // Numbers 1 and 9 share one text.
    for (const Case c : {Case{1, "공격력 증가"}, Case{9, "공격력 증가"}, Case{8, "크리티컬 데미지 증가"},
                         Case{-1, "크리티컬 데미지 증가"}, Case{0, "체력 회복"}}) {
        SCOPED_TRACE(c.num);
        hud->ShowWaveBonusText(c.num);
        EXPECT_EQ(hud->waveBonusText->GetText(), c.text);
        // The samples fall at 1.1 s, 3.9 s and 5.2 s after the call: faded in, still held, and
        // gone. The next case therefore starts from an invisible text.
        world->RunSeconds(1.1f);
        EXPECT_NEAR(hud->waveBonusText->Alpha(), 1.0f, 1e-3f);
        world->RunSeconds(2.8f);
        EXPECT_NEAR(hud->waveBonusText->Alpha(), 1.0f, 1e-3f);
        world->RunSeconds(1.3f);
        EXPECT_NEAR(hud->waveBonusText->Alpha(), 0.0f, 1e-3f);
    }
}

TEST_F(BattleHud, TheSetPassiveBannerShowsItsLevelAndFillsItsDescription_AValueOfThreePartsIsAFault) {
    struct Case {
        const char* levelValue;
        const char* description;
        bool fault;
    };
    // The 3 in the title is the minSetRating set in the loop. GetText returns the colour tags with
    // the words, while PlainText returns the words alone.
    const std::string title =
        "<color=#ffD200ff>강철 세트</color> <color=#ffD200ff>Lv. 3</color> 세트 효과 발동";
    // The level value is split at the underscores and its parts fill {0} and {1} in order. With
    // one part, {1} stays in the text as it is; with three, the description is left empty and an
    // error is logged.
    for (const Case c : {Case{"12", "공격력 12% 증가, 방어력 {1}", false},
                         Case{"12_30", "공격력 12% 증가, 방어력 30", false}, Case{"12_30_5", "", true}}) {
        SCOPED_TRACE(c.levelValue);
        // Without this, a fault logged by an earlier case would be found again by the search
        // below.
        engine::Log::Clear();
        engine::Json record = ItemCatalogue::Instance()->skillJSON["PASSIVE"]["ironSet"];
        record["NAME"] = "강철 세트";
        record["DESC"] = "공격력 {0}% 증가, 방어력 {1}";
        record["LEVEL_3"] = c.levelValue;
        HeroStats::Instance()->minSetRating = 3;
        hud->SetPassiveSkillText("ironSet");
        EXPECT_EQ(hud->textSkillType->GetText(), title);
        EXPECT_EQ(hud->textSkillType->PlainText(), "강철 세트 Lv. 3 세트 효과 발동");
        EXPECT_EQ(hud->textSkillDesc->GetText(), c.description);
        // Comparing with the flag checks both directions: the good values must log nothing, and
        // the bad one must log the error.
        EXPECT_EQ(Logged("3 에 해당하는 길이의 스킬값 설정 오류!"), c.fault);
    }
    // The banner: in over 1 s, 6 s up, out over 1 s.
    HeroStats::Instance()->setSkill = "ironSet";
    hud->StartRoutine(hud->ShowPassiveSkill());
    // The samples fall at 1.2 s, 6.7 s and 8.3 s: after the fade-in, just before the hold ends at
    // 7 s, and after the fade-out ends at 8 s.
    world->RunSeconds(1.2f);
    EXPECT_NEAR(hud->passiveSkillCanvasGroup->alpha, 1.0f, 1e-3f);
    world->RunSeconds(5.5f);
    EXPECT_NEAR(hud->passiveSkillCanvasGroup->alpha, 1.0f, 1e-3f);
    world->RunSeconds(1.6f);
    EXPECT_NEAR(hud->passiveSkillCanvasGroup->alpha, 0.0f, 1e-3f);
    // No set worn: no banner.
    HeroStats::Instance()->setSkill.clear();
    // Blanks the title left by the banner above, so that the last check can tell whether the
    // routine wrote a new one.
    hud->textSkillType->SetText("");
    hud->StartRoutine(hud->ShowPassiveSkill());
    world->RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(hud->passiveSkillCanvasGroup->alpha, 0.0f);
    EXPECT_EQ(hud->textSkillType->GetText(), "");
}

TEST_F(BattleHud, TheRedFlashShowsAtSevenTenthsAndIsGoneAfterTwoSeconds) {
    EXPECT_FALSE(hud->redSpr->gameObject->ActiveSelf());
    FindBattleHud()->ShowRedEffect();
    world->RunFrames(1);
    EXPECT_TRUE(hud->redSpr->gameObject->ActiveSelf());
    EXPECT_NEAR(hud->redSpr->Alpha(), 0.7f, 0.02f);
    world->RunSeconds(1.0f);
    // About half of the two seconds has passed: the flash must still be visible, but have lost
    // more than half of its 0.7.
    EXPECT_GT(hud->redSpr->Alpha(), 0.0f);
    EXPECT_LT(hud->redSpr->Alpha(), 0.35f);
    world->RunSeconds(1.1f);
    // The object itself is switched off at the end, not merely left transparent.
    EXPECT_FALSE(hud->redSpr->gameObject->ActiveSelf());
}

TEST_F(BattleHud, ThePauseButtonShowsOutsideTheTutorialOnly) {
    EXPECT_TRUE(hud->btnPause->ActiveSelf());
    MainManager::Instance()->isTutorial = true;
    hud->ShowPauseBtn();
    EXPECT_FALSE(hud->btnPause->ActiveSelf());
    // Clears the flag again, which also tests the way back: the same call has to bring a hidden
    // button back, not just hide a visible one.
    MainManager::Instance()->isTutorial = false;
    hud->ShowPauseBtn();
    EXPECT_TRUE(hud->btnPause->ActiveSelf());
}

TEST_F(BattleHud, AWonStoryBattleEndsInSlowMotionAndAWhiteFlashThenGoesToTheDialogue) {
    // The dialogue scene's own set-up is not the HUD's: a bare scene stands for it.
    engine::SceneRegistry::Register("DialogueScene", [] { engine::GameObject::Create("dialogue"); });
    hud->FinishBossEffect();
    world->RunFrames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
    EXPECT_TRUE(hud->whiteSpr->gameObject->ActiveSelf());
    // 0.05 game seconds are five real seconds at that scale.
    world->RunSeconds(4.5f);
    // After 4.5 real seconds at a scale of 0.01 about 0.045 game seconds have passed, short of the
    // 0.05. One more real second brings it to about 0.055, and normal speed returns.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
    world->RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_NEAR(hud->whiteSpr->Alpha(), 1.0f, 1e-3f);
    EXPECT_NEAR(hud->mainCamera->fieldOfView, 13.0f, 1e-2f);
    // The white picture is fully opaque while the battle scene is still active, so the change of
    // scene happens behind it.
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle");
    EXPECT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "DialogueScene"; }, 4.0f));
}

// The battle camera takes the game clock's grading and follows the graphics setting.
TEST_F(BattleSceneWorld, TheBattleCameraTakesTheClocksGradingAndFollowsThePostProcessingSetting) {
    // One clock serves both passes. The second load builds a new camera, so the clock must then
    // hold that camera's volume and not the one from the first pass.
    TimeController* clock = StartClock();
    for (const bool setting : {true, false}) {
        SCOPED_TRACE(setting);
        // The setting is written before the load because the checks follow with no frame run
        // between: the controller has to pick it up while the scene loads.
        MainManager::Instance()->enablePP = setting;
        LoadBattle();
        engine::GameObject* camera = Find("CameraRig/MainCamera");
        auto* controller = camera->GetComponent<MainBattleCameraController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->postProcessingEnabled, setting);
        EXPECT_EQ(clock->postProcessing.Get(), camera->GetComponent<engine::PostProcessVolume>());
    }
}
