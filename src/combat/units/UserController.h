// The hero's movement: the stick's direction each frame (the on-screen stick, or the arrow keys when
// it is not pushed or not there), the figure's facing, and one movement step per Move entry.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BattleFlowView;
class MoveStickView;
class RigController;
class UserAction;

class UserController : public engine::Component {
public:
    MoveStickView* joystickScript = nullptr;  // the stick on "UICamera/UI/UICanvas/BattleUI/joystick"
    engine::Ref<engine::Component> joystickComponent;  // the same, to notice it is gone
    glm::vec3 _moveVector{0.0f};  // unit direction of this frame, y 0; zero when the stick is let go
    engine::Transform* _transform = nullptr;
    BattleFlowView* mbc = nullptr;  // the flow controller on "MainBattleScript"
    engine::Ref<engine::Component> mbcComponent;
    RigController* rigController = nullptr;
    UserAction* userAction = nullptr;

    void Start() override { SetUp(); }
    void Update() override { HandleInput(); }
    void FixedUpdate() override { Tick(); }

    void SetUp();
    void HandleInput();
    // The stick's direction, normalised; turns the figure and starts "run" in the Move state.
    glm::vec3 PoolInput();
    void Tick();
    bool IsMovable() const;
    // One movement step at the hero's "moveSpeed".
    void Move();
};
