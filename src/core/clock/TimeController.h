// The game clock: one real hour is one game day. Day and night light, the HUD clock, the hourly
// city step, the one-second step (research, invasion block) and the time spent away.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

constexpr int kGameHourSeconds = 150;  // real seconds of one game hour (a real hour is a game day)

class TimeController : public engine::Component, public engine::Singleton<TimeController> {
public:
    // The city's step over its buildings at each new game hour (their peace and experience), run
    // after the hour's "changeTime" outside battles and the tutorial; the city map installs it.
    static std::function<void()> hourlyBuildingStep;

    // --- Scene data ---
    bool timeDebug = false;   // the day position is not taken from the wall clock
    bool ligthDebug = false;  // a fixed debug light replaces the day's lighting
    int startSunTime = 5;
    int noonTime = 13;
    engine::Ref<engine::GameObject> lightParent;  // pivot of the sun
    engine::Ref<engine::GameObject> mainLight;    // the sun
    engine::Ref<engine::GameObject> rigLight;     // light of the animated characters
    // The active scene's post-processing volume (may be absent): the city and battle cameras register theirs.
    engine::Ref<engine::PostProcessVolume> postProcessing;

    // --- Clock state ---
    float time = 0.0f;  // day position t: 0 <= t < 12, one unit is 300 real seconds
    float elapsedTimeToNoon = 8.0f;
    bool isNight = false;  // game 18:00 to 06:00
    bool isLightControl = false;
    bool isLampOn = false;  // game 18:00 to 08:00
    int timeHour = 0;       // shown clock: 0 to 12, then 1 to 11
    int timeMinute = 0;
    bool isAM = true;
    int oldHour = 100;  // 100 until the first shown hour
    bool isGetDailyIncome = false;
    float elaspedTime = 0.0f;  // seconds since the last one-second step
    int64_t pastSecond = 0;    // seconds spent away, last computed
    bool nowResearch = false;
    bool bPaused = false;
    int64_t pauseTime = 0;
    int64_t backTime = 0;
    double secondsRunWhilePaused = 0.0;  // game seconds the world went on stepping in the background
    bool blockInvasion = false;  // new invasions are blocked (lifted on the 61st one-second step)
    int pastInvasionTime = 0;
    bool nowCheck = false;

    // --- The sun as last computed (applied to the light objects when they exist) ---
    glm::vec3 sunPivotRotation{0.0f};
    glm::vec3 sunRotation{0.0f};
    float sunIntensity = 0.0f;
    glm::vec4 sunColor{1.0f};
    bool sunLightEnabled = true;
    bool sunActive = true;
    float colorTemperature = 0.0f;  // colour grading and bloom given to the scene's volume
    float colorContrast = 0.0f;
    float bloomIntensity = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Day position from the local wall clock.
    void TimeCheck();
    // Sun, light, flags and the shown clock (may run the hourly step).
    void TotalLightControl();
    void CalcSunAngle();
    void CalcSunLightColor();
    void BuildingLightControl();
    void SunLightControl();
    void ConvertTime();
    void SetRigLight();
    void SetLightDebug();
    // The hourly city step: the city economy's hourly step (safety decay, population growth, incomes,
    // satisfaction), then building peace.
    void CheckHourChange();
    void RedueceRemainResearchTime();
    // Length of the one-second step: 1.5 s while a battle runs.
    float TimeDelay() const;
    // Seconds between "EXIT_TIME" and now; 0 when it is missing or lies in the future.
    int64_t CalcAbsenceTime() const;
    // Applies pastSecond to the running research, the hero's recovery and the build queue; the
    // recovery counts it at the first frame only while a research runs, after a pause always.
    void CalcPastTime(bool afterPause = false);
    void CalcPastTimeBuilding();

    // The shown hour and minute for a day position (no side effects).
    static void ShownClock(float t, int& hour, int& minute, bool& am);
    // The day position for local epoch milliseconds.
    static float DayPosition(int64_t localEpochMillis);
    // The first frame has credited the time away (CalcPastTime); false until it runs.
    bool FirstFrameDone() const { return firstFrameDone; }

private:
    bool firstFrameDone = false;
    void OneSecondStep();
};
