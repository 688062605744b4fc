// Start-up cost of the game's sound: reading the recipes, and synthesising the effects and the tunes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synthesizer.h"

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

}  // namespace
