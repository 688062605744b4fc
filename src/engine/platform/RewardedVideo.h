// The rewarded video: a full-screen countdown that reports completion, skipping, or that none is available.
#pragma once

#include <functional>

namespace engine {

class Settings;

// A video runs for the setting `adsSeconds` (default 5) of unscaled time, advanced by `Update` from the loop;
// the UI draws the overlay from IsShowing and RemainingSeconds. The setting `adsAvailable` (default true)
// says whether one can be shown.
class RewardedVideo {
public:
    enum class Result { Completed, Skipped, Failed };

    explicit RewardedVideo(const Settings& settings) : settings(settings) {}
    bool IsAvailable() const;
    // Starts a video; `done` is called once with the outcome. Unavailable, or one already showing: Failed at once.
    void Show(std::function<void(Result)> done);
    // Advances the countdown by real (unscaled) seconds; completion calls the callback.
    void Update(float unscaledDelta);
    // The player closes the video early.
    void Skip();
    bool IsShowing() const { return showing; }
    float RemainingSeconds() const { return showing ? remaining : 0.0f; }

    static constexpr float kDefaultSeconds = 5.0f;
    static constexpr float kMaxSeconds = 600.0f;  // a setting beyond this is clamped

private:
    void Finish(Result result);

    const Settings& settings;
    bool showing = false;
    float remaining = 0.0f;
    std::function<void(Result)> callback;
};

}  // namespace engine
