// The game's sound: clips by name, a music source, an effects source, global volume and echo.
#pragma once

#include <filesystem>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

// The music source: one clip at a time, looping or not.
class MusicSource {
public:
    // Sets the clip for the next Play; a clip that is playing stops.
    void SetClip(ClipPtr clip);
    const ClipPtr& Clip() const { return clip; }
    // Loop flag for the next Play.
    void SetLoop(bool on) { loop = on; }
    bool Loop() const { return loop; }
    // Plays the current clip from its start; without a clip nothing plays.
    void Play();
    void Play(ClipPtr newClip, bool loop);
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip; 0 when stopped.
    float Time() const;
    // Volume 0 to 1, applied at once.
    void SetVolume(float volume);
    float Volume() const { return volume; }

private:
    friend class AudioSystem;
    explicit MusicSource(AudioSystem& owner) : system(owner) {}
    AudioSystem& system;
    ClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
};

// The effects source: one-shots that overlap.
class EffectSource {
public:
    // Plays `clip` once over whatever plays; `volumeScale` 0 to 1 for this shot. Null is ignored.
    void PlayOneShot(const ClipPtr& clip, float volumeScale = 1.0f);
    // Silences every one-shot.
    void Stop();
    int PlayingCount() const;
    bool IsPlaying() const { return PlayingCount() > 0; }
    // Volume 0 to 1, also for shots already playing.
    void SetVolume(float volume);
    float Volume() const { return volume; }

private:
    friend class AudioSystem;
    explicit EffectSource(AudioSystem& owner) : system(owner) {}
    AudioSystem& system;
    float volume = 1.0f;
};

class AudioSystem {
public:
    // Plays through `backend`; without one it plays silently (NullAudioBackend).
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Reads every *.json recipe file of `soundDir` in name order and adds their clips (synthesised
    // on first use). Faults are logged in Korean and skipped. Returns the number of clips added.
    int LoadClips(const std::filesystem::path& soundDir);
    // Adds a clip under its name; a name already taken keeps its first clip (warning, false).
    bool AddClip(ClipPtr clip);
    // The clip of that name, or null. The caller logs a missing name in its own words.
    ClipPtr FindClip(std::string_view name) const;
    // The clips of one sound table ("sfx", "bgm", "cityBgm") in the order they were added.
    std::vector<ClipPtr> ClipsOfGroup(std::string_view group) const;
    int ClipCount() const { return static_cast<int>(order.size()); }
    // Synthesises every clip now (a loading screen can call this instead of paying on first use).
    void SynthesizeAll() const;
    // Synthesises every clip loaded so far on a thread of its own, in the order they were added,
    // when the device plays samples; a clip asked for before its turn is made by whoever asks
    // first. The thread ends with the system.
    void SynthesizeInBackground();

    MusicSource& Music() { return music; }
    const MusicSource& Music() const { return music; }
    EffectSource& Effects() { return effects; }
    const EffectSource& Effects() const { return effects; }

    // Global volume 0 to 1 over both sources.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }
    // The echo over music and effects (the slow-motion ending of a story battle).
    void SetEcho(bool on);
    bool Echo() const { return echo; }

    // Once a frame with unscaled seconds.
    void Update(float realSeconds) { backend->Update(realSeconds); }
    AudioBackend& Backend() { return *backend; }

private:
    friend class MusicSource;
    friend class EffectSource;
    void ApplyVolumes();

    std::unique_ptr<AudioBackend> backend;
    std::map<std::string, ClipPtr, std::less<>> clips;
    std::vector<ClipPtr> order;
    MusicSource music{*this};
    EffectSource effects{*this};
    float masterVolume = 1.0f;
    bool echo = false;
    std::thread synthesizer;
    std::atomic<bool> stopSynthesizing{false};
};

}  // namespace engine
