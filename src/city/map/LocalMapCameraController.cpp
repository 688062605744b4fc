// The city camera rig: pan, pinch, limits, battle-location flights and the opening zoom.
#include "city/map/LocalMapCameraController.h"

#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "core/save/SaveDataController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

glm::vec3 CityCameraPanStep(glm::vec3 pivot, glm::vec3 offset, float minX, float maxX, float minZ, float maxZ) {
    // The depth axis moves twice the pointer's offset. The limits are tested on the move as it will be
    // made, so a fast drag cannot carry the pivot past them.
    float a = offset.x;
    float b = 2.0f * offset.z;
    // With the pivot at x 3 and z -8, an offset of 0.5 in x and 0.25 in z gives targets of 2.5 and
    // -8.5.
    const float targetX = pivot.x - a;
    const float targetZ = pivot.z - b;
    // With minX 0, a pivot at 0.2 and a move of 0.5, the target is -0.3: x becomes 0 and the move
    // is cleared, so the return adds nothing to it. The axes are tested apart, so a drag against
    // one limit still slides along the other.
    if (targetX < minX || targetX > maxX) {
        pivot.x = targetX < minX ? minX : maxX;
        pivot.y = kCityCameraLimitHeight;
        a = 0.0f;
    }
    if (targetZ < minZ || targetZ > maxZ) {
        pivot.z = targetZ < minZ ? minZ : maxZ;
        pivot.y = kCityCameraLimitHeight;
        b = 0.0f;
    }
    return pivot + glm::vec3(-a, 0.0f, -b);
}

float CityCameraPinchStep(float fieldOfView, float previous, float current, float zoomSpeed) {
    // Fingers spreading from 100 to 200 pixels at a speed of 0.02 change the angle by -2 degrees,
    // so 20 becomes 18 and the view zooms in. The clamp holds however large the jump is.
    return std::clamp(fieldOfView + (previous - current) * zoomSpeed, kCityMinFieldOfView, kCityMaxFieldOfView);
}

float CityCameraWheelStep(float fieldOfView, float notches, float zoomSpeed) {
    // A notch up is a spread from 0 to 50 pixels, which at a speed of 0.02 narrows the view by 1
    // degree.
    return CityCameraPinchStep(fieldOfView, 0.0f, notches * kCityWheelPinchPixels, zoomSpeed);
}

// Looks the pivot up through its reference on each call and gives null when there is none, which
// callers test before moving anything.
engine::Transform* LocalMapCameraController::Pivot() const {
    engine::GameObject* pivot = cameraViewPoint.Get();
    return pivot ? &pivot->transform : nullptr;
}

void LocalMapCameraController::Start() {
    thisCamera = gameObject->GetComponent<engine::Camera>();
    // Only unset references are filled in, so ones assigned beforehand stay. This has to come
    // before SetCameraInit, which does nothing without a pivot and a camera object.
    if (!cameraObject) cameraObject = gameObject;
    if (!cameraViewPoint && gameObject->Parent()) cameraViewPoint = gameObject->Parent();
    if (MainManager* main = MainManager::Instance()) {
        if (engine::GameObject* uiCamera = engine::World::Current()->Find("UICamera"))
            main->letterCanvasCamera = uiCamera;
    }
    // Puts the rig in the city view first; the opening zoom then replaces that pose with its own
    // starting one.
    SetCameraInit();
    // The opening zoom plays once a run: the save controller, which lives as long, keeps its flag.
    if (SaveDataController::Instance() && SaveDataController::Instance()->isStartGame)
        StartRoutine(ZoomCameraFirstStart());
    SetPostProcessing();
}

void LocalMapCameraController::SetCameraInit() {
    engine::Transform* pivot = Pivot();
    if (!pivot || !cameraObject) return;
    pivot->localEulerAngles = initAngle;
    cameraObject->transform.localPosition = initPos;
    pivot->SetPosition(initPosViewPoint);
}

void LocalMapCameraController::SetPostProcessing() {
    postProcessingEnabled = MainManager::Instance() && MainManager::Instance()->enablePP;
}

void LocalMapCameraController::Update() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->blockCityScroll) return;
    // Under the tutorial's veil the map holds still: its holes point at tiles where they lie.
    if (MainManager::Instance() && MainManager::Instance()->isTutorial) return;
    if (PopUpController::Instance() && PopUpController::Instance()->nowPopupShowing) return;
    if (!thisCamera || !Pivot()) return;
    // The press is updated only inside DragStep, so while one of the checks above returns early
    // the gesture sees no input at all.
    DragStep();
    PinchStep();
    WheelStep();
}

void LocalMapCameraController::DragStep() {
    // The gesture must take in this frame's input before Began, Pressed and Dragging are asked.
    press.Update(engine::Input::Get());
    const glm::vec2 pointer = engine::Input::Get().PointerPosition();
    if (press.Began()) {
        firstTouchPosi = thisCamera->ScreenToWorldPoint({pointer.x, pointer.y, kCityDragDepth});
        return;
    }
    if (!press.Pressed()) return;
    // The map holds still until the press moves past the drag threshold or has lasted half a second.
    if (!press.Dragging() && press.HeldSeconds() <= kCityDragHoldSeconds) return;

    const glm::vec3 now = thisCamera->ScreenToWorldPoint({pointer.x, pointer.y, kCityDragDepth});
    const glm::vec3 offset = now - firstTouchPosi;
    const GameManager* gm = GameManager::Instance();
    const CityEconomy* economy = CityEconomy::Instance();
    const float minX = gm ? economy->minCameraX : 0.0f, maxX = gm ? economy->maxCameraX : 0.0f;
    const float minZ = gm ? economy->minCameraZ : 0.0f, maxZ = gm ? economy->maxCameraZ : 0.0f;
    engine::Transform* pivot = Pivot();
    pivot->SetPosition(CityCameraPanStep(pivot->Position(), offset, minX, maxX, minZ, maxZ));
    // Sampled again because the pivot has just moved the camera, so the same pixel now lies over
    // another world point. Keeping the earlier sample would count the pivot's own move as a drag
    // in the next frame.
    firstTouchPosi = thisCamera->ScreenToWorldPoint({pointer.x, pointer.y, kCityDragDepth});
}

void LocalMapCameraController::PinchStep() {
    const engine::Input& input = engine::Input::Get();
    if (input.TouchCount() != 2) return;
    const engine::Touch& zero = input.GetTouch(0);
    const engine::Touch& one = input.GetTouch(1);
    // Position minus delta is where each finger was before this step, so both distances come from
    // the same touches and nothing has to be remembered between frames.
    const float previous = glm::length((zero.position - zero.deltaPosition) - (one.position - one.deltaPosition));
    const float current = glm::length(zero.position - one.position);
    thisCamera->fieldOfView = CityCameraPinchStep(thisCamera->fieldOfView, previous, current, perspectiveZoomSpeed);
}

void LocalMapCameraController::WheelStep() {
    const float notches = engine::Input::Get().WheelDelta();
    // Without this return an idle wheel would still run the clamp and pull the 50 degrees of a
    // battle view down to 20.
    if (notches == 0.0f) return;
    thisCamera->fieldOfView = CityCameraWheelStep(thisCamera->fieldOfView, notches, perspectiveZoomSpeed);
}

namespace {

engine::Tween DOFieldOfView(engine::Camera* camera, float to, float duration) {
    // The tween holds a reference and tests it on each read and write, so it does nothing once the
    // camera is gone. ResetCameraView kills the tween by the same camera object.
    engine::Ref<engine::Camera> ref(camera);
    return engine::TweenFloat(
        engine::Ref<engine::Object>(camera), [ref] { return ref ? ref->fieldOfView : 0.0f; },
        [ref](const float& value) {
            if (ref) ref->fieldOfView = value;
        },
        to, duration);
}

}  // namespace

void LocalMapCameraController::SetCameraToBattleLocation(glm::vec3 location) {
    engine::Transform* pivot = Pivot();
    if (!pivot || !thisCamera) return;
    viewLocation = location;
    // The four tweens run side by side for cameraMoveTime: the pivot moves and turns while the
    // camera closes in and its view widens.
    engine::DOMove(cameraViewPoint.Get(), location, cameraMoveTime).SetEase(engine::Ease::OutQuint);
    engine::DOLocalRotate(cameraViewPoint.Get(), {50.0f, 0.0f, 0.0f}, cameraMoveTime).SetEase(engine::Ease::OutQuint);
    engine::DOLocalMove(cameraObject.Get(), {0.7f, -0.1f, -3.0f}, cameraMoveTime).SetEase(engine::Ease::OutQuint);
    DOFieldOfView(thisCamera, 50.0f, cameraMoveTime).SetEase(engine::Ease::OutQuint);
    StartRoutine(Orbit());
}

engine::Routine LocalMapCameraController::Orbit() {
    // Waits out the flight, since its rotation tween and the orbit both turn the same pivot.
    co_await engine::Wait(cameraMoveTime);
    // The targets run 180, 360, 540 and so on, a full circle every two turns. The loop has no end
    // of its own; StopAllRoutines in ResetCameraView stops it.
    for (float yaw = 180.0f;; yaw += 180.0f) {
        // Half a turn each time; the angles grow so the turn always goes the same way round.
        engine::DORotate(cameraViewPoint.Get(), {50.0f, yaw, 0.0f}, cameraRotateTime).SetEase(engine::Ease::Linear);
        co_await engine::Wait(cameraRotateTime);
    }
}

void LocalMapCameraController::ResetCameraView() {
    // The routine goes first, or Orbit could start another turn after the kills. The running
    // tweens go next, so they do not pull against the flights back.
    StopAllRoutines();
    engine::TweenSystem::Kill(cameraViewPoint.Get());
    engine::TweenSystem::Kill(cameraObject.Get());
    if (thisCamera) engine::TweenSystem::Kill(thisCamera);
    if (!Pivot() || !thisCamera) return;
    // Angles, camera offset and field of view return to the city view, but the pivot stays at the
    // place where it was stopped.
    engine::DOLocalRotate(cameraViewPoint.Get(), initAngle, cameraMoveTime).SetEase(engine::Ease::OutQuint);
    engine::DOLocalMove(cameraObject.Get(), initPos, cameraMoveTime).SetEase(engine::Ease::OutQuint);
    DOFieldOfView(thisCamera, kCityMaxFieldOfView, cameraMoveTime).SetEase(engine::Ease::OutQuint);
}

void LocalMapCameraController::CameraMoveTo(glm::vec3 movePosi) {
    // Only x and y of the target are used; the pivot's z ends at -10 whatever movePosi.z holds.
    engine::DOMove(cameraViewPoint.Get(), {movePosi.x, movePosi.y, -10.0f}, 2.0f).SetEase(engine::Ease::OutQuint);
}

engine::Routine LocalMapCameraController::ZoomCameraFirstStart() {
    GameManager* gm = GameManager::Instance();
    // Blocked before the wait below, so that no drag disturbs the starting pose while the loading
    // page is up.
    if (gm) gm->blockCityScroll = true;
    if (engine::Transform* pivot = Pivot()) {
        pivot->localEulerAngles = {70.0f, -50.0f, 0.0f};
        pivot->SetPosition({5.0f, 6.0f, -8.0f});
    }
    if (cameraObject) cameraObject->transform.localPosition = initPos;
    if (thisCamera) thisCamera->fieldOfView = 30.0f;
    // The page is looked up anew at each test, and a missing page counts as loaded, so the wait
    // also ends if it disappears.
    co_await engine::WaitUntil(
        [] { return !LoadingPageScript::Instance() || !LoadingPageScript::Instance()->nowLoading; });
    if (SaveDataController::Instance()) SaveDataController::Instance()->isStartGame = false;
    // The city's own start frees the map in the first frame too: the zoom holds it while it flies.
    if (GameManager::Instance()) GameManager::Instance()->blockCityScroll = true;
    if (thisCamera) DOFieldOfView(thisCamera, kCityMaxFieldOfView, 3.0f).SetEase(engine::Ease::OutQuint);
    engine::DOLocalRotate(cameraViewPoint.Get(), initAngle, 3.0f);
    engine::DOLocalMove(cameraObject.Get(), initPos, 3.0f);
    engine::DOMove(cameraViewPoint.Get(), initPosViewPoint, 3.0f);
    // Slightly longer than the 3-second tweens, so scrolling opens only after they have let go of
    // the pivot.
    co_await engine::Wait(3.2);
    if (GameManager::Instance()) GameManager::Instance()->blockCityScroll = false;
}
