// The SDL2_mixer device on SDL's dummy driver: music runs on the audio thread, one-shots overlap, fallback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlAudio.h"

using namespace engine;

namespace {

// Builds a clip through the JSON recipe parser, so tests need no sound files. Tone("loop", 0.2f,
// true) yields one clip with "loop":true and the note "A4:0.2". The name goes into the JSON
// unescaped, so it must hold no quotes or backslashes.
ClipPtr Tone(const std::string& name, float seconds, bool loop = false) {
    SoundRecipe recipe = ParseSoundRecipes(
        fmt::format(R"({{"clips":{{"{}":{{"loop":{},"notes":"A4:{}"}}}}}})", name, loop, seconds), "test.json")[0];
    return std::make_shared<AudioClip>(recipe);
}

// Waits on the audio thread for `done`, at most a few seconds of wall time (never a speed check).
bool WaitFor(const std::function<bool()>& done) {
    // 500 polls of 10 ms give about 5 seconds. The check after the loop catches a change during
    // the last sleep.
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class SdlAudio : public ::testing::Test {
protected:
    // Set before each test because SDL reads the variable when audio is opened. This also undoes
    // the driver name that the fallback test leaves behind.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

}  // namespace

TEST_F(SdlAudio, MusicPlaysLoopsAndStops) {
    auto device = SdlMixerAudioBackend::Create();
    // Create hands back a silent backend when no device opens, so a non-null pointer alone would
    // not prove that SDL is in use.
    ASSERT_NE(dynamic_cast<SdlMixerAudioBackend*>(device.get()), nullptr);
    AudioSystem audio(std::move(device));
    auto once = Tone("once", 0.2f);
    auto loop = Tone("loop", 0.2f, true);

    audio.Music().Play(once, false);
    EXPECT_TRUE(audio.Music().IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !audio.Music().IsPlaying(); }));
    EXPECT_EQ(audio.Music().Time(), 0.0f);

    audio.Music().Play(loop, true);
    EXPECT_TRUE(WaitFor([&] { return audio.Music().Time() > 0.05f; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // twice the clip's length
    EXPECT_TRUE(audio.Music().IsPlaying());
    // After two lengths the position is still below one length, so it wraps at the loop point
    // instead of growing.
    EXPECT_LT(audio.Music().Time(), loop->Length());
    audio.SetEcho(true);
    audio.Music().SetVolume(0.3f);
    audio.Music().Stop();
    EXPECT_FALSE(audio.Music().IsPlaying());
    audio.SetEcho(false);
}

TEST_F(SdlAudio, OneShotsOverlapAndTheOldestGivesWay) {
    AudioSystem audio(SdlMixerAudioBackend::Create());
    auto hit = Tone("hit", 0.1f);
    auto longShot = Tone("long", 2.0f);
    audio.Effects().PlayOneShot(hit);
    audio.Effects().PlayOneShot(longShot, 0.5f);
    audio.Effects().PlayOneShot(hit);
    EXPECT_EQ(audio.Effects().PlayingCount(), 3);
    // The two 0.1 s hits end long before the 2 s shot, leaving a wide window in which exactly one
    // is playing.
    EXPECT_TRUE(WaitFor([&] { return audio.Effects().PlayingCount() == 1; }));
    audio.Effects().Stop();
    EXPECT_EQ(audio.Effects().PlayingCount(), 0);

    // No 2 s shot ends by itself while this loop runs, so the count can stay at the limit only if
    // new shots replace playing ones.
    for (int i = 0; i < SdlMixerAudioBackend::kEffectChannels + 5; ++i) audio.Effects().PlayOneShot(longShot);
    EXPECT_EQ(audio.Effects().PlayingCount(), SdlMixerAudioBackend::kEffectChannels);
    audio.Effects().SetVolume(0.2f);
}

TEST_F(SdlAudio, NoDeviceFallsBackToSilenceWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Emptied first so that the single line counted below comes from Create. Quiet mode still
    // records lines.
    Log::Clear();
    Log::SetQuiet(true);
    auto device = SdlMixerAudioBackend::Create();
    Log::SetQuiet(false);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(device.get()), nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("오디오 장치를 열 수 없어"), std::string::npos);

    // the game goes on silently
    AudioSystem audio(std::move(device));
    audio.Music().Play(Tone("song", 1.0f, true), true);
    // The silent backend's clock moves by the time given to Update, so the position is 0.5 s
    // without any waiting.
    audio.Update(0.5f);
    EXPECT_NEAR(audio.Music().Time(), 0.5f, 1e-4f);
}

TEST_F(SdlAudio, SecondDeviceWhileOneIsOpenIsSilent) {
    // Stays in scope to the end, so its device is still open when the second is asked for.
    auto first = SdlMixerAudioBackend::Create();
    Log::Clear();
    Log::SetQuiet(true);
    auto second = SdlMixerAudioBackend::Create();
    Log::SetQuiet(false);
    EXPECT_NE(dynamic_cast<SdlMixerAudioBackend*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(second.get()), nullptr);
    EXPECT_EQ(Log::Lines().size(), 1u);
}
