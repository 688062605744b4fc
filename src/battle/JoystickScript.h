// The on-screen movement stick of the battle and the invisible touch area that feeds it: the stick
// jumps under the finger, follows the drag and goes back to its rest place on release; the arrow
// keys give the same directions. The hero's movement reads it through MoveStickView.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "combat/units/MoveStickView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine
class UserAction;

// The stick's rest place in the interface camera's world, and the keys' input length.
inline constexpr glm::vec3 kJoystickRestPosition{-7.4f, -3.2f, 0.0f};
inline constexpr float kArrowKeyInput = 122.0f;
// The longest input a drag gives (half the pad).
inline constexpr float kDragInputLimit = 0.5f;
// The depth at which a press is turned into a world point of the interface camera.
inline constexpr float kTouchDepth = 10.0f;

class JoystickScript : public engine::Component, public engine::PointerTarget, public MoveStickView {
public:
    engine::Ref<engine::Camera> uiCam;
    engine::Ref<engine::Image> joystickBackImage;  // the pad
    engine::Ref<engine::Image> joystickImage;      // the knob, child 0 of the pad
    glm::vec3 inputVector{0.0f};                   // x right, y up
    glm::vec3 inputVectorSaved{0.0f};
    bool touchJoystick = false;  // a finger holds the stick
    engine::Ref<UserAction> userAction;
    engine::Ref<engine::GameObject> leftJoystick;  // the pad with its knob
    glm::vec3 touchPos{0.0f};                      // world point of the last press
    // Whether the hero is inside a combo (its combo step is not 0): a drag then leaves the hero's
    // facing alone. Set by the battle scene from the hero's actor; unset reads as no combo.
    std::function<bool()> heroInCombo;

    void Start() override;
    void Update() override;

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

    // The press's world point, in a frame in which the pointer went down.
    void GetTouchPosition();
    float GetHorizontalValue() const override { return inputVector.x; }
    float GetVerticalValue() const override { return inputVector.y; }

private:
    // Moves the pad so its centre shows at a world point of the interface camera.
    void PlacePad(const glm::vec3& world);
};

// The invisible area of the screen where a touch takes the stick: every press, drag and release
// goes to the stick unchanged.
class FreeJoystickArea : public engine::Component, public engine::PointerTarget {
public:
    engine::Ref<JoystickScript> joystickScript;

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(engine::PointerEventData& event) override {
        if (JoystickScript* stick = joystickScript.Get()) stick->OnPointerDown(event);
    }
    void OnDrag(engine::PointerEventData& event) override {
        if (JoystickScript* stick = joystickScript.Get()) stick->OnDrag(event);
    }
    void OnPointerUp(engine::PointerEventData& event) override {
        if (JoystickScript* stick = joystickScript.Get()) stick->OnPointerUp(event);
    }
};
