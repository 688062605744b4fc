// Cost of one off-screen frame of a city: 1500 ground tiles and 300 buildings under the city camera.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/Screen.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlOffscreen.h"

using namespace engine;

namespace {

// A 50 x 30 grid of tiles with a building on every fifth, seen from the city camera's usual angle.
void BuildCity() {
    // The camera is a child of this pivot, 40 units back on its local z axis, so turning the pivot
    // swings the camera around the point (0, 5.5, 0).
    GameObject* pivot = GameObject::Create("CameraPivot");
    pivot->transform.localPosition = {0, 5.5f, 0};
    pivot->transform.localEulerAngles = {50, -30, 0};
    GameObject* camObject = GameObject::Create("Main Camera", pivot);
    camObject->tag = "MainCamera";
    camObject->transform.localPosition = {0, 0, -40};
    camObject->AddComponent<Camera>()->fieldOfView = 40;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.localEulerAngles = {50, 30, 0};
    sun->AddComponent<Light>()->intensity = 1.1f;
    GameObject* grid = GameObject::Create("Grid");
    int boxes = 0;
    for (int x = 0; x < 50; ++x)
        for (int z = 0; z < 30; ++z) {
            GameObject* tile = GameObject::Create("tile", grid);
            // Centres the grid near the origin: x runs from -25 to 24, z from -15 to 14.
            tile->transform.localPosition = {x - 25.0f, 0.0f, z - 15.0f};
            auto* quad = tile->AddComponent<QuadVisual>();
            quad->size = {0.96f, 0.96f};
            quad->depthBias = 0.5f;
            quad->SetColor({0.3f + 0.01f * (x % 10), 0.6f, 0.3f, 1.0f});
            // x * 30 + z numbers the tiles 0 to 1499, so every fifth gives exactly 300 and the cap
            // cuts nothing off at this grid size. Since 30 divides by 5, the buildings stand in
            // the rows z = 0, 5, ... 25.
            if ((x * 30 + z) % 5 == 0 && boxes < 300) {
                ++boxes;
                auto* box = GameObject::Create("building", tile)->AddComponent<BoxVisual>();
                float height = 0.5f + 0.25f * ((x + z) % 6);
                box->size = {0.7f, height, 0.7f};
                // Half the height up, so the box's base rests on its tile: at x = 3, z = 5 the
                // height is 1.0 and the centre 0.5.
                box->center = {0, height * 0.5f, 0};
                box->SetColor({0.8f, 0.75f, 0.7f, 1.0f});
                box->topColor = Color{0.55f, 0.35f, 0.3f, 1.0f};
            }
        }
}

void BM_OffscreenCityFrame(benchmark::State& state) {
    Screen::width = 1600;
    Screen::height = 720;
    World world;
    std::string error;
    auto backend = SdlOffscreenBackend::Create(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        // SkipWithError only marks the run as failed, so the function must return before the null
        // backend is used.
        return;
    }
    auto* renderer = world.AddSubsystem<Renderer>(std::move(backend));
    BuildCity();
    // Run outside the timed loop, which never steps the world: each iteration renders the same
    // still scene.
    world.RunFrames(1);
    for (auto _ : state) benchmark::DoNotOptimize(renderer->RenderFrame().TriangleCount());
    state.counters["faces"] = renderer->LastStats().faces;
    // Taken after the loop, so writing the picture adds nothing to the measured time.
    if (const char* shot = std::getenv("MAYORHERO_BENCH_SHOT")) renderer->Screenshot(shot);
}
BENCHMARK(BM_OffscreenCityFrame)->Unit(benchmark::kMillisecond);

// The 3D pass and the draw list alone, without drawing pixels.
void BM_CityDrawList(benchmark::State& state) {
    Screen::width = 1600;
    Screen::height = 720;
    World world;
    // Same city and screen size as BM_OffscreenCityFrame, so the gap between the two times is
    // roughly the cost of the pixels.
    auto* renderer = world.AddSubsystem<Renderer>(std::make_unique<NullRenderBackend>());
    BuildCity();
    world.RunFrames(1);
    for (auto _ : state) benchmark::DoNotOptimize(renderer->RenderFrame().TriangleCount());
    state.counters["faces"] = renderer->LastStats().faces;
}
BENCHMARK(BM_CityDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
