// The battle HUD: bars, monitor, wave box, banner and flashes, as the units and the flow ask.
#include "battle/BattleUIController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/MainBattleController.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/state/MainBattleManager.h"
#include "core/services/SoundController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "items/HeroStats.h"
#include "items/ItemCatalogue.h"

namespace {

// Seconds of the bars' moves: the red bar at once, the white one after it.
constexpr float kRedGaugeSeconds = 0.25f;
// Serves twice in ChangeGaugePair's routine: as the wait before the white bar moves and as the
// length of its move. The white bar therefore settles 1.0 s after a hit, while the red one is done
// after 0.25 s.
constexpr float kWhiteGaugeSeconds = 0.5f;
// The damage monitor's move and the loss at which it shows pure red (1 / 0.7), and green's hue.
constexpr float kMonitorSeconds = 1.0f;
// MonitorColor multiplies the lost share by this, so a loss of 0.7 gives 1.0 and uses up the whole
// way from green to red.
constexpr float kMonitorRedShareFactor = 1.4285715f;
constexpr float kMonitorGreenHue = 0.2777778f;
// The colour a set-passive banner writes its name and level in.
constexpr const char* kPassiveColorTag = "<color=#ffD200ff>";
// The slow motion and the zoom of a won story battle's end.
constexpr float kFinishTimeScale = 0.01f;
constexpr float kFinishFieldOfView = 13.0f;

engine::Ref<engine::Object> RefOf(engine::Component* component) { return engine::Ref<engine::Object>(component); }

// The colour tween runs on glm::vec4, so colours are converted on the way in and out. Both helpers
// must keep the same r, g, b, a order.
glm::vec4 ToVec(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
engine::Color ToColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

// Replaces "{0}" and "{1}" in `format` by the parts given; a placeholder without a part stays as written.
std::string FillPlaceholders(const std::string& format, const std::vector<std::string>& parts) {
    std::string out = format;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so a part that contains its own mark is not
        // expanded again and cannot make the loop endless.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + parts[i].size()))
            out.replace(at, mark.size(), parts[i]);
    }
    return out;
}

// Gives one part more than there are separators, keeping empty ones: "10_5" gives "10" and "5",
// "10_" gives "10" and an empty part, and text without a separator comes back whole.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// A whole number with a comma every three digits.
std::string Grouped(long long value) {
    // The sign is taken off first so that it is not counted as a digit, and put back at the end.
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Works from the right, so a comma already inserted does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567. Stopping above 0 keeps 123 from getting a
    // leading comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

namespace battlehud {

// Share of a bar to fill, from 0 to 1: 150 of 200 gives 0.75, and 250 of 200 is held at 1.
float GaugeRatio(float current, float full) {
    // Written as a negated comparison so that a NaN `full` is caught together with zero and
    // negative ones. A NaN `current` has to be sorted out here because std::clamp would pass it on
    // into the bar's scale.
    if (!(full > 0.0f) || std::isnan(current)) return 0.0f;
    return std::clamp(current / full, 0.0f, 1.0f);
}

// Up to seven significant digits without trailing zeros, such as "99.5 / 100". The values are not
// clamped as in GaugeRatio, so the text can show more than a full bar.
std::string GaugeText(float current, float full) { return fmt::format("{:.7g} / {:.7g}", current, full); }

std::string RemainTimeText(float remainTime) {
    // The fraction is dropped, never rounded; a time already past shows 0:00.
    const long long seconds = remainTime > 0.0f ? static_cast<long long>(remainTime) : 0;
    // 125.9 s is cut to 125 and reads "2:05". Minutes are not folded into hours: 3600 s reads
    // "60:00".
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

// Both numbers are rounded first and then grouped, so 1234.5 of 20000 reads "1,235 / 20,000".
std::string MonitorText(float now, float total) {
    // "#,##0": whole numbers, halves away from zero.
    return Grouped(std::llround(now)) + " / " + Grouped(std::llround(total));
}

// The hue slides from green at no loss to red at a share of 0.7 and stays red beyond it. A share
// of 0.35 gives 1 - 0.5 = 0.5, half of the green hue. A total of zero counts as no loss and avoids
// the division.
engine::Color MonitorColor(float now, float total) {
    const float share = total > 0.0f ? now / total : 0.0f;
    const float hue = std::clamp(1.0f - share * kMonitorRedShareFactor, 0.0f, 1.0f) * kMonitorGreenHue;
    return engine::ColorFromHSV(hue, 1.0f, 1.0f);
}

// Valid numbers run from 0 to 8, in the order of the table. Others give nullptr, which the caller
// has to check before using the text.
const char* WaveBonusMessage(int num) {
    static const char* const messages[] = {"체력 회복",      "공격력 증가",    "방어력 증가",
                                           "도시 피해 감소", "이동 속도 증가", "공격 속도 증가",
                                           "SP 게이지 충전", "크리티컬 확률 증가", "크리티컬 데미지 증가"};
    if (num < 0 || num >= static_cast<int>(std::size(messages))) return nullptr;
    return messages[num];
}

// Builds the banner's two texts without touching the UI. `levelValue` holds the numbers for
// `desc`, separated by '_': "10_5" puts 10 in place of {0} and 5 in place of {1}.
PassiveTexts PassiveSkillTexts(const std::string& name, const std::string& desc, const std::string& levelValue,
                               int level) {
    PassiveTexts texts;
    texts.title = std::string(kPassiveColorTag) + name + "</color>" + " " + kPassiveColorTag + "Lv. " +
                  std::to_string(level) + "</color>" + " 세트 효과 발동";
    const std::vector<std::string> parts = SplitAt(levelValue, '_');
    // More than two values are treated as a data error: it is logged with the number of parts, and
    // the title is returned with the description left unset.
    if (parts.size() > 2) {
        engine::Log::Errorf("{} 에 해당하는 길이의 스킬값 설정 오류!", parts.size());
        return texts;
    }
    texts.description = FillPlaceholders(desc, parts);
    return texts;
}

}  // namespace battlehud

void BattleUIController::Start() {
    ShowPauseBtn();
    if (MainManager* main = MainManager::Instance())
        if (engine::GameObject* uiCamera = engine::World::Get().Find("UICamera")) main->letterCanvasCamera = uiCamera;
    // Called only to look the flow up and keep it; the result is not needed here.
    Flow();
    // A camera that is already set is kept. FinishBossEffectRoutine zooms this one.
    if (!mainCamera) mainCamera = engine::Camera::main();
}

// The button is hidden during the tutorial only; without a MainManager it is shown.
void BattleUIController::ShowPauseBtn() {
    const MainManager* main = MainManager::Instance();
    if (engine::GameObject* button = btnPause.Get()) button->SetActive(!(main && main->isTutorial));
}

// Puts both bars in place at once, without a tween. ChangeUserGauge is the animated counterpart.
void BattleUIController::SetUserGauge(float current, float full) {
    const float ratio = battlehud::GaugeRatio(current, full);
    for (engine::GameObject* bar : {gaugeHpObject.Get(), gaugeHPWhiteObject.Get()})
        if (bar) bar->transform.localScale = {ratio, 1.0f, 1.0f};
    if (engine::Text* text = gaugeHpText.Get()) text->SetText(battlehud::GaugeText(current, full));
}

// Shared by the hero's, the boss's and the other enemies' bars. The red bar shows the new value at
// once and the white one trails behind, so the gap between them shows what the hit took.
void BattleUIController::ChangeGaugePair(engine::GameObject* red, engine::GameObject* white, float ratio) {
    engine::DOScaleX(red, ratio, kRedGaugeSeconds);
    StartRoutine(ScalingWhiteGauge(engine::Ref<engine::GameObject>(white), ratio, kWhiteGaugeSeconds));
}

void BattleUIController::ChangeUserGauge(float current, float full) {
    ChangeGaugePair(gaugeHpObject.Get(), gaugeHPWhiteObject.Get(), battlehud::GaugeRatio(current, full));
    if (engine::Text* text = gaugeHpText.Get()) text->SetText(battlehud::GaugeText(current, full));
}

// Opens the HUD's boss gauge and fills it without animation from the boss's current data. Later
// changes come through ChangeEnemyGauge.
void BattleUIController::SetEnemyGaugeBoss(EnemyAction* boss) {
    if (!boss) return;
    if (engine::GameObject* group = bossHPGauge.Get()) group->SetActive(true);
    const UnitData& unit = boss->unitData;
    if (engine::Text* name = nameTextEnemy.Get()) name->SetText(unit.viewName);
    const float ratio = battlehud::GaugeRatio(unit.health, unit.health100);
    for (engine::GameObject* bar : {gaugeHpObjectEnemy.Get(), gaugeHPWhiteObjectEnemy.Get()})
        if (bar) bar->transform.localScale = {ratio, 1.0f, 1.0f};
    if (engine::Text* text = gaugeHpTextEnemy.Get()) text->SetText(battlehud::GaugeText(unit.health, unit.health100));
}

void BattleUIController::ChangeEnemyGauge(const std::string& /*name*/, float current, float full,
                                          engine::Component* enemy) {
    // The caller passes a plain component; null or anything that is not an EnemyAction is ignored.
    auto* unit = dynamic_cast<EnemyAction*>(enemy);
    if (!unit) return;
    const float ratio = battlehud::GaugeRatio(current, full);
    // Units of type "boss" use the HUD's gauge with its text. The others carry a red and a white
    // bar of their own and have no text to update.
    if (unit->unitData.type != "boss") {
        ChangeGaugePair(unit->hPGaugeRed.Get(), unit->hPGaugeWhite.Get(), ratio);
        return;
    }
    if (engine::Text* text = gaugeHpTextEnemy.Get()) text->SetText(battlehud::GaugeText(current, full));
    ChangeGaugePair(gaugeHpObjectEnemy.Get(), gaugeHPWhiteObjectEnemy.Get(), ratio);
}

// The bar is held as a reference and tested again after the wait, because an enemy's bar can be
// gone by the time the white bar should move.
engine::Routine BattleUIController::ScalingWhiteGauge(engine::Ref<engine::GameObject> bar, float ratio,
                                                      float duration) {
    co_await engine::Wait(duration);
    if (bar) engine::DOScaleX(bar.Get(), ratio, duration);
    co_await engine::Wait(duration);
}

// Flashes one cell out: its child 0 is set to white, then it and the cell's own image fade away
// within half a second.
void BattleUIController::ChargingGaugeEffectRemove(int index) {
    // Levels above the last cell darken the last one; a level below the first, the first.
    const size_t cell = static_cast<size_t>(std::clamp(index, 0, 3));
    engine::GameObject* effect = chargingEffectGroup[cell].Get();
    if (!effect) return;
    auto* own = effect->GetComponent<engine::Image>();
    engine::GameObject* innerObject = effect->Child(0);
    auto* inner = innerObject ? innerObject->GetComponent<engine::Image>() : nullptr;
    if (inner) inner->color = engine::Colors::white;
    engine::DOFade(inner, 0.0f, 0.5f);
    engine::DOFade(own, 0.0f, 0.5f);
    // The glow is child 1 of the last cell and is switched off whichever cell was asked for.
    if (engine::GameObject* last = chargingEffectGroup[3].Get())
        if (engine::GameObject* glow = last->Child(1)) glow->SetActive(false);
}

void BattleUIController::ChargingGaugeEffectRemoveAll() {
    for (int i = 0; i < 4; ++i) ChargingGaugeEffectRemove(i);
}

void BattleUIController::RescaleChargingGauge(float toScale, float time) {
    engine::DOScaleX(chargingGaugeUI.Get(), toScale, time).SetEase(engine::Ease::Linear);
}

// Empties the bars and texts first, then lets SetMonitorDamage move them to the real values. If
// the battle or its flow is missing, the monitor stays at "0 / 0".
void BattleUIController::SetMonitorInit() {
    for (engine::GameObject* bar : {dmgPeopleGauge.Get(), dmgMoneyGauge.Get()})
        if (bar) bar->transform.localScale = {0.0f, 1.0f, 1.0f};
    for (engine::Text* text : {dmgPeopleText.Get(), dmgMoneyText.Get()})
        if (text) text->SetText("0 / 0");
    SetMonitorDamage();
}

// Finds the battle's flow by object name on first use and keeps it, so the methods here work even
// before Start has run. Callers must expect null when the scene has no such object or component.
MainBattleController* BattleUIController::Flow() {
    if (!mainBattleController)
        if (engine::GameObject* script = engine::World::Get().Find("MainBattleScript"))
            mainBattleController = script->GetComponent<MainBattleController>();
    return mainBattleController.Get();
}

// The losses so far come from the battle manager, the totals they are measured against from the
// flow. Without either, the monitor keeps what it shows.
void BattleUIController::SetMonitorDamage() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    const MainBattleController* flow = Flow();
    if (!battle || !flow) return;
    ChangeGauge(dmgPeopleGauge.Get(), dmgPeopleText.Get(), static_cast<float>(battle->damagedPeople),
                static_cast<float>(flow->totalPeople));
    ChangeGauge(dmgMoneyGauge.Get(), dmgMoneyText.Get(), static_cast<float>(battle->damagedMoney),
                static_cast<float>(flow->totalMoney));
}

// Moves one monitor row. The text changes at once and does so even without a bar; the bar's length
// and colour follow over a second.
void BattleUIController::ChangeGauge(engine::GameObject* bar, engine::Text* label, float now, float total) {
    if (label) label->SetText(battlehud::MonitorText(now, total));
    if (!bar) return;
    // Nothing at stake shows an empty, green bar.
    engine::DOScaleX(bar, battlehud::GaugeRatio(now, total), kMonitorSeconds).SetEase(engine::Ease::OutQuint);
    if (auto* image = bar->GetComponent<engine::Image>()) {
        // The tween outlives this call, so its functions hold a reference and check it instead of
        // keeping the raw pointer.
        engine::Ref<engine::Image> ref(image);
        engine::Color target = battlehud::MonitorColor(now, total);
        // Only the hue is to change; the bar keeps the transparency it has now.
        target.a = image->color.a;
        engine::DOColor(
            RefOf(image), [ref] { return ref ? ToVec(ref->color) : glm::vec4(0.0f); },
            [ref](const glm::vec4& c) {
                if (ref) ref->color = ToColor(c);
            },
            ToVec(target), kMonitorSeconds);
    }
}

void BattleUIController::SetWaveBoxRemainTime(float remainTime) {
    if (engine::Text* text = textRemainTime.Get()) text->SetText(battlehud::RemainTimeText(remainTime));
}

// Reads the counts from the flow, so the flow has to update them before calling this. With 3 of 3
// waves the clock is hidden, and nothing here shows it again.
void BattleUIController::SetWaveBoxWaveCount() {
    const MainBattleController* flow = Flow();
    if (!flow) return;
    if (engine::Text* text = textWaveCount.Get())
        text->SetText(fmt::format("{} / {}", flow->currentWaveCount, flow->totalWaveCount));
    // The last wave has no time limit on screen.
    if (flow->currentWaveCount >= flow->totalWaveCount)
        if (engine::Text* clock = textRemainTime.Get()) clock->gameObject->SetActive(false);
}

void BattleUIController::ShowWaveBonusText(int num) {
    if (const char* message = battlehud::WaveBonusMessage(num))
        if (engine::Text* text = waveBonusText.Get()) text->SetText(message);
    StartRoutine(WaveBonusTextRoutine());
}

// About five seconds in all: one to fade in, three to read, one to fade out.
engine::Routine BattleUIController::WaveBonusTextRoutine() {
    co_await engine::DOFade(waveBonusText.Get(), 1.0f, 1.0f);
    co_await engine::Wait(3.0f);
    co_await engine::DOFade(waveBonusText.Get(), 0.0f, 1.0f);
}

// Shows the set effect's banner for about eight seconds: one to fade in, six to stand, one to fade
// out. Without hero stats or an active set it ends at once. The routine is handed to the caller
// instead of being started here.
engine::Routine BattleUIController::ShowPassiveSkill() {
    const HeroStats* stats = HeroStats::Instance();
    if (!stats || stats->setSkill.empty()) co_return;
    SetPassiveSkillText(stats->setSkill);
    engine::Ref<engine::CanvasGroup> group = passiveSkillCanvasGroup;
    // Builds a one-second tween of the group's alpha from its present value. The group is captured
    // by copy and checked at each access, since it may vanish while the banner stands.
    auto fade = [group](float alpha) {
        return engine::TweenFloat(
            engine::Ref<engine::Object>(group.Get()), [group] { return group ? group->alpha : 0.0f; },
            [group](const float& a) {
                if (group) group->alpha = a;
            },
            alpha, 1.0f);
    };
    co_await fade(1.0f);
    co_await engine::Wait(6.0f);
    co_await fade(0.0f);
}

// Looks the skill up under "PASSIVE" in the catalogue. The hero's lowest set rating picks the
// values: a rating of 3 reads "LEVEL_3".
void BattleUIController::SetPassiveSkillText(const std::string& skillKey) {
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    const HeroStats* stats = HeroStats::Instance();
    const int level = stats ? stats->minSetRating : 0;
    engine::Json record = catalogue ? catalogue->skillJSON["PASSIVE"][skillKey] : engine::Json();
    if (record["NAME"].AsString().empty())
        engine::Log::Errorf("{} 에 해당하는 세트 효과가 없음", skillKey);
    const battlehud::PassiveTexts texts = battlehud::PassiveSkillTexts(
        record["NAME"].AsString(), record["DESC"].AsString(), record["LEVEL_" + std::to_string(level)].AsString(), level);
    if (engine::Text* type = textSkillType.Get()) type->SetText(texts.title);
    if (engine::Text* desc = textSkillDesc.Get()) desc->SetText(texts.description);
}

void BattleUIController::ShowRedEffect() { StartRoutine(ShowRedEffectRoutine()); }

// A red flash that starts at an alpha of 0.7 and fades over two seconds. The wait matches the
// fade, so the object is switched off just when it has become invisible.
engine::Routine BattleUIController::ShowRedEffectRoutine() {
    engine::Image* red = redSpr.Get();
    if (!red) co_return;
    red->gameObject->SetActive(true);
    red->SetAlpha(0.7f);
    engine::DOFade(red, 0.0f, 2.0f);
    co_await engine::Wait(2.0f);
    // Read again from the member, because the image taken before the wait may no longer exist.
    if (engine::Image* still = redSpr.Get()) still->gameObject->SetActive(false);
}

void BattleUIController::FinishBossEffect() { StartRoutine(FinishBossEffectRoutine()); }

// The end of a won battle in order: slow motion with a white flash and a zoom, back to normal
// speed, three seconds to let it sink in, then the dialogue scene.
engine::Routine BattleUIController::FinishBossEffectRoutine() {
    engine::Time::timeScale = kFinishTimeScale;
    if (SoundController* sound = SoundController::Instance()) {
        sound->StopBGM();
        // The echo must be on before the last sound effect is played again, so that the repeat is
        // heard with it.
        sound->SetEcho(true);
        if (!sound->lastSFXName.empty()) sound->PlaySFX(sound->lastSFXName);
    }
    if (engine::Image* white = whiteSpr.Get()) {
        white->gameObject->SetActive(true);
        engine::DOFade(white, 1.0f, 0.05f).SetEase(engine::Ease::Linear);
    }
    if (engine::Camera* camera = mainCamera.Get()) {
        engine::Ref<engine::Camera> ref(camera);
        // Narrows the field of view to 13, which brings the picture closer. The camera is reached
        // through a checked reference because the tween runs on after this block.
        engine::TweenFloat(
            RefOf(camera), [ref] { return ref ? ref->fieldOfView : 0.0f; },
            [ref](const float& fov) {
                if (ref) ref->fieldOfView = fov;
            },
            kFinishFieldOfView, 0.06f)
            .SetEase(engine::Ease::OutQuint);
    }
    co_await engine::Wait(0.05f);
    // The time scale is global, so without this line the slow motion would carry on into
    // everything that follows.
    engine::Time::timeScale = 1.0f;
    co_await engine::Wait(3.0f);
    // Ends the echo switched on above before the scene is left. The controller is fetched anew, as
    // it may have changed during the waits.
    if (SoundController* sound = SoundController::Instance()) sound->SetEcho(false);
    if (LoadingPageScript* loading = LoadingPageScript::Instance())
        loading->StartLoading("DialogueScene", "BLACK", "NOW MOVING");
    else engine::World::Get().LoadScene("DialogueScene");
}
