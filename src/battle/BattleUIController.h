// The battle HUD on "UICamera/UI": the hero's and a boss's HP bars, the SP bar and its four cells, the
// damage monitor, the wave box and its clock, the wave-bonus text, the set-passive banner, the red and
// white flashes and the closing effect of a won story battle. It keeps no game state of its own.
#pragma once

#include <array>
#include <string>

#include "battle/BattleFlowHud.h"
#include "combat/units/BattleHudView.h"
#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class EnemyAction;
class MainBattleController;

// The shares and texts the HUD shows, apart from the scene so the tests can read them.
namespace battlehud {
// current / full for a bar, 0 to 1; a full of 0 (or any NaN) gives 0.
float GaugeRatio(float current, float full);
// "current / full", each as a plain number ("1500", "12.5").
std::string GaugeText(float current, float full);
// The wave clock: whole minutes and seconds of the whole seconds left ("1:15" for 75.9).
std::string RemainTimeText(float remainTime);
// "now / total" of the damage monitor, grouped ("1,234 / 56,789").
std::string MonitorText(float now, float total);
// The monitor bar's colour: green for no loss, through yellow to pure red at 0.7 of the total.
engine::Color MonitorColor(float now, float total);
// The message of wave bonus `num`, or null for a number without one.
const char* WaveBonusMessage(int num);
// The banner's title and description of set passive `record` (its "NAME", "DESC" and "LEVEL_n")
// at set level `level`; a level value of more than two parts logs the fault and gives no description.
struct PassiveTexts {
    std::string title;
    std::string description;
};
PassiveTexts PassiveSkillTexts(const std::string& name, const std::string& desc, const std::string& levelValue,
                               int level);
}  // namespace battlehud

class BattleUIController : public engine::Component, public BattleHudView, public BattleFlowHud {
public:
    engine::Ref<MainBattleController> mainBattleController;  // found on "MainBattleScript" at start
    engine::Ref<engine::GameObject> btnPause;
    engine::Ref<engine::GameObject> chargingGaugeUI;
    std::array<engine::Ref<engine::GameObject>, 4> chargingEffectGroup;
    engine::Ref<engine::GameObject> gaugeHpObject, gaugeHPWhiteObject;
    engine::Ref<engine::Text> gaugeHpText;
    engine::Ref<engine::GameObject> gaugeHpObjectEnemy, gaugeHPWhiteObjectEnemy;
    engine::Ref<engine::Text> gaugeHpTextEnemy, nameTextEnemy;
    engine::Ref<engine::GameObject> bossHPGauge;
    engine::Ref<engine::GameObject> dmgPeopleGauge, dmgMoneyGauge;
    engine::Ref<engine::Text> dmgPeopleText, dmgMoneyText;
    engine::Ref<engine::Text> textRemainTime, textWaveCount;
    engine::Ref<engine::Text> waveBonusText;
    engine::Ref<engine::CanvasGroup> passiveSkillCanvasGroup;
    engine::Ref<engine::Text> textSkillType, textSkillDesc;
    engine::Ref<engine::Image> redSpr, whiteSpr;
    engine::Ref<engine::Camera> mainCamera;

    void Start() override;

    // The pause button shows outside the tutorial only.
    void ShowPauseBtn();
    // Both hero bars at once.
    void SetUserGauge(float current, float full) override;
    void ChangeUserGauge(float current, float full) override;
    void SetEnemyGaugeBoss(EnemyAction* boss);
    // Only a boss shows on the HUD's boss bar; other enemies move their own floating bars.
    void ChangeEnemyGauge(const std::string& name, float current, float full, engine::Component* enemy) override;
    // The white bar follows the red one after `duration`, over `duration`.
    engine::Routine ScalingWhiteGauge(engine::Ref<engine::GameObject> bar, float ratio, float duration);
    // Cell min(index, 3) of the SP cells goes dark; the full-charge glow goes out.
    void ChargingGaugeEffectRemove(int index) override;
    void ChargingGaugeEffectRemoveAll() override;
    // The SP bar's x-scale to `toScale` over `time`, linear.
    void RescaleChargingGauge(float toScale, float time) override;
    void SetMonitorInit();
    void SetMonitorDamage() override;
    void ChangeGauge(engine::GameObject* bar, engine::Text* label, float now, float total);
    void SetWaveBoxRemainTime(float remainTime) override;
    void SetWaveBoxWaveCount() override;
    void ShowWaveBonusText(int num);
    engine::Routine ShowPassiveSkill();
    void SetPassiveSkillText(const std::string& skillKey);
    void ShowRedEffect() override;
    void FinishBossEffect() override;

private:
    // The flow on "MainBattleScript", found on first need (the map's start-up may ask before the HUD starts).
    MainBattleController* Flow();
    void ChangeGaugePair(engine::GameObject* red, engine::GameObject* white, float ratio);
    engine::Routine WaveBonusTextRoutine();
    engine::Routine ShowRedEffectRoutine();
    engine::Routine FinishBossEffectRoutine();
};
