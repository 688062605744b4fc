// The synthesiser: turns a sound recipe into mono 16-bit PCM.
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeakLimit = 0.95f;    // the mix is scaled down if it would pass this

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

// Renders one pitch of one note into `mix` from sample `start` on.
void RenderTone(const VoiceRecipe& voice, float frequency, float gain, float held, size_t start,
                int sampleRate, Noise& noise, std::vector<float>& mix, bool wrap) {
    const float release = std::max(voice.envelope.release, kMinReleaseSeconds);
    const size_t count = static_cast<size_t>(std::ceil((held + release) * sampleRate));
    const float dtSeconds = 1.0f / static_cast<float>(sampleRate);
    const float slidePerSample = held > 0.0f ? voice.slide / (held * sampleRate) : 0.0f;
    const float cutoffStart = voice.cutoff;
    const float cutoffEnd = voice.cutoffEnd > 0.0f ? voice.cutoffEnd : voice.cutoff;
    const size_t total = mix.size();

    float phase = 0.0f;
    float vibratoPhase = 0.0f;
    float held01 = 0.0f;   // sample-and-hold value of the noise
    float lowA = 0.0f, lowB = 0.0f;  // two one-pole low-pass stages
    float semitoneShift = 0.0f;
    const bool bends = voice.slide != 0.0f || voice.vibratoDepth > 0.0f;
    float hz = std::min(frequency, 0.45f * sampleRate);
    for (size_t i = 0; i < count; ++i) {
        size_t at = start + i;
        if (at >= total) {
            if (!wrap) break;
            at %= total;
        }
        const float t = static_cast<float>(i) * dtSeconds;
        const float level = EnvelopeAt(voice.envelope, t, held);
        if (t >= held && level <= 0.0f) break;

        if (bends) {
            if (i < static_cast<size_t>(held * sampleRate)) semitoneShift += slidePerSample;
            float shift = semitoneShift;
            if (voice.vibratoDepth > 0.0f) {
                shift += voice.vibratoDepth * std::sin(vibratoPhase);
                vibratoPhase += kTwoPi * voice.vibratoRate * dtSeconds;
                if (vibratoPhase > kTwoPi) vibratoPhase -= kTwoPi;
            }
            hz = std::min(frequency * std::exp2(shift / 12.0f), 0.45f * sampleRate);
        }
        const float step = hz * dtSeconds;

        float value = 0.0f;
        switch (voice.wave) {
            case Waveform::Sine:
                value = std::sin(kTwoPi * phase);
                break;
            case Waveform::Triangle:
                value = 4.0f * std::abs(phase - 0.5f) - 1.0f;
                break;
            case Waveform::Saw:
                value = 2.0f * phase - 1.0f - PolyBlep(phase, step);
                break;
            case Waveform::Square: {
                value = phase < voice.duty ? 1.0f : -1.0f;
                value += PolyBlep(phase, step);
                float falling = phase - voice.duty;
                if (falling < 0.0f) falling += 1.0f;
                value -= PolyBlep(falling, step);
                break;
            }
            case Waveform::Noise:
                break;
        }
        phase += step;
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            if (voice.wave == Waveform::Noise) held01 = noise.Next();
        }
        if (voice.wave == Waveform::Noise) value = held01;

        if (cutoffStart > 0.0f) {
            const float progress = held > 0.0f ? std::min(t / held, 1.0f) : 1.0f;
            const float cutoff = cutoffStart + (cutoffEnd - cutoffStart) * progress;
            const float alpha = 1.0f - std::exp(-kTwoPi * cutoff * dtSeconds);
            lowA += alpha * (value - lowA);
            lowB += alpha * (lowA - lowB);
            value = lowB;
        }
        mix[at] += value * level * gain;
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
        double at = 0.0;
        for (const NoteStep& step : voice.notes) {
            const float seconds = step.beats * beatSeconds;
            const size_t start = static_cast<size_t>(std::llround(at * sampleRate));
            // Chord tones share the voice's level, so a chord is no louder than one note.
            const float chordScale = step.frequencies.size() > 1 ? 1.0f / std::sqrt(static_cast<float>(step.frequencies.size())) : 1.0f;
            for (float hz : step.frequencies)
                RenderTone(voice, hz, voice.volume * chordScale, seconds * voice.gate, start, sampleRate, noise,
                           mix, recipe.loop);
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
