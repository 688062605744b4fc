// The synthesiser: turns a sound recipe into mono 16-bit PCM.
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeakLimit = 0.95f;  // the mix is scaled down if it would pass this

// Correction of a step in a naive waveform (band-limited step), t in [0, 1) the phase.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// A small deterministic noise source (xorshift), values in [-1, 1].
struct Noise {
    uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

uint32_t SeedOf(const std::string& name, size_t voiceIndex) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    hash ^= static_cast<uint32_t>(voiceIndex + 1) * 0x9E3779B9u;
    return hash == 0 ? 1u : hash;
}

// Envelope level `t` seconds after the note began; the note is held `held` seconds.
float EnvelopeAt(const Envelope& env, float t, float held) {
    const float attack = std::max(env.attack, kMinAttackSeconds);
    auto holdLevel = [&](float at) {
        if (at < attack) return at / attack;
        if (at < attack + env.decay) return 1.0f - (1.0f - env.sustain) * (at - attack) / env.decay;
        return env.sustain;
    };
    if (t < held) return holdLevel(t);
    const float release = std::max(env.release, kMinReleaseSeconds);
    const float fall = (t - held) / release;
    if (fall >= 1.0f) return 0.0f;
    return holdLevel(held) * (1.0f - fall);
}

constexpr size_t kControlSamples = 32;  // pitch bends and filter sweeps are updated this often

// One period of a sine, read with linear interpolation (much cheaper than std::sin per sample).
class SineTable {
public:
    static constexpr size_t kSize = 4096;
    SineTable() {
        for (size_t i = 0; i <= kSize; ++i) table[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float operator()(float phase) const {  // phase in [0, 1)
        const float at = phase * kSize;
        const size_t index = static_cast<size_t>(at);
        const float frac = at - static_cast<float>(index);
        return table[index] + (table[index + 1] - table[index]) * frac;
    }

private:
    float table[kSize + 1];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

float LowPassAlpha(float cutoff, float dtSeconds) { return 1.0f - std::exp(-kTwoPi * cutoff * dtSeconds); }

// Renders one pitch of one note, from its start to the end of its release.
std::vector<float> RenderTone(const VoiceRecipe& voice, float frequency, float held, int sampleRate, Noise& noise) {
    const float release = std::max(voice.envelope.release, kMinReleaseSeconds);
    const size_t count = static_cast<size_t>(std::ceil((held + release) * sampleRate));
    const size_t heldSamples = static_cast<size_t>(held * sampleRate);
    const float dtSeconds = 1.0f / static_cast<float>(sampleRate);
    const float cutoffStart = voice.cutoff;
    const float cutoffEnd = voice.cutoffEnd > 0.0f ? voice.cutoffEnd : voice.cutoff;
    const bool filtered = cutoffStart > 0.0f;
    const bool sweeps = filtered && cutoffEnd != cutoffStart;
    const bool bends = voice.slide != 0.0f || voice.vibratoDepth > 0.0f;
    const float maxHz = 0.45f * static_cast<float>(sampleRate);
    const SineTable& sine = Sine();

    std::vector<float> out(count, 0.0f);
    float phase = 0.0f;
    float noiseValue = 0.0f;         // sample-and-hold value of the noise
    float lowA = 0.0f, lowB = 0.0f;  // two one-pole low-pass stages
    float alpha = filtered ? LowPassAlpha(cutoffStart, dtSeconds) : 1.0f;
    float step = std::min(frequency, maxHz) * dtSeconds;
    float level = 0.0f, levelStep = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        if (i % kControlSamples == 0) {
            // The envelope runs at control rate too, straight lines between its points.
            const float t = static_cast<float>(i) * dtSeconds;
            const float levelNow = EnvelopeAt(voice.envelope, t, held);
            const float levelNext = EnvelopeAt(voice.envelope, t + kControlSamples * dtSeconds, held);
            if (i >= heldSamples && levelNow <= 0.0f) {
                out.resize(i);
                break;
            }
            level = levelNow;
            levelStep = (levelNext - levelNow) / kControlSamples;
            const float progress = held > 0.0f ? std::min(t / held, 1.0f) : 1.0f;
            if (bends) {
                float shift = voice.slide * progress;
                if (voice.vibratoDepth > 0.0f) {
                    float vibrato = voice.vibratoRate * t;
                    shift += voice.vibratoDepth * sine(vibrato - std::floor(vibrato));
                }
                step = std::min(frequency * std::exp2(shift / 12.0f), maxHz) * dtSeconds;
            }
            if (sweeps) alpha = LowPassAlpha(cutoffStart + (cutoffEnd - cutoffStart) * progress, dtSeconds);
        }

        float value = 0.0f;
        switch (voice.wave) {
            case Waveform::Sine: value = sine(phase); break;
            case Waveform::Triangle: value = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
            case Waveform::Saw: value = 2.0f * phase - 1.0f - PolyBlep(phase, step); break;
            case Waveform::Square: {
                value = phase < voice.duty ? 1.0f : -1.0f;
                value += PolyBlep(phase, step);
                float falling = phase - voice.duty;
                if (falling < 0.0f) falling += 1.0f;
                value -= PolyBlep(falling, step);
                break;
            }
            case Waveform::Noise: value = noiseValue; break;
        }
        phase += step;
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            if (voice.wave == Waveform::Noise) noiseValue = noise.Next();
        }
        if (filtered) {
            lowA += alpha * (value - lowA);
            lowB += alpha * (lowA - lowB);
            value = lowB;
        }
        out[i] = value * level;
        level += levelStep;
    }
    return out;
}

// Adds `tone` times `gain` into `mix` from `start`; a loop wraps what passes its end to its start.
void MixIn(const std::vector<float>& tone, float gain, size_t start, std::vector<float>& mix, bool wrap) {
    const size_t total = mix.size();
    for (size_t i = 0; i < tone.size(); ++i) {
        size_t at = start + i;
        if (at >= total) {
            if (!wrap) break;
            at %= total;
        }
        mix[at] += tone[i] * gain;
    }
}

}  // namespace

size_t RecipeSampleCount(const SoundRecipe& recipe, int sampleRate) {
    return static_cast<size_t>(std::ceil(recipe.LengthSeconds() * static_cast<float>(sampleRate)));
}

std::vector<int16_t> Synthesize(const SoundRecipe& recipe, int sampleRate) {
    const size_t total = RecipeSampleCount(recipe, sampleRate);
    std::vector<float> mix(total, 0.0f);
    if (total == 0) return {};
    const float beatSeconds = 60.0f / recipe.tempo;
    for (size_t v = 0; v < recipe.voices.size(); ++v) {
        const VoiceRecipe& voice = recipe.voices[v];
        Noise noise{SeedOf(recipe.name, v)};
        // Tunes repeat their notes: each pitch and length of a voice is rendered once.
        std::map<std::pair<float, float>, std::vector<float>> rendered;
        double at = 0.0;
        for (const NoteStep& step : voice.notes) {
            const float seconds = step.beats * beatSeconds;
            const size_t start = static_cast<size_t>(std::llround(at * sampleRate));
            // Chord tones are scaled down together, so a chord is barely louder than one note.
            const size_t tones = std::max<size_t>(step.frequencies.size(), 1);
            const float chordScale = 1.0f / std::sqrt(static_cast<float>(tones));
            const float held = seconds * voice.gate;
            for (float hz : step.frequencies) {
                auto [it, fresh] = rendered.try_emplace({hz, held});
                if (fresh) it->second = RenderTone(voice, hz, held, sampleRate, noise);
                MixIn(it->second, voice.volume * chordScale, start, mix, recipe.loop);
            }
            at += seconds;
        }
    }

    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::abs(s * recipe.volume));
    const float gain = recipe.volume * (peak > kPeakLimit ? kPeakLimit / peak : 1.0f);
    std::vector<int16_t> pcm(total);
    for (size_t i = 0; i < total; ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

}  // namespace engine
