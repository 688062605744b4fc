// The game clock: one real hour is one game day. Day and night light, the HUD clock, the hourly
// city step, the one-second step (research, invasion block) and the time spent away.
#include "core/clock/TimeController.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventManager.h"
#include "core/save/SaveDataController.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/GameModes.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

// Derives the day position from the wall clock every frame and turns it into sun, lamp flags and
// shown hour. Update credits the absence measured in Awake once, at the first frame, then runs the
// lighting chain, copies the result to the rig light and takes the one-second step. The computed
// sun values are kept in fields, so the chain also works while light objects are absent.
// pastSecond carries time away from Awake or OnApplicationPause into CalcPastTime, so it must be
// set before that call.
std::function<void()> TimeController::hourlyBuildingStep;

namespace {
constexpr int kInvasionBlockSteps = 61;  // one-second steps until new invasions may come again

bool InBattle() { return GameModes::nowBattle; }
bool InTutorial() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }
}  // namespace

// Keeps only the place within the current hour, so the date and hour have no effect. Half past
// gives 1800 s, 1800 / 150 = 12 game hours, halved to t = 6. The remainder of a negative number is
// negative in C++, hence the shift into 0..3599999.
float TimeController::DayPosition(int64_t localEpochMillis) {
    int64_t inHour = localEpochMillis % 3600000;
    if (inHour < 0) inHour += 3600000;
    float seconds = static_cast<float>(inHour) / 1000.0f;
    return seconds * (1.0f / kGameHourSeconds) * 0.5f;
}

// Position 0 is 06:00 and each unit is two game hours: t = 3.5 gives 13, shown as 1 PM, and t = 9
// wraps to midnight, shown as 0.
void TimeController::ShownClock(float t, int& hour, int& minute, bool& am) {
    float a = 2.0f * t + 6.0f;
    if (a >= 24.0f) a -= 24.0f;
    int h = static_cast<int>(a);
    int m = RoundHalfEven((a - static_cast<float>(h)) * 60.0f);
    // Rounding can reach 60 and must carry: t = 8.999 gives 23.998, whose 59.88 minutes round to
    // 60, so the clock shows 0:00 rather than 23:60.
    if (m == 60) {
        m = 0;
        h += 1;
        if (h == 24) h = 0;
    }
    hour = h < 13 ? h : h - 12;
    minute = m;
    am = !(3.0f <= t && t < 9.0f);
}

void TimeController::Awake() {
    if (!ClaimInstance(this)) return;
    TimeCheck();
    elapsedTimeToNoon = static_cast<float>(noonTime - startSunTime);
    // Only measured here; the first Update applies it through CalcPastTime.
    pastSecond = CalcAbsenceTime();
}

void TimeController::OnDestroy() { ReleaseInstance(this); }

int64_t TimeController::CalcAbsenceTime() const {
    int64_t now = engine::Clock::Current().EpochSeconds();
    int64_t exitTime = 0;
    if (GameManager::Instance()) exitTime = GameManager::Instance()->dataJSON["ID"]["EXIT_TIME"].AsLong();
    engine::Log::Infof("현재 시간 : {}", now);
    engine::Log::Infof("종료 시간 : {}", exitTime == 0 ? now : exitTime);
    if (exitTime == 0) return 0;
    // A clock set back counts as no time away.
    return std::max<int64_t>(0, now - exitTime);
}

void TimeController::TimeCheck() {
    if (timeDebug) return;
    time = DayPosition(engine::Clock::Current().EpochMillis());
}

void TimeController::Update() {
    // A window in the background may go on stepping; what runs then is live, not time away.
    if (bPaused) secondsRunWhilePaused += engine::Time::deltaTime;
    // Must come before OneSecondStep, so that nowResearch and the reduced times are in place when
    // the first step counts.
    if (!firstFrameDone) {
        firstFrameDone = true;
        CalcPastTime();
    }
    if (!ligthDebug) {
        TimeCheck();
        TotalLightControl();
        // Clearing the flag makes the fixed debug light be applied afresh the next time ligthDebug
        // is switched on; while it stays on, SetLightDebug runs once. TotalLightControl is skipped
        // meanwhile, so the frame update runs no hourly step either.
        nowCheck = false;
    } else if (!nowCheck) {
        SetLightDebug();
    }
    // Runs after either lighting path because it copies the sun values they have just computed.
    SetRigLight();
    OneSecondStep();
}

void TimeController::TotalLightControl() {
    CalcSunAngle();
    CalcSunLightColor();
    BuildingLightControl();
    SunLightControl();
    // Comes last, since it may fire the hourly step: "changeTime" listeners then find the night
    // and lamp flags already set for the new hour.
    ConvertTime();
}

void TimeController::CalcSunAngle() {
    // With the default span of 8, the pivot tilts from 40 degrees at t = 0 to 60 at t = 4 and back
    // to 40 at t = 8, while the sun turns from 90 through 0 to -90. The span is a divisor, so
    // startSunTime and noonTime must differ.
    sunPivotRotation = {40.0f + 20.0f * std::sin(3.1415f * time / elapsedTimeToNoon), 0.0f, 0.0f};
    sunRotation = {0.0f, 90.0f - time * 90.0f / (elapsedTimeToNoon / 2.0f), 0.0f};
    if (auto* pivot = lightParent.Get()) pivot->transform.localEulerAngles = sunPivotRotation;
    if (auto* sun = mainLight.Get()) sun->transform.localEulerAngles = sunRotation;
}

void TimeController::CalcSunLightColor() {
    const float t = time;
    float s = 0.0f;
    // s is the share of daylight: it rises from 0.5 to 1 until 08:00, falls to 0 between 18:00 and
    // 20:00, stays 0 until 04:00 and climbs back to 0.5 by 06:00. At t = 6.5 it is 0.5, giving
    // intensity 0.6, temperature -5, contrast 10 and bloom 1.5.
    if (t > 0.0f && t <= 1.0f) s = 0.5f * t + 0.5f;
    else if (t > 1.0f && t <= 6.0f) s = 1.0f;
    else if (t > 6.0f && t <= 7.0f) s = 7.0f - t;
    else if (t > 11.0f && t <= 12.0f) s = 0.5f * t - 5.5f;
    sunIntensity = 1.2f * s;
    const float u = 1.0f - s;
    colorTemperature = -10.0f * u;
    colorContrast = 20.0f * u;
    bloomIntensity = 3.0f * u;
    // Without a volume the grading and bloom are left alone; the rest of the lighting goes on.
    if (engine::PostProcessVolume* volume = postProcessing.Get()) {
        volume->colorGrading.temperature = colorTemperature;
        volume->colorGrading.contrast = colorContrast;
        volume->bloom.intensity = bloomIntensity;
    }
    if (t > 5.5f && t <= 10.0f) {
        // Green and blue fade from 17:00 on, blue faster, which reddens the sun: t = 6.5 gives
        // green 0.5 and blue 0.1. This branch leaves sunLightEnabled as it was.
        sunColor = {1.0f, 1.0f - 0.5f * (t - 5.5f), 1.0f - 0.9f * (t - 5.5f), 1.0f};
    } else if (t > 0.0f && t < 5.5f) {
        sunLightEnabled = true;
        float c = std::clamp(t, 0.0f, 1.0f);
        sunColor = {c, c, c, 1.0f};
    } else {
        sunColor = {1.0f, 1.0f, 1.0f, 1.0f};
        if (t > 10.0f) sunLightEnabled = false;
    }
    if (auto* sun = mainLight.Get())
        if (auto* light = sun->GetComponent<engine::Light>()) {
            light->intensity = sunIntensity;
            light->color = sunColor;
            light->SetEnabled(sunLightEnabled);
        }
}

void TimeController::BuildingLightControl() {
    const float t = time;
    isNight = t > 6.0f && t < 12.0f;
    // The two changeover windows, 18:00 to 20:00 and 06:00 to 08:00, the same spans in which the
    // daylight share ramps down or up around the night.
    isLightControl = (t > 6.0f && t < 7.0f) || (t > 0.0f && t < 1.0f);
    isLampOn = t <= 1.0f || (t > 6.0f && t <= 12.0f);
}

void TimeController::SunLightControl() {
    const float t = time;
    // The sun object is off from 22:00 (t = 8 with the default span) to 04:00 (t = 11).
    if (t > elapsedTimeToNoon && t <= 11.0f) sunActive = false;
    else if (t > 11.0f || (t > 0.0f && t <= elapsedTimeToNoon)) sunActive = true;
    if (auto* sun = mainLight.Get()) sun->SetActive(sunActive);
}

void TimeController::ConvertTime() {
    ShownClock(time, timeHour, timeMinute, isAM);
    // The start value 100 keeps the first shown hour from counting as a change. Hours are
    // compared, not counted: a jump over three game hours runs a single hourly step.
    if (oldHour != 100 && oldHour != timeHour) CheckHourChange();
    oldHour = timeHour;
}

void TimeController::SetLightDebug() {
    sunRotation = {50.0f, 30.0f, 0.0f};
    sunIntensity = 1.0f;
    sunColor = {1.0f, 1.0f, 1.0f, 1.0f};
    sunActive = true;
    if (auto* sun = mainLight.Get()) {
        sun->transform.localEulerAngles = sunRotation;
        sun->SetActive(true);
        if (auto* light = sun->GetComponent<engine::Light>()) {
            light->intensity = sunIntensity;
            light->color = sunColor;
        }
    }
    nowCheck = true;
}

void TimeController::SetRigLight() {
    if (auto* rig = rigLight.Get()) {
        rig->transform.localEulerAngles = sunRotation;
        rig->SetActive(sunActive);
        if (auto* light = rig->GetComponent<engine::Light>()) {
            // The characters' light gets 80 percent of the sun: full day's 1.2 becomes 0.96,
            // within the clamp.
            light->intensity = std::clamp(sunIntensity * 0.8f, 0.0f, 1.0f);
            light->color = sunColor;
        }
    }
}

float TimeController::TimeDelay() const { return InBattle() ? 1.5f : 1.0f; }

void TimeController::OneSecondStep() {
    elaspedTime += engine::Time::deltaTime;
    if (elaspedTime < TimeDelay()) return;
    // However long a frame was, it yields at most one step. In battle a step takes 1.5 s, so
    // research and the invasion block run down more slowly there.
    elaspedTime = 0.0f;  // the excess is dropped
    if (nowResearch) RedueceRemainResearchTime();
    if (blockInvasion) {
        if (++pastInvasionTime >= kInvasionBlockSteps) blockInvasion = false;
    } else {
        pastInvasionTime = 0;
    }
}

void TimeController::RedueceRemainResearchTime() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json research = gm->dataJSON["ID"]["RESEARCH"];
    int remain = research["REMAIN_TIME"].AsInt() - 1;
    research["REMAIN_TIME"] = remain;
    // Sent before the completion check, so listeners receive the last value too, which may be
    // below 0 after time away.
    EventManager::Instance().Broadcast("changeResearchTime", remain);
    if (remain <= 0) {
        // Cleared before the broadcast, so that a "researchComplete" listener that sets it again
        // is not overruled.
        nowResearch = false;
        NewsQueue::ConvertColoredText(research["NOW_RESEARCH_NAME"].AsString(), "{0} 연구가{1}완료되었습니다.", true);
        EventManager::Instance().Broadcast("researchComplete");
    }
}

void TimeController::CheckHourChange() {
    if (!GameManager::Instance()) return;
    // The city's hourly step: safety, population, paid incomes and satisfaction.
    if (CityEconomyHook::instance) CityEconomyHook::instance->HourStep();
    EventManager::Instance().Broadcast("changeTime");
    if (!InBattle() && !InTutorial() && hourlyBuildingStep) hourlyBuildingStep();
}

// Subtracts whatever pastSecond holds without clearing it, so a second call without a new value
// would credit the same time twice.
void TimeController::CalcPastTime(bool afterPause) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json record = gm->dataJSON["ID"];
    engine::Json research = record["RESEARCH"];
    const bool researchRuns = !research["NOW_RESEARCH"].IsNull() && !research["NOW_RESEARCH"].AsString().empty();
    if (researchRuns) {
        // It may drop to 0 or below; the next one-second step then completes the research.
        research["REMAIN_TIME"] = static_cast<int>(research["REMAIN_TIME"].AsLong() - pastSecond);
        nowResearch = true;
    }
    // At the first frame the hero's recovery counts the time away along with a running research;
    // after a pause it counts it whether or not a research runs.
    engine::Json recover = record["CHARACTER"]["MainCharacter"]["RECOVER_TIME"];
    if ((researchRuns || afterPause) && recover.Exists())
        recover = static_cast<int>(std::max<int64_t>(0, recover.AsLong() - pastSecond));
    CalcPastTimeBuilding();
}

// Each row is reduced by the full time away, not one after another: with 120 s away, rows of 50
// and 200 become 0 and 80. Finished rows stay in the queue at 0.
void TimeController::CalcPastTimeBuilding() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json rows = gm->buildQueue["BUILDQUEUE"];
    for (size_t i = 0; i < rows.Count(); ++i) {
        engine::Json row = rows[i];
        row["TIME"] = static_cast<int>(std::max<int64_t>(0, row["TIME"].AsLong() - pastSecond));
    }
}

void TimeController::OnApplicationPause(bool paused) {
    GameManager* gm = GameManager::Instance();
    int64_t now = engine::Clock::Current().EpochSeconds();
    if (paused) {
        pauseTime = now;
        bPaused = true;
        secondsRunWhilePaused = 0.0;
        // Written before the save is requested, so CalcAbsenceTime can measure from this moment if
        // the game never resumes.
        if (gm) gm->dataJSON["ID"]["EXIT_TIME"] = pauseTime;
        if (SaveDataController::Instance()) SaveDataController::Instance()->ServerSave(false);
        return;
    }
    if (!bPaused) return;
    backTime = now;
    bPaused = false;
    // Only the time that did not run live is credited, so a pause never counts twice.
    pastSecond = std::max<int64_t>(0, now - pauseTime - static_cast<int64_t>(secondsRunWhilePaused));
    if (!InTutorial()) CalcPastTime(true);
    TimeCheck();
    TotalLightControl();
}
