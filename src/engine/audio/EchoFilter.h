// The echo over the game's sound: each sample comes back after a delay at a lower level, again and again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class EchoFilter {
public:
    // `delayFrames` frames of `channels` interleaved samples; each return is `decay` times the last.
    EchoFilter(size_t delayFrames, int channels, float decay);
    // Adds the echo to interleaved 16-bit samples in place.
    void Process(int16_t* samples, size_t count);
    // Forgets what was heard, so switching the echo on does not bring back old sound.
    void Reset();

private:
    std::vector<float> line;
    size_t at = 0;
    float decay;
};

}  // namespace engine
