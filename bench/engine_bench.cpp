// Speed of the platform layer: a physics step of a battle, a frame of a full city of objects, a frame of waiting
// routines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

// A small fixed generator, so every run lays the battle out the same way.
struct Lcg {
    uint32_t state = 12345u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// A battle: 50 units (body sphere, hit box, trigger hit source) walking among 50 buildings.
// 200 colliders, 50 of them triggers.
void BM_PhysicsStepWith200CollidersOf50Triggers(benchmark::State& state) {
    engine::World world;
    auto* physics = world.AddSubsystem<engine::PhysicsWorld>();
    Lcg random;
    std::vector<engine::Rigidbody*> units;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* building = engine::GameObject::Create("Building" + std::to_string(i));
        building->transform.localPosition = {(i % 10) * 4.0f - 18.0f, 0.5f, (i / 10) * 6.0f - 12.0f};
        building->AddComponent<engine::BoxCollider>()->size = {2.0f, 1.0f, 2.0f};
    }
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* unit = engine::GameObject::Create("Unit" + std::to_string(i));
        unit->SetLayer(13);
        unit->transform.localPosition = {random.Next() * 40.0f - 20.0f, 0.5f, random.Next() * 30.0f - 15.0f};
        auto* body = unit->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->constraints = engine::FreezePositionY | engine::FreezeRotation;
        body->velocity = {random.Next() * 4.0f - 2.0f, 0.0f, random.Next() * 4.0f - 2.0f};
        unit->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        engine::GameObject* hitBox = engine::GameObject::Create("hitBox", unit);
        hitBox->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        engine::GameObject* hitSource = engine::GameObject::Create("hitSource", unit);
        hitSource->transform.localPosition = {0.0f, 0.0f, 0.8f};
        auto* source = hitSource->AddComponent<engine::SphereCollider>();
        source->radius = 0.6f;
        source->isTrigger = true;
        units.push_back(body);
    }
    for (auto _ : state) {
        physics->Simulate(0.02f);
        // Keep the units inside the field.
        for (engine::Rigidbody* body : units) {
            glm::vec3 p = body->position();
            if (p.x < -20.0f || p.x > 20.0f) body->velocity.x = p.x < 0.0f ? 2.0f : -2.0f;
            if (p.z < -15.0f || p.z > 15.0f) body->velocity.z = p.z < 0.0f ? 2.0f : -2.0f;
        }
    }
    state.counters["contacts"] = static_cast<double>(physics->ContactCount());
}
BENCHMARK(BM_PhysicsStepWith200CollidersOf50Triggers)->Unit(benchmark::kMicrosecond);

struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += engine::Time::deltaTime; }
};

// The per-frame cost of 1500 objects (a full city of tiles) with one updating component each.
void BM_FrameOf1500ObjectsWithOneUpdatingComponent(benchmark::State& state) {
    engine::World world;
    engine::GameObject* grid = engine::GameObject::Create("Grid");
    for (int i = 0; i < 1500; ++i) {
        engine::GameObject* tile =
            engine::GameObject::Create("(" + std::to_string(i % 50) + ", " + std::to_string(i / 50) + ", 0)", grid);
        tile->AddComponent<Spinner>();
    }
    world.Step(1.0f / 60.0f);  // starts
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1500ObjectsWithOneUpdatingComponent)->Unit(benchmark::kMicrosecond);

struct Waiter : engine::Component {
    int wakes = 0;
    engine::Routine WaitLoop(double seconds) {
        while (true) {
            co_await engine::Wait(seconds);
            ++wakes;
        }
    }
    void Start() override {
        for (int i = 0; i < 10; ++i) StartRoutine(WaitLoop(0.5 + 0.037 * i));
    }
};

// A frame with 1000 routines waiting for game time (a few wake in each frame).
void BM_FrameOf1000WaitingRoutines(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 100; ++i) engine::GameObject::Create("Waiter" + std::to_string(i))->AddComponent<Waiter>();
    world.Step(1.0f / 60.0f);
    if (world.RunningRoutineCount() != 1000) state.SkipWithError("routines did not start");
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_FrameOf1000WaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
