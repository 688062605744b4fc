// A sound clip of the game: a name, its length and mono 16-bit PCM made from its recipe on first use.
#include "engine/audio/AudioClip.h"

#include "engine/audio/Synthesizer.h"

namespace engine {

AudioClip::AudioClip(SoundRecipe from, int rate)
    : name(from.name),
      group(from.group),
      sampleRate(rate),
      sampleCount(RecipeSampleCount(from, rate)),
      loop(from.loop),
      recipe(std::move(from)) {}

AudioClip::AudioClip(std::string clipName, std::vector<int16_t> pcm, int rate, bool loops)
    : name(std::move(clipName)),
      group(kGroupEffect),
      sampleRate(rate),
      sampleCount(pcm.size()),
      loop(loops),
      samples(std::move(pcm)),
      ready(true) {}

const std::vector<int16_t>& AudioClip::Samples() const {
    std::call_once(synthesis, [this] {
        if (!samples) {
            std::vector<int16_t> pcm = Synthesize(*recipe, sampleRate);
            pcm.resize(sampleCount);  // the count promised by Length()
            samples = std::move(pcm);
        }
        ready.store(true, std::memory_order_release);
    });
    return *samples;
}

}  // namespace engine
