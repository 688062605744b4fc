// The audio system on the silent device: music loop and stop, overlapping one-shots, volumes, echo, names.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A clip of `seconds` of silence: the silent device only needs the length.
ClipPtr Clip(const std::string& name, float seconds) {
    // The cast cuts a fractional sample count down to a whole one, and the vector fills itself
    // with zeros. A clip of 0.5 s gets half of kAudioSampleRate samples.
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(size_t(seconds * kAudioSampleRate)));
}

// A system with four clips of known length on a silent device. The AudioSystem owns the device
// through its unique_ptr, and the raw pointer is kept only so that a test can look at what reached
// the device.
struct Fixture {
    // Must stay declared before audio: members are initialised in this order, and audio's
    // initialiser reads this pointer.
    NullAudioBackend* device;
    AudioSystem audio;
    Fixture() : device(new NullAudioBackend), audio(std::unique_ptr<AudioBackend>(device)) {
        audio.AddClip(Clip("song", 4.0f));
        audio.AddClip(Clip("jingle", 2.0f));
        audio.AddClip(Clip("hit", 0.5f));
        audio.AddClip(Clip("coin", 1.0f));
    }
    // Advances the system in steps of 1/60 s, as a frame loop would. Adding 0.5 rounds to the
    // nearest frame count, so a product that lands just under a whole number loses no frame: 0.25
    // s gives 15 updates and 1.1 s gives 66.
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) audio.Update(1.0f / 60.0f);
    }
};

}  // namespace

TEST(AudioSystem, MissingNameReadsAsNull) {
    Fixture f;
    EXPECT_EQ(f.audio.FindClip("nope"), nullptr);
    EXPECT_EQ(f.audio.FindClip(""), nullptr);
    EXPECT_EQ(f.audio.FindClip("song")->Name(), "song");
    // null clips are ignored by both sources
    f.audio.Effects().PlayOneShot(f.audio.FindClip("nope"));
    f.audio.Music().Play(f.audio.FindClip("nope"), true);
    EXPECT_EQ(f.audio.Effects().PlayingCount(), 0);
    EXPECT_FALSE(f.audio.Music().IsPlaying());
}

TEST(AudioSystem, MusicLoopsAndWrapsItsTime) {
    Fixture f;
    f.audio.Music().Play(f.audio.FindClip("song"), true);
    f.Run(1.5f);
    EXPECT_TRUE(f.audio.Music().IsPlaying());
    EXPECT_EQ(f.device->MusicName(), "song");
    // The time is a sum of 90 float steps, so it is compared with a tolerance.
    EXPECT_NEAR(f.audio.Music().Time(), 1.5f, 1e-3f);
    // Exactly one length of the 4 s song: 1.5 + 4.0 = 5.5 s, which wraps back to 1.5 s.
    f.Run(4.0f);
    EXPECT_TRUE(f.audio.Music().IsPlaying());
    EXPECT_NEAR(f.audio.Music().Time(), 1.5f, 1e-3f);
    f.audio.Music().Stop();
    EXPECT_FALSE(f.audio.Music().IsPlaying());
    EXPECT_EQ(f.audio.Music().Time(), 0.0f);
    // Stop has to reach the device as well as reset the source, so both sides are checked.
    EXPECT_EQ(f.device->MusicName(), "");
}

TEST(AudioSystem, MusicWithoutLoopEndsAndPlayRestarts) {
    Fixture f;
    f.audio.Music().Play(f.audio.FindClip("jingle"), false);
    f.Run(1.0f);
    EXPECT_TRUE(f.audio.Music().IsPlaying());
    // Brings the total to 2.1 s, just past the end of the 2 s jingle.
    f.Run(1.1f);
    EXPECT_FALSE(f.audio.Music().IsPlaying());
    EXPECT_EQ(f.audio.Music().Time(), 0.0f);
    // the source keeps its clip: Play starts it again from the top (the city's random playlist)
    EXPECT_EQ(f.audio.Music().Clip()->Name(), "jingle");
    f.audio.Music().Play();
    EXPECT_TRUE(f.audio.Music().IsPlaying());
    EXPECT_EQ(f.audio.Music().Time(), 0.0f);
    // a new clip replaces the old one at once and starts from the top
    f.Run(0.5f);
    f.audio.Music().Play(f.audio.FindClip("song"), true);
    EXPECT_EQ(f.device->MusicName(), "song");
    // The jingle had played for half a second before the switch, so a zero here shows that the old
    // position was not carried over.
    EXPECT_EQ(f.audio.Music().Time(), 0.0f);
    // setting another clip stops the playing one; without a clip Play plays nothing
    f.audio.Music().SetClip(f.audio.FindClip("jingle"));
    EXPECT_FALSE(f.audio.Music().IsPlaying());
    f.audio.Music().SetClip(nullptr);
    f.audio.Music().Play();
    EXPECT_FALSE(f.audio.Music().IsPlaying());
}

TEST(AudioSystem, OneShotsOverlapAndEndOnTheirOwn) {
    Fixture f;
    auto& fx = f.audio.Effects();
    fx.PlayOneShot(f.audio.FindClip("coin"), 0.5f);
    f.Run(0.25f);
    fx.PlayOneShot(f.audio.FindClip("hit"));
    fx.PlayOneShot(f.audio.FindClip("hit"));
    EXPECT_EQ(fx.PlayingCount(), 3);
    // music is untouched by effects
    f.audio.Music().Play(f.audio.FindClip("song"), true);
    // The coin is now 0.75 s into its 1 s. The hits began at 0.25 s and have had their full 0.5 s.
    f.Run(0.5f);  // the hits are over, the coin plays on
    // ASSERT, because the next lines index the first shot and must not run on an empty list.
    ASSERT_EQ(fx.PlayingCount(), 1);
    EXPECT_EQ(f.device->Shots()[0].clip->Name(), "coin");
    EXPECT_FLOAT_EQ(f.device->Shots()[0].volume, 0.5f);
    // Takes the coin to 1.05 s, past its end.
    f.Run(0.3f);
    EXPECT_EQ(fx.PlayingCount(), 0);
    EXPECT_TRUE(f.audio.Music().IsPlaying());

    fx.PlayOneShot(f.audio.FindClip("coin"));
    fx.PlayOneShot(f.audio.FindClip("hit"));
    // Cuts off two shots that have only just started; the music has to play on.
    fx.Stop();
    EXPECT_EQ(fx.PlayingCount(), 0);
    EXPECT_TRUE(f.audio.Music().IsPlaying());
    // The history lists shots in the order they started, and keeps those that ended or were
    // stopped.
    EXPECT_EQ(f.device->EffectHistory(), (std::vector<std::string>{"coin", "hit", "hit", "coin", "hit"}));
}

TEST(AudioSystem, VolumesMultiplyAndStayInRange) {
    Fixture f;
    // The first three values are set on the system, the last two are what the device must then
    // report.
    struct Case {
        float master, music, effects, deviceMusic, deviceEffects;
    };
    // The device gets master times source volume, each limited to 0..1 first. Row two gives 0.5 *
    // 0.5 = 0.25 and 0.5 * 0.8 = 0.4. In row four, master 2 counts as 1, music -1 as 0 and effects
    // 1.5 as 1. A NaN volume counts as 0.
    for (auto c : std::vector<Case>{{1.0f, 0.5f, 1.0f, 0.5f, 1.0f},
                                    {0.5f, 0.5f, 0.8f, 0.25f, 0.4f},
                                    {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                                    {2.0f, -1.0f, 1.5f, 0.0f, 1.0f},
                                    {1.0f, std::nanf(""), 0.3f, 0.0f, 0.3f}}) {
        // Every row sets all three volumes, so nothing carries over from the row before although
        // the fixture is shared.
        f.audio.SetMasterVolume(c.master);
        f.audio.Music().SetVolume(c.music);
        f.audio.Effects().SetVolume(c.effects);
        EXPECT_FLOAT_EQ(f.device->MusicVolume(), c.deviceMusic);
        EXPECT_FLOAT_EQ(f.device->EffectsVolume(), c.deviceEffects);
        // A NaN fails every comparison, so this pair also shows that none was stored.
        EXPECT_GE(f.audio.Music().Volume(), 0.0f);
        EXPECT_LE(f.audio.Music().Volume(), 1.0f);
    }
    // the shot's own volume is kept in range too
    f.audio.Effects().PlayOneShot(f.audio.FindClip("hit"), 7.0f);
    // The shot's volume is held apart from the source's: the last row left the effects at 0.3, yet
    // the shot reads 1.0.
    EXPECT_FLOAT_EQ(f.device->Shots().back().volume, 1.0f);
}

TEST(AudioSystem, EchoSwitchReachesTheDevice) {
    Fixture f;
    EXPECT_FALSE(f.audio.Echo());
    f.audio.SetEcho(true);
    EXPECT_TRUE(f.audio.Echo());
    EXPECT_TRUE(f.device->EchoOn());
    f.audio.SetEcho(false);
    EXPECT_FALSE(f.device->EchoOn());
}

TEST(AudioSystem, NameTakenKeepsTheFirstClip) {
    Fixture f;
    Log::Clear();
    Log::SetQuiet(true);
    // The rival clip is 9 s long, so the length read below tells which of the two was kept.
    EXPECT_FALSE(f.audio.AddClip(Clip("song", 9.0f)));
    Log::SetQuiet(false);
    EXPECT_FLOAT_EQ(f.audio.FindClip("song")->Length(), 4.0f);
    // The line can still be found although it was logged while quiet.
    EXPECT_TRUE(Log::Contains("\"song\""));
    EXPECT_EQ(f.audio.ClipCount(), 4);
}

TEST(AudioSystem, ClipsOfAGroupInLoadOrder) {
    AudioSystem audio;
    auto recipes = ParseSoundRecipes(
        R"({"group":"cityBgm","clips":{"day":{"loop":true,"notes":"A3:1"},"night":{"loop":true,"notes":"A3:1"}}})",
        "city.json");
    for (auto& r : recipes) audio.AddClip(std::make_shared<AudioClip>(r));
    audio.AddClip(Clip("hit", 0.1f));
    auto city = audio.ClipsOfGroup("cityBgm");
    ASSERT_EQ(city.size(), 2u);
    EXPECT_EQ(city[0]->Name(), "day");
    EXPECT_EQ(city[1]->Name(), "night");
    // "hit" was built from a name and samples without a group, and it is listed under "sfx".
    EXPECT_EQ(audio.ClipsOfGroup("sfx").size(), 1u);
    // A group without clips gives an empty list.
    EXPECT_TRUE(audio.ClipsOfGroup("bgm").empty());
}
