// HP recovery on the city map: the start by the saved HP ratio, the step a little more than once a
// second, the minute heals, the full recovery's countdown and the time away.
#include "combat/units/HPRecover.h"

#include <algorithm>
#include <cmath>

#include "core/clock/TimeController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/NewsQueue.h"
#include "core/state/ResearchLevel.h"
#include "core/tables/ResearchLevels.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "items/HeroStats.h"

namespace {

constexpr float kStepSeconds = 1.0f;        // a step runs once this much frame time has gone past
constexpr float kMinuteSeconds = 60.0f;     // steps collected toward one heal
constexpr float kTimeAwayDelay = 0.1f;      // the time away joins the minute heals this long after the start
constexpr const char* kLineBreakMark = "{0}";

engine::Json PlayerRecord() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->dataJSON["ID"] : engine::Json();
}

engine::Json RecoverTimeField() { return PlayerRecord()["CHARACTER"]["MainCharacter"]["RECOVER_TIME"]; }

float SavedHpRatio() { return PlayerRecord()["HPRATIO"].AsFloat(); }

}  // namespace

void HPRecover::Awake() { ClaimInstance(this, false); }
void HPRecover::OnDestroy() { ReleaseInstance(this); }

HeroRecoveryView* HPRecover::View() const { return dynamic_cast<HeroRecoveryView*>(lmuivc.Get()); }

void HPRecover::Start() {
    CalcReconnectTime();
    if (SavedHpRatio() == 0.0f) {
        isFullRecover = true;
        EnterFullRecover();
    } else {
        isFullRecover = false;
        StartRoutine(CreditTimeAway());
    }
    SetRecoveryText();
}

engine::Routine HPRecover::CreditTimeAway() {
    co_await engine::Wait(kTimeAwayDelay);
    minuteTime += static_cast<float>(pastSecond);
}

void HPRecover::Update() {
    elaspedTime += engine::Time::deltaTime;
    if (elaspedTime <= kStepSeconds) return;
    elaspedTime = 0.0f;
    Step();
}

void HPRecover::OnApplicationPause(bool paused) {
    if (paused) return;
    CalcReconnectTime();
    if (!isFullRecover) minuteTime += static_cast<float>(pastSecond);
}

void HPRecover::CalcReconnectTime() {
    const int64_t now = engine::Clock::Current().EpochSeconds();
    const int64_t exitTime = PlayerRecord()["EXIT_TIME"].AsLong();
    // An exit time ahead of the clock (the clock was set back) is no time away at all.
    pastSecond = exitTime == 0 ? 0 : std::max<int64_t>(0, now - exitTime);
}

namespace {

// The game clock's first frame is still to come and will take the time away off the recovery itself
// (it does while a research runs), so the recovery must not take it off a second time.
bool ClockCreditsTimeAway() {
    const TimeController* clock = TimeController::Instance();
    if (!clock || clock->FirstFrameDone()) return false;
    const engine::Json research = PlayerRecord()["RESEARCH"];
    return !research["NOW_RESEARCH"].IsNull() && !research["NOW_RESEARCH"].AsString().empty();
}

}  // namespace

void HPRecover::EnterFullRecover() {
    if (HeroRecoveryView* view = View()) view->EnterFullRecover(true);
    isFullRecover = true;
    engine::Json recoverTime = RecoverTimeField();
    if (!recoverTime.Exists()) {
        if (!GameManager::Instance()) return;
        engine::Log::Warning("회복 남은 시간이 기록에 없어 처음부터 회복합니다");
        recoverTime = kFullRecoverSeconds;
    }
    if (ClockCreditsTimeAway()) return;
    recoverTime = static_cast<int>(std::max<int64_t>(0, recoverTime.AsLong() - pastSecond));
}

int HPRecover::ResearchLevel() {
    GameManager* gm = GameManager::Instance();
    return gm ? ResearchLevelAt(gm->dataJSON["ID"]["RESEARCH"], kHpRecoveryResearchPosition) : 0;
}

int HPRecover::RecoverPercent(int researchLevel) {
    const int last = static_cast<int>(recoverValue.size()) - 1;
    return recoverValue[static_cast<size_t>(std::clamp(researchLevel, 0, last))];
}

int HPRecover::MinusRecoverTime() {
    // Held to the levels the research has, so a corrupt level cannot end a recovery at once.
    const int last = static_cast<int>(recoverValue.size()) - 1;
    return std::clamp(ResearchLevel(), 0, last) * kRecoverSecondsPerResearchLevel;
}

void HPRecover::Step() {
    minuteTime += 1.0f;
    HeroRecoveryView* view = View();
    if (isFullRecover) {
        engine::Json recoverTime = RecoverTimeField();
        const int before = recoverTime.AsInt();
        recoverTime = before - 1;
        const int left = before - MinusRecoverTime() - 1;
        if (view) view->ChangeRemainRecoverTime(std::max(left, 0));
        if (left <= 0) {
            recoverTime = kFullRecoverSeconds;
            RecoverHP10Percent(true);
            if (view) view->EnterFullRecover(false);
            isFullRecover = false;
        }
        return;
    }
    ShowNowRecovery();
    if (minuteTime >= kMinuteSeconds) {
        const int heals = static_cast<int>(std::floor(minuteTime / kMinuteSeconds));
        minuteTime -= static_cast<float>(heals) * kMinuteSeconds;
        for (int i = 0; i < heals; ++i) RecoverHP10Percent(false);
    }
}

void HPRecover::RecoverHP10Percent(bool fullRecovery) {
    GameManager* gm = GameManager::Instance();
    HeroStats* hero = HeroStats::Instance();
    if (!gm || !hero) return;
    const float max = hero->finalStat.Get("health");
    const float ratio = std::clamp(SavedHpRatio(), 0.0f, 1.0f);
    const float current = static_cast<float>(RoundHalfEven(max * ratio));
    // The smallest whole number not below the share: 4.75 heals 5. Worked in whole percents, so a
    // share that is a whole number is not pushed one up by a rounding error.
    const double share = static_cast<double>(max) * RecoverPercent(ResearchLevel()) / 100.0;
    float addition = static_cast<float>(std::ceil(share - 1e-6));
    if (fullRecovery) {
        addition = max;
        if (NewsQueue* news = NewsQueue::Instance()) news->messageList.emplace_back(kFullRecoverNews);
    }
    const float healthNow = std::clamp(current + addition, 0.0f, std::max(max, 0.0f));
    hero->finalStat.Set("healthNow", healthNow);
    gm->dataJSON["ID"]["HPRATIO"] = max > 0.0f ? healthNow / max : 0.0f;
    if (HeroRecoveryView* view = View()) view->UpdateHP();
}

void HPRecover::ShowNowRecovery() {
    const bool recovering = SavedHpRatio() != 1.0f;
    if (engine::GameObject* marker = nowRecoveryObj.Get()) marker->SetActive(recovering);
    if (HeroRecoveryView* view = View()) view->CheckShowHeroChallenge(recovering);
}

void HPRecover::RecoverByItem() {
    if (HeroRecoveryView* view = View()) view->EnterFullRecover(false);
    // The injury is over: the next one counts down from the start again.
    if (isFullRecover && GameManager::Instance()) RecoverTimeField() = kFullRecoverSeconds;
    isFullRecover = false;
}

std::string HPRecover::RecoveryText(int percent) {
    std::string text = "현재 부상을 입어 회복 중입니다.{0}1분 당 HP의 <color=#ffD200ff>" + std::to_string(percent) +
                       " %</color>씩 회복합니다.{0}임무를 진행할 경우 현재 HP로 임무를{0}진행하게 됩니다.";
    for (size_t at = text.find(kLineBreakMark); at != std::string::npos; at = text.find(kLineBreakMark, at))
        text.replace(at, 3, "\n");
    return text;
}

void HPRecover::SetRecoveryText() {
    if (engine::Text* text = recoveryText.Get()) text->SetText(RecoveryText(RecoverPercent(ResearchLevel())));
}

// --- The marker's objects ---

namespace {

const engine::Color kHintBack{0.08f, 0.10f, 0.16f, 0.82f};
const engine::Color kHintText{0.92f, 0.94f, 0.98f, 1.0f};

}  // namespace

HPRecover* HPRecover::Build(engine::GameObject* canvas) {
    if (!canvas) return nullptr;
    auto* recover = canvas->AddComponent<HPRecover>();
    for (const auto& component : canvas->Components())
        if (dynamic_cast<HeroRecoveryView*>(component.get())) recover->lmuivc = component.get();
    // In the HUD's left column, under the next level's box and the villain gauge: the hint of the
    // recovery, shown while the HP is not full.
    engine::Image* marker = shellui::Panel(canvas, "nowRecoveryObj", kHintBack, {0.0f, 1.0f}, {300.0f, 104.0f},
                                           {160.0f, -462.0f});
    marker->raycastTarget = false;
    engine::Text* hint = shellui::Label(marker->gameObject, "recoveryText", "", 15.0f, kHintText, {0.5f, 0.5f},
                                        {284.0f, 96.0f});
    hint->alignment = engine::Text::Anchor::MiddleLeft;
    marker->gameObject->SetActive(false);
    recover->nowRecoveryObj = marker->gameObject;
    recover->recoveryText = hint;
    return recover;
}
