// The synthesiser: pitch, level, click-free edges, loops folding their tails, and the shipped recipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Reads one clip body through the real parser, so the tests write recipes just as the data files
// do.
SoundRecipe Parse(const std::string& clip) {
    auto recipes = ParseSoundRecipes(R"({"clips":{"x":)" + clip + "}}", "test.json");
    // EXPECT and not ASSERT: ASSERT returns without a value and so can't be used in a function
    // that returns one. The fallback below lets the test carry on with an empty recipe.
    EXPECT_EQ(recipes.size(), 1u) << clip;
    return recipes.empty() ? SoundRecipe{} : recipes[0];
}

// Largest absolute sample in [from, to). The end is limited to the buffer, so the default means
// "up to the last sample". Samples are widened to int, where -32768 has a positive counterpart.
// Callers pass seconds * 44100, which is cut down to a whole index.
int Peak(const std::vector<int16_t>& pcm, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, pcm.size()); ++i) peak = std::max(peak, std::abs(int(pcm[i])));
    return peak;
}

// Upward zero crossings in [from, to).
int Crossings(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    // Counts only the step from negative to zero or above, so a plain tone scores once per cycle.
    // It starts at from + 1 because it looks one sample back. The end is not limited here: the
    // caller must keep it within the buffer.
    int count = 0;
    for (size_t i = from + 1; i < to; ++i) count += pcm[i - 1] < 0 && pcm[i] >= 0;
    return count;
}

}  // namespace

// Every waveform sounds at the pitch asked for, a slide ends an octave up, chords too.
TEST(Synthesizer, PitchOfEachWaveform) {
    for (const char* wave : {"sine", "triangle", "square", "saw"}) {
        // Sustain 1 holds the level steady, and the window from sample 8820 to 35280 stays clear
        // of the note's attack and release. It spans 0.6 s, so 440 Hz gives 0.6 * 440 = 264
        // cycles.
        auto pcm =
            Synthesize(Parse(std::string(R"({"wave":")") + wave + R"(","notes":"A4:1","envelope":{"sustain":1}})"));
        // 0.2 s to 0.8 s of a 440 Hz tone
        EXPECT_NEAR(Crossings(pcm, 8820, 35280), 264, 2) << wave;
    }
    // A slide of 12 semitones doubles the frequency over the note. The first 0.1 s holds about 22
    // cycles; the last 0.1 s holds a little under 44, as the pitch is still rising there.
    auto slid = Synthesize(Parse(R"({"notes":"A3:1","slide":12,"envelope":{"sustain":1}})"));
    EXPECT_NEAR(Crossings(slid, 0, 4410), 22, 2);       // starts near 220 Hz
    EXPECT_NEAR(Crossings(slid, 39690, 44100), 43, 2);  // ends near 440 Hz
}

TEST(Synthesizer, LevelFollowsVolumeAndStaysUnderFullScale) {
    auto quiet = Synthesize(Parse(R"({"volume":0.25,"notes":"A4:0.5","envelope":{"sustain":1}})"));
    // A quarter of full scale is about 8192, and the peak may be 400 off.
    EXPECT_NEAR(Peak(quiet), 0.25 * 32767, 400);
    // five loud voices mixed: scaled down, never clipped
    auto loud =
        Synthesize(Parse(R"({"volume":1,"voices":[{"wave":"square","notes":"A2:0.5"},{"wave":"square","notes":"A2:0.5"},
        {"wave":"saw","notes":"A2:0.5"},{"wave":"noise","notes":"22050:0.5"},{"wave":"square","notes":"A2:0.5"}]})"));
    // The two limits work together: the upper one shows that the mix was scaled below full scale,
    // the lower one that it was not turned down further than needed.
    EXPECT_LE(Peak(loud), 0.96 * 32767);
    EXPECT_GE(Peak(loud), 0.9 * 32767);
    // a chord is no much louder than one of its notes
    auto one = Synthesize(Parse(R"({"volume":0.3,"notes":"C4:0.5","envelope":{"sustain":1}})"));
    // Three notes simply added could peak near three times the level of one, so the limit of twice
    // shows that chords are evened out.
    auto chord = Synthesize(Parse(R"({"volume":0.3,"notes":"C4+E4+G4:0.5","envelope":{"sustain":1}})"));
    EXPECT_LE(Peak(chord), 2 * Peak(one));
}

TEST(Synthesizer, NotesStartAndEndWithoutAClick) {
    // The hardest case for a click: a square wave at full volume jumps straight to its peak, and
    // attack and release are both zero. Low first and last samples therefore show that a short
    // ramp is applied even then.
    auto pcm = Synthesize(Parse(
        R"({"wave":"square","volume":1,"notes":"A4:0.2 r:0.1 A4:0.2","envelope":{"attack":0,"release":0,"sustain":1}})"));
    EXPECT_LT(std::abs(pcm.front()), 1000);
    EXPECT_LT(std::abs(pcm.back()), 1000);
    // the rest between the notes is silent once the shortest release has passed
    EXPECT_EQ(Peak(pcm, 0.21 * 44100, 0.29 * 44100), 0);
}

TEST(Synthesizer, LoopFoldsTheReleaseTailOntoItsStart) {
    // The opening brace is missing on purpose: each use puts it in front together with its own
    // "loop" value, so the two recipes differ in nothing else.
    const char* body = R"("notes":"r:0.5 A4:0.5","envelope":{"sustain":1,"release":0.3}})";
    auto once = Synthesize(Parse(std::string(R"({"loop":false,)") + body));
    auto looped = Synthesize(Parse(std::string(R"({"loop":true,)") + body));
    // The note ends at 1.0 s and its release adds 0.3 s. The looped version below stays at 1.0 s,
    // since a longer buffer would break the beat on each round.
    EXPECT_EQ(once.size(), size_t(1.3 * 44100));
    EXPECT_EQ(looped.size(), size_t(1.0 * 44100));
    // Played once, the opening rest is silent, so whatever the looped version has there comes from
    // the folded tail.
    EXPECT_EQ(Peak(once, 0, 0.45 * 44100), 0);
    EXPECT_GT(Peak(looped, 0, 0.1 * 44100), 1000);  // the tail rings on at the loop's start
    // The folded tail covers only the first 0.3 s, so the rest is silent again from there until
    // the note at 0.5 s.
    EXPECT_EQ(Peak(looped, 0.35 * 44100, 0.5 * 44100), 0);
}

TEST(Synthesizer, SameRecipeSameSamples) {
    // One voice is noise, so this also requires the noise to come from a sequence that repeats
    // with each call.
    auto recipe = Parse(R"({"voices":[{"wave":"noise","notes":"3000:0.2","cutoff":2000},{"notes":"C5:0.2"}]})");
    EXPECT_EQ(Synthesize(recipe), Synthesize(recipe));
}

// The shipped recipes hold every sound the game plays, load without a fault and sound.
TEST(Synthesizer, ShippedRecipesCoverTheGame) {
    // Must come before the load: each line found in the log afterwards counts as a fault of the
    // shipped recipes.
    Log::Clear();
    AudioSystem audio;
    EXPECT_GT(audio.LoadClips(std::string(MAYORHERO_SOURCE_DATA_DIR) + "/sound"), 0);
    // Reports each logged line as a failure of its own, so one run shows all the faults.
    for (const auto& line : Log::Lines()) ADD_FAILURE() << line.text;

    // Names are looked up exactly as written here, so renaming or removing one of these recipes
    // fails the test.
    const std::set<std::string> effects = {"clickBtn",
                                           "buildStart",
                                           "buyItem",
                                           "fullCharging",
                                           "dash",
                                           "finishAttack",
                                           "attack0",
                                           "attack1",
                                           "attack2",
                                           "attack3",
                                           "explode",
                                           "charging",
                                           "energyExplosion",
                                           "enemyBuff",
                                           "moratoriumRange",
                                           "thunderKnightKnockBack",
                                           "shadowRunnerShadowHide",
                                           "smallExplosion",
                                           "rangeMini",
                                           "consume",
                                           "summonEnergyBall",
                                           "swing",
                                           "heartBeat",
                                           "equip",
                                           "dequip",
                                           "showItem",
                                           "defense",
                                           "parrying",
                                           "buildingHit",
                                           "hit1",
                                           "hit2",
                                           "hit3",
                                           "hit4",
                                           "demolition"};
    const std::set<std::string> music = {"titleBGM", "bossMeet", "bossBattle", "battleBGM1"};
    for (const auto& name : effects) {
        auto clip = audio.FindClip(name);
        // ASSERT guards the uses of the clip below; it also ends the whole test at the first
        // missing name.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Group(), "sfx") << name;
        EXPECT_FALSE(clip->LoopsSeamlessly()) << name;
        // Effects must be short but not empty: longer than 0.01 s and under 3 s.
        EXPECT_GT(clip->Length(), 0.01f) << name;
        EXPECT_LT(clip->Length(), 3.0f) << name;
    }
    for (const auto& name : music) {
        auto clip = audio.FindClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Group(), "bgm") << name;
        EXPECT_TRUE(clip->LoopsSeamlessly()) << name;
    }
    // The loop below would pass on an empty group without checking anything; this count rules that
    // out.
    EXPECT_GE(audio.ClipsOfGroup("cityBgm").size(), 2u);
    for (const auto& clip : audio.ClipsOfGroup("cityBgm")) EXPECT_TRUE(clip->LoopsSeamlessly()) << clip->Name();

    // every clip sounds, under full scale, and every effect starts softly
    for (const auto& group : {"sfx", "bgm", "cityBgm"}) {
        // Walks whole groups, so clips that are not in the name lists above are measured too.
        for (const auto& clip : audio.ClipsOfGroup(group)) {
            const auto& pcm = clip->Samples();
            // At least a tenth of full scale, about 3277, so a recipe that loads but is almost
            // silent fails.
            EXPECT_GT(Peak(pcm), 0.1 * 32767) << clip->Name();
            EXPECT_LE(Peak(pcm), 0.96 * 32767) << clip->Name();
            if (std::string(group) == "sfx") {
                // Only effects are held to a soft first sample. A looping clip may rightly begin
                // with the release tail folded onto its start.
                EXPECT_LT(std::abs(pcm.front()), 2000) << clip->Name();
            }
        }
    }
}
