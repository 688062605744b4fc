// The battle's movement stick: arrow keys every frame, the pad under the finger, the drag's direction.
#include "battle/JoystickScript.h"

#include <algorithm>

#include "combat/state/MainBattleManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// The interface camera shows at least the height of the game's picture (half height 5) and at least
// its width (half width 5 x 1600 / 720), so the stick's rest place stays on narrower screens too.
constexpr float kInterfaceHalfHeight = 5.0f;
constexpr float kInterfaceHalfWidth = kInterfaceHalfHeight * 1600.0f / 720.0f;

// On a 1600 x 720 picture the size stays 5. On a 4:3 screen it grows to 11.11 / 1.33, about 8.33,
// so the full width still fits. An aspect of 0 falls back to the plain height and avoids the
// division.
void FitInterfaceCamera(engine::Camera& camera) {
    camera.orthographic = true;
    const float aspect = camera.Aspect();
    camera.orthographicSize = aspect > 0.0f ? std::max(kInterfaceHalfHeight, kInterfaceHalfWidth / aspect)
                                            : kInterfaceHalfHeight;
}

}  // namespace

void JoystickScript::Start() {
    engine::GameObject* pad = leftJoystick.Get();
    if (!pad) return;
    joystickBackImage = pad->GetComponent<engine::Image>();
    if (engine::GameObject* knob = pad->Child(0)) joystickImage = knob->GetComponent<engine::Image>();
    PlacePad(kJoystickRestPosition);
}

// A held arrow overrides a drag. With no arrow held, the input is cleared only while no finger is
// down, because a finger resting still must keep the direction of its last drag.
void JoystickScript::Update() {
    const engine::Input& input = engine::Input::Get();
    // The first held arrow wins, in this order.
    if (input.KeyHeld(engine::Key::Left)) inputVector = {-kArrowKeyInput, 0.0f, 0.0f};
    else if (input.KeyHeld(engine::Key::Right)) inputVector = {kArrowKeyInput, 0.0f, 0.0f};
    else if (input.KeyHeld(engine::Key::Up)) inputVector = {0.0f, kArrowKeyInput, 0.0f};
    else if (input.KeyHeld(engine::Key::Down)) inputVector = {0.0f, -kArrowKeyInput, 0.0f};
    else if (!touchJoystick) inputVector = glm::vec3(0.0f);
}

void JoystickScript::GetTouchPosition() {
    const engine::Input& input = engine::Input::Get();
    engine::Camera* camera = uiCam.Get();
    if (!input.PointerDown() || !camera) return;
    // The camera must be fitted before the conversion, since the world point depends on its
    // orthographic size. PlacePad fits it the same way for the reverse conversion.
    FitInterfaceCamera(*camera);
    const glm::vec2 screen = input.PointerPosition();
    touchPos = camera->ScreenToWorldPoint({screen.x, screen.y, kTouchDepth});
}

void JoystickScript::PlacePad(const glm::vec3& world) {
    engine::GameObject* pad = leftJoystick.Get();
    engine::Camera* camera = uiCam.Get();
    if (!pad || !camera) return;
    FitInterfaceCamera(*camera);
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    engine::RectTransform::Of(pad)->SetScreenPosition({screen.x, screen.y});
}

void JoystickScript::OnPointerDown(engine::PointerEventData& event) {
    GetTouchPosition();
    // The pad moves before OnDrag runs, so the press is measured from the pad's new place and not
    // from where it rested. If GetTouchPosition found no press in this frame, touchPos still holds
    // the previous point.
    PlacePad(touchPos);
    touchJoystick = true;
    OnDrag(event);
}

void JoystickScript::OnDrag(engine::PointerEventData& event) {
    engine::GameObject* pad = leftJoystick.Get();
    if (!pad) return;
    auto* rect = engine::RectTransform::Of(pad);
    glm::vec2 local;
    if (!rect->ScreenPointToLocalPoint(event.position, local)) return;
    const glm::vec2 size = rect->Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // The offset is measured in pad sizes. On a pad 200 wide, 60 to the right gives 0.3; 150 gives
    // 0.75, which is shortened to 0.5, so the knob stops at 100.
    glm::vec3 v{local.x / size.x, local.y / size.y, 0.0f};
    if (glm::length(v) > kDragInputLimit) v = glm::normalize(v) * kDragInputLimit;
    inputVector = v;
    MainBattleManager* battle = MainBattleManager::Instance();
    const bool inCombo = heroInCombo && heroInCombo();
    // The stick's y becomes the world's z. A zero input is skipped so the hero keeps the last
    // facing, and once the mission has ended a combo no longer blocks the turn.
    if (battle && (!inCombo || battle->isMissionEnd) && v != glm::vec3(0.0f))
        battle->userUnitVector = {v.x, 0.0f, v.y};
    if (engine::Image* knob = joystickImage.Get())
        engine::RectTransform::Of(knob->gameObject)->anchoredPosition = {v.x * size.x, v.y * size.y};
}

void JoystickScript::OnPointerUp(engine::PointerEventData& /*event*/) {
    PlacePad(kJoystickRestPosition);
    touchJoystick = false;
    // Cleared here as well as in Update, so the input is zero at once. The hero's facing in
    // userUnitVector is left as it was.
    inputVector = glm::vec3(0.0f);
    if (engine::Image* knob = joystickImage.Get())
        engine::RectTransform::Of(knob->gameObject)->anchoredPosition = glm::vec2(0.0f);
}
