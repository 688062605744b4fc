// The synthesiser: turns a sound recipe into mono 16-bit PCM.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Number of samples the clip of `recipe` has at `sampleRate`.
size_t RecipeSampleCount(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

// Renders every voice of `recipe`, mixes them and scales to the recipe's volume. Looping clips
// fold their release tails back onto their start, so the loop point does not click. The result
// is the same on every run (noise comes from a fixed seed per clip).
std::vector<int16_t> Synthesize(const SoundRecipe& recipe, int sampleRate = kAudioSampleRate);

}  // namespace engine
