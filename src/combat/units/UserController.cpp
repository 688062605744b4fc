// The hero's movement from the stick and the arrow keys.
#include "combat/units/UserController.h"

#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/BattleFlowView.h"
#include "combat/units/CharacterState.h"
#include "combat/units/MoveStickView.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "engine/input/Input.h"
#include "engine/scene/FindComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "items/HeroStats.h"

using engine::GameObject;
using engine::Key;

namespace {

// The on-screen stick's pad, in the joystick's free touch area.
const char* const kStickPath = "UICamera/UI/UICanvas/BattleUI/joystick/FreeJoystickArea/leftJoystick";


bool MissionEnded() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    return battle && battle->isMissionEnd;
}

}  // namespace

void UserController::SetUp() {
    _transform = &transform();
    _moveVector = glm::vec3(0.0f);
    rigController = gameObject->GetComponent<RigController>();
    userAction = gameObject->GetComponent<UserAction>();
    mbc = engine::FindComponentAt<BattleFlowView>("MainBattleScript", mbcComponent);
    if (!joystickScript) joystickScript = engine::FindComponentAt<MoveStickView>(kStickPath, joystickComponent);
}

void UserController::HandleInput() {
    if (!MissionEnded()) _moveVector = PoolInput();
}

glm::vec3 UserController::PoolInput() {
    float h = 0.0f, v = 0.0f;
    // A stick found later (the HUD is built after the hero) is picked up here.
    if (!joystickScript || !joystickComponent) joystickScript = engine::FindComponentAt<MoveStickView>(kStickPath, joystickComponent);
    if (joystickScript && joystickComponent) {
        h = joystickScript->GetHorizontalValue();
        v = joystickScript->GetVerticalValue();
    }
    if (h == 0.0f && v == 0.0f) {
        // The arrow keys move the hero as the stick does.
        const engine::Input& in = engine::Input::Get();
        h = (in.KeyHeld(Key::Right) ? 1.0f : 0.0f) - (in.KeyHeld(Key::Left) ? 1.0f : 0.0f);
        v = (in.KeyHeld(Key::Up) ? 1.0f : 0.0f) - (in.KeyHeld(Key::Down) ? 1.0f : 0.0f);
    }
    MainBattleManager* battle = MainBattleManager::Instance();
    GameObject* figure = rigController ? rigController->controlCharacter.Get() : nullptr;
    GameObject* flip = userAction ? userAction->thisUnitRig.Get() : nullptr;
    if (h != 0.0f) {
        const float side = h > 0.0f ? 1.0f : -1.0f;
        if (battle) battle->vectorAffi = h > 0.0f ? 1 : -1;
        if (figure) figure->transform.localScale = {side, 1.0f, 1.0f};
        // The hit source rides the flipped object, so attacks land on the side the hero faces.
        if (flip) flip->transform.localScale = {side, 1.0f, 1.0f};
    }
    glm::vec3 result{h, 0.0f, v};
    const float length = glm::length(result);
    if (length > 1e-6f) result /= length;
    else result = glm::vec3(0.0f);
    if (h != 0.0f || v != 0.0f) {
        // The stick keeps the hero's facing itself (and not during a combo); without one the keys do.
        const bool stick = joystickScript && joystickComponent;
        if (battle && !stick) battle->userUnitVector = result;
        const bool moving = userAction && userAction->characterState &&
                            userAction->characterState->Name() == "CharacterMove";
        if (moving && rigController) rigController->MoveCharacter();
    } else if (rigController) {
        rigController->nowMoving = false;
    }
    return result;
}

void UserController::Tick() {
    const bool started = !mbc || (mbcComponent && mbc->BattleStartBool());
    if (MissionEnded() || !started) _moveVector = glm::vec3(0.0f);
    else if (_moveVector == glm::vec3(0.0f) && rigController) rigController->nowMoving = false;
}

bool UserController::IsMovable() const { return _moveVector != glm::vec3(0.0f); }

void UserController::Move() {
    const HeroStats* stats = HeroStats::Instance();
    const float speed = stats ? stats->finalStat.Get("moveSpeed") : 0.0f;
    transform().SetPosition(transform().Position() + _moveVector * speed * engine::Time::deltaTime);
}
