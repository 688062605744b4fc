// The city camera rig: one-finger pan, two-finger pinch and the mouse wheel inside the level's limits,
// the flight to a battle location with its slow orbit, the flight back and the opening zoom of a new visit.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/TapGesture.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

// Field-of-view range of the pinch zoom, in degrees.
inline constexpr float kCityMinFieldOfView = 8.0f;
inline constexpr float kCityMaxFieldOfView = 20.0f;
// Height the pivot is held at when a pan runs into a limit.
inline constexpr float kCityCameraLimitHeight = 5.5f;
// Depth in front of the camera at which the drag samples world points.
inline constexpr float kCityDragDepth = 10.0f;
// Pixels of pinch that one notch of the mouse wheel stands for (a notch up spreads the fingers).
inline constexpr float kCityWheelPinchPixels = 50.0f;
// A press held this long (scaled seconds) moves the map even within the drag threshold.
inline constexpr float kCityDragHoldSeconds = 0.5f;

// One pan step of the pivot. `pivot` is the pivot's world position, `offset` (a, _, b) the world offset
// of the pointer since the last sample; the move is (-a, 0, -2b). Each axis whose moved position would
// leave its limits is set to the limit it crossed (and the height to 5.5) instead of moving.
glm::vec3 CityCameraPanStep(glm::vec3 pivot, glm::vec3 offset, float minX, float maxX, float minZ, float maxZ);
// The field of view after a pinch from finger distance `previous` to `current`, kept in [8, 20].
float CityCameraPinchStep(float fieldOfView, float previous, float current, float zoomSpeed);
// The field of view after `notches` of the mouse wheel (positive up, zooming in), as the pinch it stands for.
float CityCameraWheelStep(float fieldOfView, float notches, float zoomSpeed);

class LocalMapCameraController : public engine::Component {
public:
    engine::Ref<engine::GameObject> cameraViewPoint;  // the pivot that pans and flies; this object's parent
    engine::Ref<engine::GameObject> cameraObject;     // this object, set back from the pivot
    engine::Camera* thisCamera = nullptr;
    glm::vec3 firstTouchPosi{0.0f};      // world point under the finger at the last drag sample
    float perspectiveZoomSpeed = 0.02f;  // degrees of field of view per pixel of pinch
    glm::vec3 viewLocation{0.0f};        // the last battle location flown to
    float cameraMoveTime = 2.0f;         // seconds of the flights
    float cameraRotateTime = 60.0f;      // seconds of each half turn of the orbit
    // The one-finger press: the map moves once it passes 5 pixels on either axis from the press point.
    engine::TapGesture press{5.0f, engine::DragMeasure::AxisOffset};
    glm::vec3 initAngle{50.0f, -30.0f, 0.0f};       // pivot's local angles in the city view
    glm::vec3 initPos{0.0f, 0.0f, -12.0f};          // camera's local position in the city view
    glm::vec3 initPosViewPoint{3.4f, 5.5f, -8.0f};  // pivot's world position in the city view
    // The post-processing layer of this camera is on.
    bool postProcessingEnabled = false;

    void Start() override;
    void Update() override;

    void SetCameraInit();
    void SetPostProcessing();
    void SetCameraToBattleLocation(glm::vec3 location);
    void ResetCameraView();
    void CameraMoveTo(glm::vec3 movePosi);
    engine::Routine ZoomCameraFirstStart();

private:
    void DragStep();
    void PinchStep();
    void WheelStep();
    engine::Routine Orbit();
    engine::Transform* Pivot() const;
};
