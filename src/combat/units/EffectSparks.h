// The sparks of the battle's procedural effects: a particle burst (or a steady stream) of one colour.
#pragma once

#include "engine/render/Color.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/GameObject.h"

// Adds sparks to `object`: `count` particles of `lifetime` seconds flying at `speed`. A burst waits
// to be played; a looping stream starts with the object and keeps `count` alive.
inline engine::ParticleEmitter* AddSparks(engine::GameObject* object, engine::Color color, int count, float lifetime,
                                          float speed, float size, bool looping = false) {
    auto* sparks = object->AddComponent<engine::ParticleEmitter>();
    sparks->looping = looping;
    sparks->playOnAwake = looping;
    sparks->maxParticles = count;
    sparks->lifetime = lifetime;
    sparks->speed = speed;
    sparks->size = size;
    sparks->color = color;
    if (looping) sparks->emissionRate = static_cast<float>(count) / lifetime;
    return sparks;
}
