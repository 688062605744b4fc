// The city scene "LocalMap": loader, grid, tiles' parent, the city camera, the sun that follows the
// game clock, the construction page's start of constructions; and the managers it needs.
#include "city/ui/CityScenes.h"

#include <algorithm>

#include "city/map/AirshipScript.h"
#include "city/map/CityAmbience.h"
#include "city/map/DestroyedRemover.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/clock/TimeController.h"
#include "core/state/MainManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QuadVisual.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace {

// The city camera: pitch 50, yaw -30, field of view 20, looking at the middle of the city.
constexpr float kCameraPitch = 50.0f;
constexpr float kCameraYaw = -30.0f;
constexpr float kCameraFieldOfView = 20.0f;
constexpr float kCameraDistance = 34.0f;

// Day and night colours of the sky and the ambient light.
constexpr engine::Color kDaySky{0.55f, 0.74f, 0.90f, 1.0f};
constexpr engine::Color kNightSky{0.10f, 0.13f, 0.26f, 1.0f};
constexpr engine::Color kDayAmbient{0.42f, 0.42f, 0.46f, 1.0f};
// Moonlit: a night city still reads, in cooler and darker colours than by day.
constexpr engine::Color kNightAmbient{0.34f, 0.36f, 0.50f, 1.0f};
// The moon takes the sun's place as the light of the night, from the same direction.
constexpr engine::Color kMoonColor{0.62f, 0.70f, 1.0f, 1.0f};
constexpr float kMoonIntensity = 0.45f;

// The sun's light and the sky follow the game clock's figures every frame.
class CityDayLight : public engine::Component {
public:
    engine::Ref<engine::Light> sun;
    engine::Ref<engine::Camera> camera;
    engine::Color savedAmbient = engine::RenderSettings::ambientLight;

    void LateUpdate() override {
        const TimeController* clock = TimeController::Instance();
        const float day = clock ? std::clamp(clock->sunIntensity / 1.2f, 0.0f, 1.0f) : 1.0f;
        if (engine::Light* light = sun.Get()) {
            const float sunIntensity = clock ? clock->sunIntensity : 1.1f;
            const engine::Color sunColor = clock ? clock->sunColor : engine::Colors::white;
            light->intensity = std::max(sunIntensity, kMoonIntensity * (1.0f - day));
            light->color = sunIntensity >= kMoonIntensity * (1.0f - day) ? sunColor : kMoonColor;
        }
        engine::RenderSettings::ambientLight = kNightAmbient + (kDayAmbient - kNightAmbient) * day;
        if (engine::Camera* cam = camera.Get()) cam->backgroundColor = kNightSky + (kDaySky - kNightSky) * day;
    }
    void OnDestroy() override { engine::RenderSettings::ambientLight = savedAmbient; }
};

}  // namespace

void BuildLocalMapScene() {
    using engine::GameObject;

    GameObject* grid = GameObject::Create("Grid");
    grid->AddComponent<TileGridLayout>();
    // Soil under the whole grid: the seams between the tiles draw the grid's lines.
    auto* soil = grid->AddComponent<engine::QuadVisual>();
    soil->size = {kMaxMapX * kCellSize, kMaxMapY * kCellSize};
    soil->center = {kMaxMapX * kCellSize * 0.5f, -0.01f, -kMaxMapY * kCellSize * 0.5f};
    soil->depthBias = 100.0f;
    soil->SetColor({0.22f, 0.20f, 0.16f, 1.0f});
    GameObject* mapTiles = GameObject::Create("MapTiles");
    // The tiles and the soil lie so the map's middle is where the city camera's view (pivot (3.4, 5.5, -8))
    // meets the ground; the camera's pan limits of each city level then frame the open part of the map.
    const glm::vec3 mapShift{-11.4f, 0.0f, 3.5f};
    mapTiles->transform.localPosition = mapShift;
    soil->center += mapShift;

    // Looks at the middle of the full map (column 25, row 15).
    GameObject* pivot = GameObject::Create("CameraPivot");
    pivot->transform.localPosition = {25 * kCellSize + kCellHalf, 0.0f, -15 * kCellSize - kCellHalf};
    pivot->transform.localEulerAngles = {kCameraPitch, kCameraYaw, 0.0f};
    GameObject* cameraObject = GameObject::Create("MainCamera", pivot);
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0.0f, 0.0f, -kCameraDistance};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->backgroundColor = kDaySky;
    auto* volume = cameraObject->AddComponent<engine::PostProcessVolume>();
    if (TimeController* clock = TimeController::Instance()) clock->postProcessing = volume;

    GameObject* lightParent = GameObject::Create("LightParent");
    lightParent->transform.localEulerAngles = {50.0f, 0.0f, 0.0f};
    GameObject* sunObject = GameObject::Create("MainLight", lightParent);
    sunObject->transform.localEulerAngles = {0.0f, 30.0f, 0.0f};
    auto* sun = sunObject->AddComponent<engine::Light>();
    sun->intensity = 1.1f;
    if (TimeController* clock = TimeController::Instance()) {
        clock->lightParent = lightParent;
        clock->mainLight = sunObject;
    }
    auto* dayLight = lightParent->AddComponent<CityDayLight>();
    dayLight->sun = sun;
    dayLight->camera = camera;

    GameObject::Create("ConstPageController")->AddComponent<ConstPageController>();
    // The HUD with the construction page, and the camera rig that pans and zooms the city.
    BuildCityHudAndPages(cameraObject);
    GameObject* tutorialObject = GameObject::Create("TutorialObject");
    tutorialObject->SetActive(false);

    auto* loader = GameObject::Create("LocalMapLoaderScript")->AddComponent<LocalMapLoader>();
    loader->mapTiles = mapTiles;
    loader->tutorialObj = tutorialObject;

    // Ambience: ruins cleared by a tap, the airship, a few clouds and the city's random music.
    GameObject::Create("DestroyedRemover")->AddComponent<DestroyedRemover>();
    AirshipScript::Create();
    // The clouds start beside the view and drift across it.
    CloudController::Create({34.0f, 12.0f, -2.0f}, 0, 150, 0.004f);
    CloudController::Create({42.0f, 13.0f, -14.0f}, 1, 200, 0.003f);
    GameObject::Create("CityBGMPlayer")->AddComponent<CityBGMPlayer>();
}
