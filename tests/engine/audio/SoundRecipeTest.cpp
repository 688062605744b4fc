// Sound recipes: note names, clip lengths, and broken recipes rejected with a Korean line naming the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Places the body as the clip "bad" next to a valid clip "good". The body is raw JSON and may be
// any value, even a plain string; the two braces added at the end close "clips" and the root
// object.
std::string OneClip(const std::string& body) {
    return R"({"group":"sfx","clips":{"good":{"notes":"A4:0.1"},"bad":)" + body + "}}";
}

}  // namespace

TEST(SoundRecipe, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    // Pitches are in equal temperament around A4 = 440 Hz: C#5 lies 4 semitones above, 440 *
    // 2^(4/12) = 554.365. The octave number belongs to the letter before the accidental is
    // applied, so Cb4 is the B just below C4, at 246.942 Hz.
    for (auto c : std::vector<Case>{{"A4", 440.0f},
                                    {"A3", 220.0f},
                                    {"C4", 261.626f},
                                    {"C#5", 554.365f},
                                    {"Bb3", 233.082f},
                                    {"E2", 82.407f},
                                    {"Cb4", 246.942f},
                                    {"H4", 0.0f},
                                    {"A", 0.0f},
                                    {"A10", 0.0f},
                                    {"a4", 0.0f},
                                    {"A4x", 0.0f},
                                    {"", 0.0f}}) {
        // A name that can't be read gives 0 Hz: an unknown or lower-case letter, a missing or
        // two-digit octave, or trailing characters.
        EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
    }
}

// Length of a clip: the sequence at its tempo, plus the last release tail unless it loops.
TEST(SoundRecipe, ClipLengthFromTempoNotesAndRelease) {
    struct Case {
        const char* recipe;
        float seconds;
    };
    // Without a tempo a beat lasts 1 s; at tempo 120 it lasts 0.5 s. So "A4:1 C5:2" takes 1.5 s,
    // plus 0.1 s of release = 1.6 s. With gate 0.5 the note is let go at 0.5 s and has faded by
    // 0.7 s, so the 1 s sequence decides. In the two-voice case the second voice has one beat
    // repeated four times, 2 s against 0.5 s. The notes of a chord share one duration.
    for (auto c : std::vector<Case>{
             {R"({"notes":"A4:1","envelope":{"release":0.25}})", 1.25f},
             {R"({"tempo":120,"notes":"A4:1 C5:2","envelope":{"release":0.1}})", 1.6f},
             // a rest at the end outlasts the release of the note before it
             {R"({"tempo":120,"notes":"A4:1 r:1","envelope":{"release":0.1}})", 1.0f},
             {R"({"tempo":120,"loop":true,"notes":"A4:1 C5:2","envelope":{"release":0.5}})", 1.5f},
             // a short gate releases early
             {R"({"notes":"A4:1","gate":0.5,"envelope":{"release":0.2}})", 1.0f},
             // the longest voice sets the length; repeat multiplies the sequence
             {R"({"tempo":120,"loop":true,"voices":[{"notes":"A4:1"},{"notes":"C4:0.5 E4:0.5","repeat":4}]})", 2.0f},
             {R"({"notes":"A4+C5+E5:0.5","envelope":{"release":0.05}})", 0.55f}}) {
        Log::Clear();
        auto recipes = ParseSoundRecipes(std::string(R"({"clips":{"x":)") + c.recipe + "}}", "test.json");
        // ASSERT, since the lines below index the first recipe.
        ASSERT_EQ(recipes.size(), 1u) << c.recipe;
        EXPECT_NEAR(recipes[0].LengthSeconds(), c.seconds, 1e-4f) << c.recipe;
        AudioClip clip(recipes[0]);
        // A clip holds a whole number of samples, so it may differ from the recipe's length by up
        // to one sample.
        EXPECT_NEAR(clip.Length(), c.seconds, 1.0f / kAudioSampleRate) << c.recipe;
        // Building a clip and asking for its length must not synthesise it. This check has to stay
        // ahead of the Samples() call, which needs the finished sound.
        EXPECT_FALSE(clip.IsSynthesized());
        EXPECT_EQ(clip.Samples().size(), clip.SampleCount());
    }
}

// Each fault leaves that one clip out with a Korean line naming the file and the clip; the good
// clip of the same file still loads.
TEST(SoundRecipe, BrokenRecipeIsRejectedAndNamed) {
    // The body is the JSON value of the clip "bad"; the reason is a fragment its log line must
    // contain.
    struct Case {
        const char* body;
        const char* reason;
    };
    // Misspelt keys such as "envelop" are faults and are not passed over, and "wave" is not
    // accepted beside "voices". In the last row a beat takes 60 / 10 = 6 s, so 1000 beats repeated
    // 256 times would be 1,536,000 s; the length has to be refused before any samples are made.
    for (auto c : std::vector<Case>{{R"({"wave":"kazoo","notes":"A4:1"})", "알 수 없는 파형"},
                                    {R"({"notes":"H4:1"})", "음높이"},
                                    {R"({"notes":"A4"})", "형식"},
                                    {R"({"notes":"A4:0"})", "박자"},
                                    {R"({"notes":"A4:-1"})", "박자"},
                                    {R"({"notes":"A4+:1"})", "화음"},
                                    {R"({"notes":""})", "음표가 없음"},
                                    {R"({"wave":"sine"})", "'notes' 가 없음"},
                                    {R"({"notes":[1,2]})", "문자열"},
                                    {R"({"volume":3,"notes":"A4:1"})", "범위"},
                                    {R"({"volume":"loud","notes":"A4:1"})", "숫자"},
                                    {R"({"tempo":0,"notes":"A4:1"})", "범위"},
                                    {R"({"notes":"A4:1","envelope":{"sustain":2}})", "범위"},
                                    {R"({"notes":"A4:1","envelop":{}})", "알 수 없는 항목"},
                                    {R"({"loop":"yes","notes":"A4:1"})", "loop"},
                                    {R"({"voices":[]})", "voices"},
                                    {R"({"voices":[{"notes":"A4:1"}],"wave":"sine"})", "알 수 없는 항목"},
                                    {R"("A4:1")", "객체"},
                                    // a clip far too long to allocate
                                    {R"({"tempo":10,"notes":"A4:1000","repeat":256})", "길이"}}) {
        // Cleared for each row, because the count of lines below must cover this row alone.
        Log::Clear();
        Log::SetQuiet(true);
        auto recipes = ParseSoundRecipes(OneClip(c.body), "data/sound/broken.json");
        Log::SetQuiet(false);
        ASSERT_EQ(recipes.size(), 1u) << c.body;
        EXPECT_EQ(recipes[0].name, "good");
        // Exactly one line: the good clip logs nothing and the bad one is reported once.
        ASSERT_EQ(Log::Lines().size(), 1u) << c.body;
        const std::string& line = Log::Lines()[0].text;
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Error);
        EXPECT_NE(line.find("data/sound/broken.json"), std::string::npos) << line;
        EXPECT_NE(line.find("\"bad\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << c.body << " -> " << line;
    }
}

TEST(SoundRecipe, BrokenFileGivesNoClipsAndNamesTheFile) {
    // Here the fault lies in the file as a whole. The first text lacks its last two braces, so
    // even the complete clip "a" is dropped; others have no "clips", an array as root, or an
    // unknown group.
    for (const char* text :
         {R"({"clips":{"a":{"notes":"A4:1"})", R"({"sounds":{}})", R"([1,2])", R"({"group":"voice","clips":{}})", ""}) {
        Log::Clear();
        Log::SetQuiet(true);
        auto recipes = ParseSoundRecipes(text, "data/sound/odd.json");
        Log::SetQuiet(false);
        EXPECT_TRUE(recipes.empty()) << text;
        EXPECT_TRUE(Log::Contains("사운드 레시피 파일 data/sound/odd.json")) << text;
    }
}

TEST(SoundRecipe, LoadClipsFromFolderSkipsFaultsAndKeepsFirstOfAName) {
    const auto dir = std::filesystem::temp_directory_path() / "mayorhero_h2_recipes";
    // Clears what an earlier run may have left behind; a failed ASSERT below returns before the
    // clean-up at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before LoadClips reads it.
    std::ofstream(dir / "a.json")
        << R"({"group":"bgm","clips":{"song":{"loop":true,"notes":"A3:2"},"bad":{"notes":"Q:1"}}})";
    std::ofstream(dir / "b.json") << R"({"clips":{"song":{"notes":"A4:1"},"beep":{"notes":"A5:0.1"}}})";
    std::ofstream(dir / "c.json") << "not json";
    std::ofstream(dir / "readme.txt") << "ignored";

    Log::Clear();
    Log::SetQuiet(true);
    AudioSystem audio;
    // Counts only clips really added: "song" from a.json and "beep" from b.json. The bad clip, the
    // second "song" and the unreadable c.json don't count, and none of them stops the rest from
    // loading.
    EXPECT_EQ(audio.LoadClips(dir), 2);
    EXPECT_EQ(audio.LoadClips(dir / "missing"), 0);
    Log::SetQuiet(false);

    ASSERT_NE(audio.FindClip("song"), nullptr);
    EXPECT_EQ(audio.FindClip("song")->Group(), "bgm");  // a.json comes first and keeps the name
    // Two beats of 1 s, with no release tail because this clip loops. The "song" in b.json has a
    // single beat.
    EXPECT_FLOAT_EQ(audio.FindClip("song")->Length(), 2.0f);
    ASSERT_NE(audio.FindClip("beep"), nullptr);
    // b.json names no group, so its clips go to "sfx".
    EXPECT_EQ(audio.FindClip("beep")->Group(), "sfx");
    EXPECT_EQ(audio.FindClip("bad"), nullptr);
    EXPECT_TRUE(Log::Contains((dir / "a.json").string()));
    EXPECT_TRUE(Log::Contains((dir / "c.json").string()));
    EXPECT_TRUE(Log::Contains("\"song\" 이(가) 이미 있어"));
    EXPECT_TRUE(Log::Contains((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}
