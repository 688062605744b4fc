// The echo over the game's sound: each sample comes back after a delay at a lower level, again and again.
#include "engine/audio/EchoFilter.h"

#include <algorithm>

namespace engine {

EchoFilter::EchoFilter(size_t delayFrames, int channels, float returnLevel)
    : line(std::max<size_t>(1, delayFrames * static_cast<size_t>(std::max(channels, 1))), 0.0f), decay(returnLevel) {}

void EchoFilter::Process(int16_t* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const float out = static_cast<float>(samples[i]) + decay * line[at];
        line[at] = out;
        samples[i] = static_cast<int16_t>(std::clamp(out, -32768.0f, 32767.0f));
        if (++at == line.size()) at = 0;
    }
}

void EchoFilter::Reset() {
    std::fill(line.begin(), line.end(), 0.0f);
    at = 0;
}

}  // namespace engine
