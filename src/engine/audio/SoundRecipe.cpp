// Recipes of the game's synthesised sounds: the JSON format under data/sound/ and its strict reader.
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Limits the copies only; kMaxSteps limits the resulting length, as even a few copies of a long
// sequence can be too many.
constexpr int kMaxRepeat = 256;
constexpr size_t kMaxSteps = 20000;  // steps of one voice after repeating

// A fault in one recipe; its text is Korean and ends up in the log line.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns the fallback for a missing key without checking it against the range. A value that is
// present must be a finite number within low and high, both ends included; it is checked as a
// double before it is narrowed to float.
float NumberField(const Json& object, const char* key, float fallback, float low, float high) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw RecipeError(fmt::format("'{}' 은(는) 숫자여야 함", key));
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < low || value > high)
        throw RecipeError(fmt::format("'{}' 값 {} 이(가) 범위 {} ~ {} 밖임", key, value, low, high));
    return static_cast<float>(value);
}

// Refuses keys outside the list, so a misspelled field becomes an error instead of silently
// leaving its default in place. The text in where tells the log which part of the recipe held the
// key.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view where) {
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw RecipeError(fmt::format("{} 에 알 수 없는 항목 '{}'", where, key));
    }
}

// A voice without a wave is a sine; a given name must match exactly, including lower case.
Waveform ParseWave(const Json& voice) {
    auto it = voice.find("wave");
    if (it == voice.end()) return Waveform::Sine;
    if (!it->is_string()) throw RecipeError("'wave' 는 문자열이어야 함");
    const std::string name = it->get<std::string>();
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "saw") return Waveform::Saw;
    if (name == "noise") return Waveform::Noise;
    throw RecipeError(fmt::format("알 수 없는 파형 '{}'", name));
}

// Tries the text as a note name first, then as a plain frequency in hertz. Transposing applies to
// both, 12 semitones doubling the frequency: A4 or 440 with a transpose of 12 gives 880.
float ParsePitch(std::string_view text, float transpose) {
    float hz = NoteFrequency(text);
    if (hz <= 0.0f) {
        float value = 0.0f;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be used up, so trailing letters are an error. from_chars also
        // accepts "nan", which the negated comparison turns away.
        if (ec != std::errc() || end != text.data() + text.size() || !(value > 0.0f) || value > 22050.0f)
            throw RecipeError(fmt::format("음높이 '{}' 를 해석할 수 없음", text));
        hz = value;
    }
    return hz * std::exp2(transpose / 12.0f);
}

// One token "C4+E4+G4:2", "880:0.1" or "r:1".
NoteStep ParseStep(std::string_view token, float transpose) {
    // For "C4+E4+G4:2" the colon splits off 2 beats and leaves three pitches. A colon at either
    // end means the pitch or the beats are absent.
    const size_t colon = token.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == token.size())
        throw RecipeError(fmt::format("음표 '{}' 는 '음높이:박자' 형식이어야 함", token));
    NoteStep step;
    const std::string_view beats = token.substr(colon + 1);
    auto [end, ec] = std::from_chars(beats.data(), beats.data() + beats.size(), step.beats);
    if (ec != std::errc() || end != beats.data() + beats.size() || !(step.beats > 0.0f) || step.beats > 1000.0f)
        throw RecipeError(fmt::format("음표 '{}' 의 박자가 잘못됨", token));
    std::string_view pitches = token.substr(0, colon);
    // A rest is a step with beats but no frequencies; LengthSeconds relies on that to tell silence
    // from sound.
    if (pitches == "r" || pitches == "-") return step;
    // Takes one pitch per round. An empty pitch at the front or between two plus signs fails in
    // ParsePitch, but a trailing plus would simply end the loop, so it has its own check.
    while (!pitches.empty()) {
        const size_t plus = pitches.find('+');
        step.frequencies.push_back(ParsePitch(pitches.substr(0, plus), transpose));
        if (plus == std::string_view::npos) break;
        pitches.remove_prefix(plus + 1);
        if (pitches.empty()) throw RecipeError(fmt::format("음표 '{}' 의 화음이 '+' 로 끝남", token));
    }
    return step;
}

// Splits at any run of whitespace and appends to what is there, so the strings of a notes array
// join into one sequence. Blank text adds nothing.
void AppendSteps(const std::string& text, float transpose, std::vector<NoteStep>& steps) {
    std::istringstream words(text);
    std::string token;
    while (words >> token) steps.push_back(ParseStep(token, transpose));
}

// Turns one voice object into a checked VoiceRecipe or throws RecipeError. Transpose and repeat
// are not kept as fields: they are worked into the frequencies and the number of the steps.
VoiceRecipe ParseVoice(const Json& voice) {
    CheckKeys(voice,
              {"wave", "volume", "envelope", "duty", "slide", "vibrato", "cutoff", "cutoffEnd", "gate", "notes",
               "repeat", "transpose"},
              "성부");
    VoiceRecipe out;
    out.wave = ParseWave(voice);
    out.volume = NumberField(voice, "volume", 1.0f, 0.0f, 1.0f);
    out.duty = NumberField(voice, "duty", 0.5f, 0.05f, 0.95f);
    out.slide = NumberField(voice, "slide", 0.0f, -48.0f, 48.0f);
    out.cutoff = NumberField(voice, "cutoff", 0.0f, 0.0f, 22050.0f);
    out.cutoffEnd = NumberField(voice, "cutoffEnd", 0.0f, 0.0f, 22050.0f);
    out.gate = NumberField(voice, "gate", 1.0f, 0.05f, 1.0f);
    const float transpose = NumberField(voice, "transpose", 0.0f, -48.0f, 48.0f);
    // Fractions are cut off, so 2.9 repeats twice.
    const int repeat = static_cast<int>(NumberField(voice, "repeat", 1.0f, 1.0f, kMaxRepeat));

    // Envelope parts that are left out keep the defaults VoiceRecipe starts with.
    if (auto it = voice.find("envelope"); it != voice.end()) {
        if (!it->is_object()) throw RecipeError("'envelope' 는 객체여야 함");
        CheckKeys(*it, {"attack", "decay", "sustain", "release"}, "'envelope'");
        out.envelope.attack = NumberField(*it, "attack", out.envelope.attack, 0.0f, 10.0f);
        out.envelope.decay = NumberField(*it, "decay", out.envelope.decay, 0.0f, 10.0f);
        out.envelope.sustain = NumberField(*it, "sustain", out.envelope.sustain, 0.0f, 1.0f);
        out.envelope.release = NumberField(*it, "release", out.envelope.release, 0.0f, 10.0f);
    }
    if (auto it = voice.find("vibrato"); it != voice.end()) {
        if (!it->is_object()) throw RecipeError("'vibrato' 는 객체여야 함");
        CheckKeys(*it, {"rate", "depth"}, "'vibrato'");
        // These defaults apply only when a vibrato object is present; an empty one gives rate 5
        // and depth 0.2.
        out.vibratoRate = NumberField(*it, "rate", 5.0f, 0.0f, 40.0f);
        out.vibratoDepth = NumberField(*it, "depth", 0.2f, 0.0f, 12.0f);
    }

    auto notes = voice.find("notes");
    if (notes == voice.end()) throw RecipeError("'notes' 가 없음");
    std::vector<NoteStep> once;
    if (notes->is_string()) {
        AppendSteps(notes->get<std::string>(), transpose, once);
    } else if (notes->is_array()) {
        for (const auto& part : *notes) {
            if (!part.is_string()) throw RecipeError("'notes' 의 항목은 문자열이어야 함");
            AppendSteps(part.get<std::string>(), transpose, once);
        }
    } else {
        throw RecipeError("'notes' 는 문자열 또는 문자열 배열이어야 함");
    }
    if (once.empty()) throw RecipeError("'notes' 에 음표가 없음");
    // Checked before copying, so an oversized recipe fails without first filling memory: 78 steps
    // repeated 256 times make 19968 and pass, 79 make 20224 and fail.
    if (once.size() * static_cast<size_t>(repeat) > kMaxSteps)
        throw RecipeError(fmt::format("음표가 너무 많음 (최대 {})", kMaxSteps));
    for (int i = 0; i < repeat; ++i) out.notes.insert(out.notes.end(), once.begin(), once.end());
    return out;
}

// Accepts two forms, told apart by the presence of "voices": a list of voices, or a single voice
// written directly in the clip.
SoundRecipe ParseRecipe(const std::string& name, const Json& clip, const std::string& group) {
    if (!clip.is_object()) throw RecipeError("레시피는 객체여야 함");
    SoundRecipe recipe;
    recipe.name = name;
    recipe.group = group;
    auto voices = clip.find("voices");
    if (voices != clip.end()) {
        CheckKeys(clip, {"tempo", "volume", "loop", "voices"}, "레시피");
        if (!voices->is_array() || voices->empty()) throw RecipeError("'voices' 는 비어 있지 않은 배열이어야 함");
        for (const auto& voice : *voices) {
            if (!voice.is_object()) throw RecipeError("'voices' 의 항목은 객체여야 함");
            recipe.voices.push_back(ParseVoice(voice));
        }
    } else {
        // A single-voice recipe keeps its voice fields beside the clip's own.
        Json voice = Json::object();
        // Volume stays with the clip, and the voice keeps its default of 1; copying it too would
        // apply 0.5 twice. Unknown keys are passed on so that CheckKeys in ParseVoice reports
        // them.
        for (const auto& [key, value] : clip.items())
            if (key != "tempo" && key != "loop" && key != "volume") voice[key] = value;
        recipe.voices.push_back(ParseVoice(voice));
    }
    recipe.tempo = NumberField(clip, "tempo", 60.0f, 10.0f, 600.0f);
    recipe.volume = NumberField(clip, "volume", 0.8f, 0.0f, 1.0f);
    if (auto it = clip.find("loop"); it != clip.end()) {
        if (!it->is_boolean()) throw RecipeError("'loop' 는 true 또는 false 여야 함");
        recipe.loop = it->get<bool>();
    }
    // Comes last because the length depends on the voices, the tempo and the loop flag.
    const float length = recipe.LengthSeconds();
    if (!(length > 0.0f) || length > kMaxRecipeSeconds)
        throw RecipeError(fmt::format("길이 {:.2f} 초가 허용 범위(0 ~ {} 초) 밖임", length, kMaxRecipeSeconds));
    return recipe;
}

}  // namespace

// The voice with the most beats sets the length: voices of 4 and 6 beats at tempo 120 give 6 * 60
// / 120 = 3 seconds. Tempo must not be zero.
float SoundRecipe::SequenceSeconds() const {
    float longest = 0.0f;
    for (const auto& voice : voices) {
        float beats = 0.0f;
        for (const auto& step : voice.notes) beats += step.beats;
        longest = std::max(longest, beats);
    }
    return longest * 60.0f / tempo;
}

float SoundRecipe::LengthSeconds() const {
    const float beatSeconds = 60.0f / tempo;
    // A loop ends exactly on its last beat; adding a release tail would put a gap into the repeat.
    if (loop) return SequenceSeconds();
    float end = 0.0f;
    for (const auto& voice : voices) {
        float at = 0.0f;
        for (const auto& step : voice.notes) {
            if (!step.frequencies.empty())
                end = std::max(end, at + step.beats * beatSeconds * voice.gate +
                                        std::max(voice.envelope.release, kMinReleaseSeconds));
            at += step.beats * beatSeconds;
        }
        // Counts the full beats as well, so a closing rest or a short gate does not shorten the
        // clip.
        end = std::max(end, at);
    }
    return end;
}

// Returns 0 for text that is not a note name, which ParsePitch takes as the sign to try a number.
// Letters are upper case, so a lower-case b can only mean flat.
float NoteFrequency(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0.0f;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    int octave = 0;
    auto [end, ec] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    if (ec != std::errc() || end != name.data() + name.size() || at == name.size() || octave < 0 || octave > 9)
        return 0.0f;
    // C4 gives 5 * 12 + 0 = 60 and A4 gives 69, the 440 Hz reference. Semitones may leave 0 to 11:
    // Cb4 becomes 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2((midi - 69) / 12.0f);
}

// A fault in the file's outer structure gives an empty list, while a fault inside one recipe drops
// only that recipe. The ordered JSON type keeps the recipes in file order.
std::vector<SoundRecipe> ParseSoundRecipes(std::string_view text, std::string_view sourceName) {
    std::vector<SoundRecipe> recipes;
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Log::Errorf("사운드 레시피 파일 {} 을(를) 읽을 수 없음: JSON 형식 오류 ({})", sourceName, e.what());
        return recipes;
    }
    auto clips = document.find("clips");
    if (!document.is_object() || clips == document.end() || !clips->is_object()) {
        Log::Errorf("사운드 레시피 파일 {} 을(를) 읽을 수 없음: 'clips' 객체가 없음", sourceName);
        return recipes;
    }
    // A file without a group counts as effects; an unknown group rejects the whole file, since
    // each of its recipes would carry it.
    std::string group(kGroupEffect);
    if (auto it = document.find("group"); it != document.end()) {
        if (!it->is_string() || (*it != kGroupEffect && *it != kGroupMusic && *it != kGroupCityMusic)) {
            Log::Errorf(
                "사운드 레시피 파일 {} 을(를) 읽을 수 없음: 'group' 은 \"sfx\", \"bgm\", \"cityBgm\" 중 하나여야 함",
                sourceName);
            return recipes;
        }
        group = it->get<std::string>();
    }
    for (const auto& [name, clip] : clips->items()) {
        try {
            SoundRecipe recipe = ParseRecipe(name, clip, group);
            recipe.sourceFile = std::string(sourceName);
            recipes.push_back(std::move(recipe));
        } catch (const RecipeError& e) {
            Log::Errorf("사운드 레시피 {} 의 \"{}\" 이(가) 잘못되어 건너뜀: {}", sourceName, name, e.what());
        } catch (const Json::exception& e) {
            Log::Errorf("사운드 레시피 {} 의 \"{}\" 이(가) 잘못되어 건너뜀: {}", sourceName, name, e.what());
        }
    }
    return recipes;
}

std::vector<SoundRecipe> LoadSoundRecipeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("사운드 레시피 파일 {} 을(를) 열 수 없음", file.string());
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary strings live until the call returns, and the recipes keep their own copies. An
    // empty file ends up here as a JSON error.
    return ParseSoundRecipes(text.str(), file.string());
}

}  // namespace engine
