// The audio device on SDL2_mixer: music on a reserved channel, one-shots on the others, echo after the mix.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/EchoFilter.h"

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Effect voices that can sound at once; the oldest gives way to a new one beyond that.
    static constexpr int kEffectChannels = 32;

    // Opens the device; when it cannot, logs one Korean line and gives a NullAudioBackend instead.
    static std::unique_ptr<AudioBackend> Create();
    ~SdlMixerAudioBackend() override;

    void PlayMusic(const ClipPtr& clip, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    float MusicTime() const override;

    void PlayEffect(const ClipPtr& clip, float shotVolume) override;
    void StopEffects() override;
    void SetEffectsVolume(float volume) override;
    int PlayingEffectCount() const override;

    void SetEcho(bool on) override;
    void Update(float) override {}

private:
    SdlMixerAudioBackend(bool ownsSubsystem);

    // The chunk that plays one clip's samples where they are.
    struct Cached {
        ClipPtr clip;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const ClipPtr& clip, Cached& slot);
    static void FreeCached(Cached& slot);
    void ApplyEffectVolume(int channel);

    static void CountMusic(int channel, void* stream, int bytes, void* self);
    static void EchoEffect(int channel, void* stream, int bytes, void* self);

    bool ownsSubsystem;
    std::unordered_map<const AudioClip*, Cached> effectChunks;
    Cached musicChunk;
    bool musicLoop = false;
    std::atomic<uint64_t> musicFrames{0};
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::array<float, kEffectChannels + 1> shotVolumes{};

    std::atomic<bool> echoOn{false};
    std::atomic<bool> echoClear{false};
    EchoFilter echo;  // used on the audio thread only
};

}  // namespace engine
