// A pooled skill object of the hero: flies straight ahead (or stays where it is shown), strikes with
// its own collider for a while, and may burst on the first enemy or building it meets or when its
// fuse runs out, hiding its shell and showing its burst part. Each time its pool shows it, it starts
// afresh.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class SkillProjectile : public engine::Component {
public:
    float speed = 0.0f;        // units per second along its heading; 0 stays put
    float fuseSeconds = 0.0f;  // bursts after this long; 0 never by itself
    bool burstOnHit = true;    // bursts on the first enemy or building it touches
    float liveSeconds = 0.0f;  // its own collider strikes this long; 0 until it bursts
    engine::Ref<engine::GameObject> shell;  // drawn while it flies
    engine::Ref<engine::GameObject> burst;  // shown when it bursts
    float burstShowSeconds = 0.5f;          // how long the burst shows

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    void Burst();
    bool HasBurst() const { return hasBurst; }

private:
    void SetOwnColliders(bool enabled);
    float elapsed = 0.0f;
    float sinceBurst = 0.0f;
    bool hasBurst = false;
};
