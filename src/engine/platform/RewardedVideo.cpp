// The rewarded video: a full-screen countdown that reports completion, skipping, or that none is available.
#include "engine/platform/RewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {

bool RewardedVideo::IsAvailable() const { return settings.GetBool("adsAvailable", true); }

void RewardedVideo::Show(std::function<void(Result)> done) {
    if (showing) {
        Log::Warning("보상형 광고가 이미 재생 중입니다");
        if (done) done(Result::Failed);
        return;
    }
    if (!IsAvailable()) {
        Log::Warning("지금은 보상형 광고를 볼 수 없습니다");
        if (done) done(Result::Failed);
        return;
    }
    float seconds = settings.GetFloat("adsSeconds", kDefaultSeconds);
    if (!std::isfinite(seconds)) seconds = kDefaultSeconds;
    remaining = std::clamp(seconds, 0.0f, kMaxSeconds);
    showing = true;
    callback = std::move(done);
    Log::Info("보상형 광고 재생 시작");
}

void RewardedVideo::Update(float unscaledDelta) {
    if (!showing) return;
    if (std::isfinite(unscaledDelta) && unscaledDelta > 0.0f) remaining -= unscaledDelta;
    if (remaining <= 0.0f) Finish(Result::Completed);
}

void RewardedVideo::Skip() {
    if (showing) Finish(Result::Skipped);
}

void RewardedVideo::Finish(Result result) {
    // State is cleared before the callback, so it may show the next video.
    showing = false;
    remaining = 0.0f;
    auto done = std::exchange(callback, nullptr);
    Log::Info(result == Result::Completed ? "보상형 광고 시청 완료" : "보상형 광고를 건너뛰었습니다");
    if (done) done(result);
}

}  // namespace engine
