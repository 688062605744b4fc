// A sound clip of the game: a name, its length and mono 16-bit PCM made from its recipe on first use.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

class AudioClip {
public:
    // A clip synthesised from `recipe` when its samples are first asked for.
    explicit AudioClip(SoundRecipe recipe, int sampleRate = kAudioSampleRate);
    // A clip of ready samples (tests, or sounds made in code).
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kAudioSampleRate, bool loop = false);

    const std::string& Name() const { return name; }
    // The sound table the clip belongs to: "sfx", "bgm" or "cityBgm".
    const std::string& Group() const { return group; }
    int SampleRate() const { return sampleRate; }
    size_t SampleCount() const { return sampleCount; }
    // Length in seconds, known without synthesising.
    float Length() const { return static_cast<float>(sampleCount) / static_cast<float>(sampleRate); }
    // Whether the recipe is made to loop seamlessly (music).
    bool LoopsSeamlessly() const { return loop; }
    // The PCM, synthesised on the first call from any thread; a call while another thread
    // synthesises it waits for that one.
    const std::vector<int16_t>& Samples() const;
    bool IsSynthesized() const { return ready.load(std::memory_order_acquire); }

private:
    std::string name;
    std::string group;
    int sampleRate;
    size_t sampleCount;
    bool loop;
    std::optional<SoundRecipe> recipe;
    mutable std::optional<std::vector<int16_t>> samples;
    mutable std::once_flag synthesis;
    mutable std::atomic<bool> ready{false};
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
