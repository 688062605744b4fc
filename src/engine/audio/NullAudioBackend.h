// The silent audio device of headless runs and tests: keeps what plays and advances it by Update.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    // One one-shot still sounding.
    struct Shot {
        ClipPtr clip;
        float volume;    // the shot's own volume
        float time = 0;  // seconds into the clip
    };

    void PlayMusic(const ClipPtr& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    bool IsMusicPlaying() const override { return musicClip != nullptr; }
    float MusicTime() const override { return musicTime; }

    void PlayEffect(const ClipPtr& clip, float shotVolume) override;
    void StopEffects() override { shots.clear(); }
    void SetEffectsVolume(float volume) override { effectsVolume = volume; }
    int PlayingEffectCount() const override { return static_cast<int>(shots.size()); }
    bool PlaysSamples() const override { return false; }

    void SetEcho(bool on) override { echo = on; }
    void Update(float realSeconds) override;

    // What a test can read: the music clip's name ("" when silent), its loop flag and volume,
    // the effect shots, the effects volume and the echo switch.
    std::string MusicName() const { return musicClip ? musicClip->Name() : std::string(); }
    bool MusicLoops() const { return musicLoop; }
    float MusicVolume() const { return musicVolume; }
    const std::vector<Shot>& Shots() const { return shots; }
    float EffectsVolume() const { return effectsVolume; }
    bool EchoOn() const { return echo; }
    // Names of the effects started, oldest first (the most recent few thousand).
    const std::vector<std::string>& EffectHistory() const { return history; }

private:
    ClipPtr musicClip;
    bool musicLoop = false;
    float musicTime = 0.0f;
    float musicVolume = 1.0f;
    std::vector<Shot> shots;
    std::vector<std::string> history;
    float effectsVolume = 1.0f;
    bool echo = false;
};

}  // namespace engine
