// Particle emission, motion and drawing.
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/ScenePass.h"
#include "engine/time/Time.h"

namespace engine {

// Moves and ages a list of particles and hands them to the scene pass as discs. Play either starts
// the stream that Update feeds or, when not looping, emits one burst and ends; both go through
// Emit, which holds the total to maxParticles. Update moves the old particles before it emits, so
// a new one keeps age zero until the next step.
void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    playing = true;
    emitDebt = 0.0f;
    if (!looping) {
        Emit(maxParticles);
        playing = false;
    }
}

void ParticleEmitter::Stop() { playing = false; }

void ParticleEmitter::Clear() { particles.clear(); }

void ParticleEmitter::Emit(int count) {
    Random& random = Random::Cosmetic();
    glm::vec3 origin = gameObject ? transform().Position() : glm::vec3(0.0f);
    int room = std::max(0, maxParticles - static_cast<int>(particles.size()));
    for (int i = 0; i < std::min(count, room); ++i) {
        // A direction uniform on the sphere.
        float z = random.Range(-1.0f, 1.0f);
        // Equal slices of height have equal area on a sphere, so an even z and an even angle
        // favour no direction.
        float angle = random.Range(0.0f, 6.2831853f);
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        glm::vec3 direction{r * std::cos(angle), r * std::sin(angle), z};
        particles.push_back({origin, direction * speed, 0.0f});
    }
}

void ParticleEmitter::Update() {
    float dt = Time::deltaTime;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
    if (playing && emissionRate > 0.0f) {
        // Fractions carry over between frames. At 10 a second and steps of 0.016 the seventh step
        // reaches 1.12, emits one and keeps 0.12.
        emitDebt += emissionRate * dt;
        int whole = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(whole);
        Emit(whole);
    }
}

void ParticleEmitter::Collect(ScenePass& pass) {
    if (lifetime <= 0.0f) return;
    Color tint = color * SharedMaterial()->color;
    for (const Particle& p : particles) {
        Color c = tint;
        c.a *= 1.0f - std::clamp(p.age / lifetime, 0.0f, 1.0f);
        pass.AddDisc(p.position, size * 0.5f, c);
    }
}

}  // namespace engine
