// The audio device on SDL2_mixer: music on a reserved channel, one-shots on the others, echo after the mix.
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectGroup = 1;
// Mono, as every clip is: SDL spreads it over the speakers, and a clip's samples play as they are.
constexpr int kDeviceChannels = 1;
constexpr int kChunkFrames = 1024;
constexpr float kEchoDelaySeconds = 0.5f;  // the echo repeats half a second later...
constexpr float kEchoDecay = 0.5f;         // ...at half the level, and so on
bool deviceOpen = false;                   // SDL_mixer has one device per process

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::Create() {
    if (deviceOpen) {
        Log::Warning("오디오 장치가 이미 열려 있어 소리 없이 진행함");
        return std::make_unique<NullAudioBackend>();
    }
    const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("오디오 장치를 열 수 없어 소리 없이 진행함: {}", SDL_GetError());
        return std::make_unique<NullAudioBackend>();
    }
    // No format changes allowed: SDL converts for the hardware, our PCM always matches.
    if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
        Log::Warningf("오디오 장치를 열 수 없어 소리 없이 진행함: {}", Mix_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<NullAudioBackend>();
    }
    deviceOpen = true;
    return std::unique_ptr<AudioBackend>(new SdlMixerAudioBackend(ownsSubsystem));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(bool owns)
    : ownsSubsystem(owns),
      echo(static_cast<size_t>(kEchoDelaySeconds * kAudioSampleRate), kDeviceChannels, kEchoDecay) {
    Mix_AllocateChannels(kEffectChannels + 1);
    Mix_ReserveChannels(1);  // channel 0 only ever plays music
    Mix_GroupChannels(1, kEffectChannels, kEffectGroup);
    shotVolumes.fill(1.0f);
    Mix_RegisterEffect(MIX_CHANNEL_POST, &SdlMixerAudioBackend::EchoEffect, nullptr, this);
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    FreeCached(musicChunk);
    for (auto& [clip, slot] : effectChunks) FreeCached(slot);
    Mix_CloseAudio();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const ClipPtr& clip, Cached& slot) {
    if (slot.chunk && slot.clip == clip) return slot.chunk;
    FreeCached(slot);
    const auto& mono = clip->Samples();
    slot.clip = clip;  // keeps the samples the chunk plays from alive
    // The mixer only reads the chunk's samples.
    slot.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(mono.data())),
                                   static_cast<Uint32>(mono.size() * sizeof(int16_t)));
    if (!slot.chunk) Log::Warningf("사운드 \"{}\" 을(를) 장치에 올릴 수 없음: {}", clip->Name(), Mix_GetError());
    return slot.chunk;
}

void SdlMixerAudioBackend::FreeCached(Cached& slot) {
    if (slot.chunk) Mix_FreeChunk(slot.chunk);  // halts any channel still playing it
    slot = Cached{};
}

void SdlMixerAudioBackend::PlayMusic(const ClipPtr& clip, bool loop) {
    Mix_HaltChannel(kMusicChannel);  // also drops the position counter of the last clip
    if (!clip || clip->SampleCount() == 0) return;
    Mix_Chunk* chunk = ChunkFor(clip, musicChunk);
    if (!chunk) return;
    musicLoop = loop;
    musicFrames = 0;
    // Counting starts before the first buffer is mixed; the counter goes when the channel stops.
    Mix_RegisterEffect(kMusicChannel, &SdlMixerAudioBackend::CountMusic, nullptr, this);
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) {
        Log::Warningf("음악 \"{}\" 을(를) 재생할 수 없음: {}", clip->Name(), Mix_GetError());
        Mix_UnregisterAllEffects(kMusicChannel);
    }
}

void SdlMixerAudioBackend::StopMusic() { Mix_HaltChannel(kMusicChannel); }

void SdlMixerAudioBackend::SetMusicVolume(float volume) {
    musicVolume = volume;
    Mix_Volume(kMusicChannel, MixerVolume(volume));
}

bool SdlMixerAudioBackend::IsMusicPlaying() const { return Mix_Playing(kMusicChannel) != 0; }

float SdlMixerAudioBackend::MusicTime() const {
    if (!IsMusicPlaying() || !musicChunk.clip) return 0.0f;
    const uint64_t length = musicChunk.clip->SampleCount();
    uint64_t frames = musicFrames.load();
    frames = musicLoop ? frames % length : std::min(frames, length);
    return static_cast<float>(frames) / static_cast<float>(kAudioSampleRate);
}

void SdlMixerAudioBackend::PlayEffect(const ClipPtr& clip, float shotVolume) {
    if (!clip || clip->SampleCount() == 0) return;
    Mix_Chunk* chunk = ChunkFor(clip, effectChunks[clip.get()]);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kEffectGroup);
    if (channel < 0) {
        channel = Mix_GroupOldest(kEffectGroup);
        Mix_HaltChannel(channel);
    }
    if (channel < 0) return;
    shotVolumes[static_cast<size_t>(channel)] = shotVolume;
    ApplyEffectVolume(channel);
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::Warningf("효과음 \"{}\" 을(를) 재생할 수 없음: {}", clip->Name(), Mix_GetError());
}

void SdlMixerAudioBackend::StopEffects() {
    for (int channel = 1; channel <= kEffectChannels; ++channel) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::SetEffectsVolume(float volume) {
    effectsVolume = volume;
    for (int channel = 1; channel <= kEffectChannels; ++channel) ApplyEffectVolume(channel);
}

void SdlMixerAudioBackend::ApplyEffectVolume(int channel) {
    Mix_Volume(channel, MixerVolume(effectsVolume * shotVolumes[static_cast<size_t>(channel)]));
}

int SdlMixerAudioBackend::PlayingEffectCount() const {
    int count = 0;
    for (int channel = 1; channel <= kEffectChannels; ++channel) count += Mix_Playing(channel) != 0;
    return count;
}

void SdlMixerAudioBackend::SetEcho(bool on) {
    if (on && !echoOn) echoClear = true;  // no left-over sound from an earlier echo
    echoOn = on;
}

void SdlMixerAudioBackend::CountMusic(int, void*, int bytes, void* self) {
    auto* backend = static_cast<SdlMixerAudioBackend*>(self);
    backend->musicFrames += static_cast<uint64_t>(bytes) / (sizeof(int16_t) * kDeviceChannels);
}

void SdlMixerAudioBackend::EchoEffect(int, void* stream, int bytes, void* self) {
    auto* backend = static_cast<SdlMixerAudioBackend*>(self);
    if (!backend->echoOn) return;
    if (backend->echoClear.exchange(false)) backend->echo.Reset();
    backend->echo.Process(static_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

}  // namespace engine
