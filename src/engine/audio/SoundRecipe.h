// Recipes of the game's synthesised sounds: the JSON format under data/sound/ and its strict reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sample rate of every clip and of the audio device.
inline constexpr int kAudioSampleRate = 44100;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is the held level (0 to 1).
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
};

// One step of a voice's sequence: a rest, one pitch or a chord, held for `beats`.
struct NoteStep {
    std::vector<float> frequencies;  // empty for a rest
    float beats = 1.0f;
};

// One instrument line of a recipe.
struct VoiceRecipe {
    Waveform wave = Waveform::Sine;
    float volume = 1.0f;
    Envelope envelope;
    float duty = 0.5f;            // pulse width of the square wave
    float slide = 0.0f;           // semitones the pitch glides over each note
    float vibratoRate = 0.0f;     // Hz
    float vibratoDepth = 0.0f;    // semitones
    float cutoff = 0.0f;          // low-pass cutoff in Hz at the start of each note (0: none)
    float cutoffEnd = 0.0f;       // cutoff at the end of each note (0: same as cutoff)
    float gate = 1.0f;            // share of each step the note is held before its release
    std::vector<NoteStep> notes;  // the sequence, already repeated
};

// Which of the game's sound tables a clip belongs to.
inline constexpr std::string_view kGroupEffect = "sfx";
inline constexpr std::string_view kGroupMusic = "bgm";
inline constexpr std::string_view kGroupCityMusic = "cityBgm";

struct SoundRecipe {
    std::string name;
    std::string group;       // "sfx", "bgm" or "cityBgm"
    std::string sourceFile;  // where the recipe was read, for messages
    float tempo = 60.0f;     // beats per minute; at 60 a beat is a second
    float volume = 0.8f;
    bool loop = false;
    std::vector<VoiceRecipe> voices;

    // Seconds the sequence lasts (the longest voice), without release tails.
    float SequenceSeconds() const;
    // Seconds of the finished clip: the sequence for a loop, the sequence plus the tails otherwise.
    float LengthSeconds() const;
};

// Shortest fade-in and fade-out of a note, so that none starts or stops with a click.
inline constexpr float kMinAttackSeconds = 0.002f;
inline constexpr float kMinReleaseSeconds = 0.004f;

// Longest clip a recipe may describe; longer ones are rejected rather than allocated.
inline constexpr float kMaxRecipeSeconds = 180.0f;

// Reads every recipe of one file's text. A recipe with a fault is left out with a Korean error
// line naming `sourceName` and the clip; a file that is not a recipe file gives none.
std::vector<SoundRecipe> ParseSoundRecipes(std::string_view text, std::string_view sourceName);

// Reads one recipe file; a missing or unreadable file logs a Korean error and gives none.
std::vector<SoundRecipe> LoadSoundRecipeFile(const std::filesystem::path& file);

// Frequency in Hz of a note name such as "A4", "C#5" or "Bb3"; 0 when it is not a note name.
float NoteFrequency(std::string_view name);

}  // namespace engine
