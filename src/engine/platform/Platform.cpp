// The platform services of one run, owned together: settings, stores, sign-in, notifications, telemetry, ads, links.
#include "engine/platform/Platform.h"

#include <memory>

#include "engine/platform/Paths.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Platform>& Current() {
    static std::unique_ptr<Platform> current;
    return current;
}

// The game's clock (the fake one of --clock and of tests when set), so player-data files carry game time.
int64_t GameEpochSeconds() { return Clock::Current().EpochSeconds(); }

fs::path CloudFile(const Settings& settings, const fs::path& saveDir) {
    std::string dir = settings.Get("cloudDir");
    return dir.empty() ? saveDir / "cloud" / "cloud.json" : fs::path(dir) / "cloud.json";
}

}  // namespace

Platform::Platform(const fs::path& saveDir)
    : saveDir(saveDir),
      clock(GameEpochSeconds),
      settings(saveDir),
      prefs(saveDir / "prefs.json"),
      cloud(CloudFile(settings, saveDir), settings.GetBool("cloudFail", false)),
      gameService(settings),
      network(settings),
      notifications(saveDir / "notifications.json", clock),
      analytics(saveDir / "analytics.jsonl", clock),
      crashReport(saveDir / "crash.log", clock),
      rewardedVideo(settings),
      browser(settings) {}

Platform& Platform::Get() {
    auto& current = Current();
    if (!current) current = std::make_unique<Platform>(Paths::SaveDir());
    return *current;
}

Platform& Platform::Reset(const fs::path& saveDir) {
    auto& current = Current();
    current.reset();  // the old services go first; a save under way is finished, nothing else is written
    Paths::SetSaveDir(saveDir);
    current = std::make_unique<Platform>(saveDir);
    return *current;
}

bool Platform::Exists() { return Current() != nullptr; }

void Platform::Update(float unscaledDelta) {
    rewardedVideo.Update(unscaledDelta);
    prefs.CollectBackgroundSaves();
    if (cloud.IsDirty() && cloud.IsAvailable()) cloud.Synchronize();
}

void Platform::Flush() {
    prefs.FinishBackgroundSaves();
    if (prefs.IsDirty()) prefs.Save();
    if (cloud.IsDirty() && cloud.IsAvailable()) cloud.Synchronize();
}

void Platform::SetHeadless(bool value) {
    headless = value;
    browser.SetHeadless(value);
}

void Platform::SetClock(std::function<int64_t()> epochSeconds) {
    clock = epochSeconds ? std::move(epochSeconds) : std::function<int64_t()>(GameEpochSeconds);
}

}  // namespace engine
