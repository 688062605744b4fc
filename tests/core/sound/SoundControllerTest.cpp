// The sound service over a recording audio device: music and effects by name, the random pick
// among several effects, and a missing name that is logged while the caller goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/services/SoundController.h"
#include "engine/audio/AudioService.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "support/HarnessTest.h"

namespace {

// What the device was asked to play.
struct Played {
    // Names in the order of the calls. Nothing here removes them, so a test that counts twice
    // clears the list itself.
    std::vector<std::string> effects;
    std::string music;
    bool musicLoop = false;
    bool musicPlaying = false;
    bool echo = false;
};

// Stands in for the audio device and writes each request into a record shared with the test. The
// harness takes ownership of the device, while the test keeps its own pointer to the record and
// reads it after each call.
class RecordingAudio : public engine::AudioBackend {
public:
    // Inside the initializer's parentheses the name means the parameter, so the argument is moved
    // into the member.
    explicit RecordingAudio(std::shared_ptr<Played> played) : played(std::move(played)) {}
    void PlayMusic(const engine::ClipPtr& clip, bool loop) override {
        // A null clip is recorded as an empty name and as music that is not playing.
        played->music = clip ? clip->Name() : "";
        played->musicLoop = loop;
        played->musicPlaying = clip != nullptr;
    }
    // The name and loop flag of the last music stay readable after a stop.
    void StopMusic() override { played->musicPlaying = false; }
    void SetMusicVolume(float) override {}
    bool IsMusicPlaying() const override { return played->musicPlaying; }
    float MusicTime() const override { return 0.0f; }
    void PlayEffect(const engine::ClipPtr& clip, float) override {
        // Null clips are left out, so an empty list means that no real effect reached the device.
        if (clip) played->effects.push_back(clip->Name());
    }
    void StopEffects() override {}
    void SetEffectsVolume(float) override {}
    // Effects never end here: this is the number recorded since the list was last cleared.
    int PlayingEffectCount() const override { return static_cast<int>(played->effects.size()); }
    void SetEcho(bool on) override { played->echo = on; }
    void Update(float) override {}

private:
    std::shared_ptr<Played> played;
};

class SoundTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The record is passed as a shared copy, and the device is in place before the sound
        // service is created.
        StartHarness({}, std::make_unique<RecordingAudio>(played));
        sound = SoundController::Create();
        harness->RunFrames(1);
    }

    // Made together with the fixture, so it exists before SetUp hands it to the device.
    std::shared_ptr<Played> played = std::make_shared<Played>();
    SoundController* sound = nullptr;
};

}  // namespace

TEST_F(SoundTest, TablesHoldTheNamesTheGamePlays) {
    for (const char* name : {"titleBGM", "battleBGM1", "bossBattle", "dialogueBGM"})
        EXPECT_TRUE(sound->bgmDictionary.ContainsKey(name)) << name;
    for (const char* name : {"clickBtn", "buildStart", "buyItem", "attack0", "attack3", "demolition"})
        EXPECT_TRUE(sound->sfxDictionary.ContainsKey(name)) << name;
    EXPECT_GE(sound->cityBgmDictionary.Count(), 2u);
    EXPECT_FALSE(sound->sfxDictionary.ContainsKey("titleBGM")) << "music is not an effect";
    EXPECT_EQ(SoundController::Instance(), sound);
}

TEST_F(SoundTest, OneNameEffectReturnsItsLengthAndIsRemembered) {
    const float length = sound->PlaySFX("clickBtn");
    EXPECT_GT(length, 0.0f);
    // The expected length comes from the audio service's own clip, so the test holds whatever the
    // recipe's length is.
    EXPECT_FLOAT_EQ(length, engine::AudioService::Get().FindClip("clickBtn")->Length());
    EXPECT_EQ(sound->lastSFXName, "clickBtn");
    sound->PlaySFX("buildStart");
    EXPECT_EQ(played->effects, (std::vector<std::string>{"clickBtn", "buildStart"})) << "effects overlap";
}

TEST_F(SoundTest, MissingNamesAreLoggedAndTheCallerGoesOn) {
    EXPECT_FLOAT_EQ(sound->PlaySFX("noSuchSound"), 0.0f);
    EXPECT_TRUE(engine::Log::Contains("noSuchSound 에 해당하는 SFX Key가 없음! "));
    // The name is remembered even though nothing was played.
    EXPECT_EQ(sound->lastSFXName, "noSuchSound");
    EXPECT_TRUE(played->effects.empty());

    // Music has to be running first, or the later check that a missing track stops it would prove
    // nothing.
    sound->PlayBGM("titleBGM", true);
    EXPECT_TRUE(played->musicPlaying);
    EXPECT_EQ(played->music, "titleBGM");
    EXPECT_TRUE(played->musicLoop);
    sound->PlayBGM("noSuchTrack", true);
    EXPECT_TRUE(engine::Log::Contains("noSuchTrack 에 해당하는 BGM Key가 없음! "));
    EXPECT_FALSE(played->musicPlaying) << "the music that played has stopped";

    // The first call logged the same text; without clearing, the check below would pass on that
    // old line.
    engine::Log::Clear();
    // Both choices are missing, so the random pick fails whichever it takes.
    sound->PlaySFX("noSuchSound", "noSuchSound");
    EXPECT_TRUE(engine::Log::Contains("noSuchSound 에 해당하는 SFX Key가 없음! "));
}

TEST_F(SoundTest, SeveralNamesArePickedAboutEquallyOften) {
    std::map<std::string, int> count;
    // With equal chances each name is expected 1000 times with a standard deviation of about 22,
    // so a margin of 120 makes a chance failure very unlikely.
    for (int i = 0; i < 2000; ++i) sound->PlaySFX("hit1", "hit2");
    for (const std::string& name : played->effects) ++count[name];
    // Comes before the lookups below, because indexing the map with an absent name would add it.
    EXPECT_EQ(count.size(), 2u);
    EXPECT_NEAR(count["hit1"], 1000, 120);
    EXPECT_NEAR(count["hit2"], 1000, 120);

    played->effects.clear();
    count.clear();
    // Four names at 1 in 4 give 1000 each, with a deviation of about 27 against the margin of 150.
    for (int i = 0; i < 4000; ++i) sound->PlaySFX("attack0", "attack1", "attack2", "attack3");
    for (const std::string& name : played->effects) ++count[name];
    // The loop below visits just the names that were played, so a name never picked has to be
    // caught here.
    ASSERT_EQ(count.size(), 4u);
    for (const auto& [name, n] : count) EXPECT_NEAR(n, 1000, 150) << name;
    EXPECT_TRUE(sound->lastSFXName.empty()) << "only the one-name form remembers its name";
}

TEST_F(SoundTest, StopAndEcho) {
    sound->PlayBGM("dialogueBGM", false);
    EXPECT_FALSE(played->musicLoop);
    sound->StopBGM();
    EXPECT_FALSE(played->musicPlaying);
    sound->SetEcho(true);
    EXPECT_TRUE(played->echo);
}

TEST_F(SoundTest, DuplicateServiceDestroysItself) {
    SoundController* second = SoundController::Create();
    // The duplicate is gone after this frame, so its pointer is compared below but not followed.
    harness->RunFrames(1);
    EXPECT_EQ(SoundController::Instance(), sound);
    EXPECT_NE(SoundController::Instance(), second);
    // The first service must keep its filled tables when the duplicate goes away.
    EXPECT_GT(sound->sfxDictionary.Count(), 10u);
}
