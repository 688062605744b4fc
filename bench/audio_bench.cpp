// Start-up cost of the game's sound: reading the recipes, synthesising the effects and the tunes,
// and what the main thread pays to start the title's tune.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlAudio.h"

namespace {

const std::filesystem::path kSoundDir = std::filesystem::path(MAYORHERO_SOURCE_DATA_DIR) / "sound";

std::vector<engine::SoundRecipe> RecipesOf(std::string_view group) {
    std::vector<engine::SoundRecipe> out;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundDir))
        if (entry.path().extension() == ".json")
            for (auto& recipe : engine::LoadSoundRecipeFile(entry.path()))
                if (recipe.group == group) out.push_back(std::move(recipe));
    return out;
}

// Reading every recipe file: what the game pays at start, since clips synthesise on first use.
void LoadRecipes(benchmark::State& state) {
    for (auto _ : state) {
        engine::AudioSystem audio;
        benchmark::DoNotOptimize(audio.LoadClips(kSoundDir));
    }
}
BENCHMARK(LoadRecipes)->Unit(benchmark::kMillisecond);

// Synthesising every clip of one sound table.
void SynthesizeGroup(benchmark::State& state, const char* group) {
    const auto recipes = RecipesOf(group);
    double seconds = 0;
    for (const auto& recipe : recipes) seconds += recipe.LengthSeconds();
    for (auto _ : state)
        for (const auto& recipe : recipes) benchmark::DoNotOptimize(engine::Synthesize(recipe).data());
    state.counters["clips"] = static_cast<double>(recipes.size());
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK_CAPTURE(SynthesizeGroup, effects, "sfx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SynthesizeGroup, music, "bgm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SynthesizeGroup, cityMusic, "cityBgm")->Unit(benchmark::kMillisecond);

// The heaviest single tune: the longest wait a first play can cause.
void SynthesizeHeaviestTune(benchmark::State& state) {
    auto recipes = RecipesOf("bgm");
    for (auto& recipe : RecipesOf("cityBgm")) recipes.push_back(std::move(recipe));
    if (recipes.empty()) {
        state.SkipWithError("no music");
        return;
    }
    auto voiceSeconds = [](const engine::SoundRecipe& r) { return r.LengthSeconds() * r.voices.size(); };
    const auto& heaviest = *std::max_element(recipes.begin(), recipes.end(), [&](const auto& a, const auto& b) {
        return voiceSeconds(a) < voiceSeconds(b);
    });
    for (auto _ : state) benchmark::DoNotOptimize(engine::Synthesize(heaviest).data());
    state.SetLabel(heaviest.name);
}
BENCHMARK(SynthesizeHeaviestTune)->Unit(benchmark::kMillisecond);

// The main thread's part of starting the title's tune on the SDL device (SDL's dummy driver), as
// the title does it: the clips loaded and handed to the background at start, the splash's seconds
// later the tune is played.
void TitleMusicStartOnMainThread(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetQuiet(true);
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = std::make_unique<engine::AudioSystem>(engine::SdlMixerAudioBackend::Create());
        audio->LoadClips(kSoundDir);
        audio->SynthesizeInBackground();
        engine::ClipPtr tune = audio->FindClip("titleBGM");
        if (!tune) {
            state.SkipWithError("no title tune");
            return;
        }
        // The splash lasts seconds; here just until the background is done with every clip.
        for (const auto& clip : audio->ClipsOfGroup("bgm"))
            while (!clip->IsSynthesized()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        audio->Music().Play(tune, true);
        state.PauseTiming();
        audio.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(TitleMusicStartOnMainThread)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
