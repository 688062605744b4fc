// Small pieces of the city's ambience: drifting clouds, the endless random city music, the graphics
// lift of the city scene, and the map pickup sprite.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class SpriteVisual;
}

// A cloud: drifts along its own x axis a fixed distance each frame, fades out after cloudTime seconds
// and is then destroyed.
class CloudController : public engine::Component {
public:
    int cloudTime = 60;  // seconds before the fade
    int spriteNum = 0;
    float cloudSpeed = 0.01f;  // distance per frame
    glm::vec3 createPosition{0.0f};
    float time = 0.0f;         // seconds lived
    bool routineBool = false;  // the fade has begun
    engine::Ref<engine::SpriteVisual> sprite;

    void Update() override;
    // Fades the sprite in to 0.9 over a random whole 5 to 9 seconds (nothing calls it).
    void CreateCloud();

    // Makes a cloud object with its sprite at `position`.
    static CloudController* Create(glm::vec3 position, int spriteNum, int cloudTime, float cloudSpeed);

private:
    engine::Routine FadeAndDestroy();
};

// The city's music: whenever the music source is silent, a random city track plays.
class CityBGMPlayer : public engine::Component {
public:
    void Update() override;
    void playRandomMusic();
};

// Lifts the graphics to the high preset when the scene starts it (the stored choice stays as it is).
class EmissionController : public engine::Component {
public:
    static constexpr int kHighQuality = 4;
    engine::Ref<engine::GameObject> TileGroup;
    float time = 0.0f;

    void Start() override;
    void Update() override;
    // Child 0 shows and child 1 hides when lit, the reverse when not.
    static void ControlWindowLight(engine::GameObject* building, bool isLight);
    void ControlRoadLight(bool) {}
    void SplitBuildingAndRoad() {}
};

// A pickup sprite of kind "heal" or "money" on the map (nothing in the game places one).
class MapItemScript : public engine::Component {
public:
    std::array<std::string, 2> itemSprite{"heal", "money"};  // sprite keys by kind
    std::string itemType;
    float elaspedTime = 0.0f;

    void Update() override;
    // The sprite of the kind; other kinds keep theirs.
    void SetSprite();
    // Collected: grows and fades in 0.3 s; else shrinks and fades in 0.5 s. Destroyed 1 s later.
    void DestroyItem(bool didUserGet);
};
