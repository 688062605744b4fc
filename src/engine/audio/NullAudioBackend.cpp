// The silent audio device of headless runs and tests: keeps what plays and advances it by Update.
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr size_t kMaxHistory = 4096;  // a long headless run keeps only its recent effects
}  // namespace

void NullAudioBackend::PlayMusic(const ClipPtr& clip, bool loop) {
    musicClip = clip && clip->SampleCount() > 0 ? clip : nullptr;
    musicLoop = loop;
    musicTime = 0.0f;
}

void NullAudioBackend::StopMusic() {
    musicClip = nullptr;
    musicTime = 0.0f;
}

void NullAudioBackend::PlayEffect(const ClipPtr& clip, float shotVolume) {
    if (!clip) return;
    if (history.size() >= kMaxHistory) history.erase(history.begin(), history.begin() + kMaxHistory / 2);
    history.push_back(clip->Name());
    if (clip->SampleCount() > 0) shots.push_back({clip, shotVolume, 0.0f});
}

void NullAudioBackend::Update(float realSeconds) {
    if (!(realSeconds > 0.0f)) return;
    if (musicClip) {
        const float length = musicClip->Length();
        musicTime += realSeconds;
        if (musicTime >= length) {
            if (musicLoop) {
                musicTime = std::fmod(musicTime, length);
            } else {
                StopMusic();
            }
        }
    }
    for (auto& shot : shots) shot.time += realSeconds;
    std::erase_if(shots, [](const Shot& shot) { return shot.time >= shot.clip->Length(); });
}

}  // namespace engine
