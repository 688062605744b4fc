// The platform services of one run, owned together: settings, stores, sign-in, notifications, telemetry, ads, links.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/platform/Browser.h"
#include "engine/platform/CloudStore.h"
#include "engine/platform/GameService.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Telemetry.h"

namespace engine {

// All player data lives under one save directory:
//   settings.json, savekey, prefs.json, cloud/cloud.json (or <cloudDir>/cloud.json), notifications.json,
//   analytics.jsonl, crash.log, files/.
// `Platform::Get()` is the current platform (made for the default save directory on first use); tests and the
// command line make a fresh one with `Platform::Reset(saveDir)`. Headless unless the windowed app says otherwise.
class Platform {
public:
    explicit Platform(const std::filesystem::path& saveDir);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& Get();
    // Replaces the current platform by one for `saveDir` (also the save directory of `Paths`).
    static Platform& Reset(const std::filesystem::path& saveDir);
    static bool Exists();

    // Per frame from the loop: advances the rewarded video; takes the outcomes of background preference
    // saves; writes the cloud store when it changed.
    void Update(float unscaledDelta);
    // Finishes the background saves and writes every pending change (at quit and when the app goes to the
    // background).
    void Flush();

    void SetHeadless(bool headless);
    bool IsHeadless() const { return headless; }
    // The wall clock in epoch seconds used for notification and telemetry times: the game's clock
    // (engine::Clock::Current) unless another is plugged in here.
    void SetClock(std::function<int64_t()> epochSeconds);
    // Epoch seconds now, by that clock (the measure of notification fire times).
    int64_t Now() const { return clock(); }
    const std::filesystem::path& SaveDir() const { return saveDir; }

private:
    std::filesystem::path saveDir;
    std::function<int64_t()> clock;
    bool headless = true;

public:
    Settings settings;
    PreferenceStore prefs;
    CloudStore cloud;
    GameService gameService;
    Network network;
    Notifications notifications;
    Analytics analytics;
    CrashReport crashReport;
    RewardedVideo rewardedVideo;
    Browser browser;
};

}  // namespace engine
