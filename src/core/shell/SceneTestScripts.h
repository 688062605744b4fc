// Small components used while building scenes: an enable logger, a spinner, the early main page and
// two placeholders.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// Logs "작동" when its object is enabled and "해제" when it is disabled.
class EnableChecker : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Turns its object about the vertical axis at 100 degrees per second of game time.
class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;
    glm::vec3 angle{0.0f};  // taken from the object when it starts

    void Start() override;
    void Update() override;
};

// The early main page: store and inventory pages over a button group, and a battle start.
class MainPageScript : public engine::Component, public engine::Singleton<MainPageScript> {
public:
    // The scene the battle button loads directly (build number 1 of the early build).
    static constexpr const char* kBattleSceneName = "MainBattle";

    engine::Ref<engine::GameObject> uIBtnGroup, storePageObj, inventoryPageObj;

    void Start() override;
    void OnDestroy() override;
    void TouchBtnBattleStart();
    void TouchBtnStorePage();
    void TouchBtnInventoryPage();
    void TouchToMain();
};

// A placeholder that only takes the instance.
class PreLoadObject : public engine::Component, public engine::Singleton<PreLoadObject> {
public:
    void Awake() override;
    void OnDestroy() override;
};

// An empty component.
class JSONDataController : public engine::Component {};
