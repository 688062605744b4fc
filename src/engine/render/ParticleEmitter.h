// Simple particles for looks: round blobs flying out from the object, fading over their lifetime.
// Uses the cosmetic random generator, so game rules never depend on it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Visual.h"

namespace engine {

class ParticleEmitter : public Visual {
public:
    int maxParticles = 30;  // alive at once; also the size of a burst
    float lifetime = 1.0f;  // seconds
    float speed = 2.0f;     // world units per second, in a random direction
    float size = 0.2f;      // diameter, world units
    Color color = Colors::white;
    float emissionRate = 10.0f;  // particles per second while looping
    float gravity = 0.0f;        // world units per second squared, downwards
    bool looping = true;         // false: one burst of maxParticles on Play
    bool playOnAwake = true;

    void Play();
    void Stop();   // no new particles; live ones fade out
    void Clear();  // removes every live particle
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void Awake() override;
    void Update() override;
    void Collect(ScenePass& pass) override;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
    };
    std::vector<Particle> particles;
    bool playing = false;
    float emitDebt = 0.0f;
};

}  // namespace engine
