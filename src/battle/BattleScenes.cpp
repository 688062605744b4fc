// The battle scene "MainBattle": the camera over the battle block, the grid the map is built into,
// the battle script with its hero, item and enemy groups, the battle HUD's combo and minimap, and
// the way back to the city (a button and the back key).
#include "battle/BattleScenes.h"

#include "battle/BattleMapLoader.h"
#include "battle/MainBattleController.h"
#include "battle/StandInEnemy.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/Widgets.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// Where the battle camera looks at the block from: south of its centre and above it, as the city's
// camera looks at the city, so the block reads the same way.
constexpr glm::vec3 kCameraPosition{0.0f, 55.0f, -46.2f};
constexpr glm::vec3 kCameraAngles{50.0f, 0.0f, 0.0f};
constexpr float kCameraFieldOfView = 40.0f;
// The sky and the sun of the city by day.
constexpr engine::Color kSky{0.55f, 0.74f, 0.90f, 1.0f};
constexpr glm::vec3 kSunParentAngles{50.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSunAngles{0.0f, 30.0f, 0.0f};
constexpr float kSunIntensity = 1.1f;
// The grid's corner: tile (0, 0) of the map sits at the world's origin.
constexpr glm::vec3 kGridOrigin{-3.5f, 0.0f, -3.5f};

// Half the side of the minimap's battle zone in pixels.
constexpr float kMiniMapZoneHalf = 75.0f;

// The way back to the city until the battle's own ending leads there.
void BackToCity() {
    if (LoadingPageScript::Instance())
        LoadingPageScript::Instance()->StartLoading("LocalMap", "전 투 종 료", "BATTLE END");
    else engine::World::Get().LoadScene("LocalMap");
}

class BattleBackKey : public engine::Component {
public:
    void Update() override {
        if (!used && engine::Input::Get().KeyDown(engine::Key::Escape)) {
            used = true;
            BackToCity();
        }
    }

private:
    bool used = false;
};

// Smokes 0 to 2 of a building's damage, and 3 of its fall; all hidden until shown.
engine::GameObject* BuildSmokeGroup(engine::GameObject* parent) {
    engine::GameObject* group = engine::GameObject::Create("smokeParticleGroup", parent);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* smoke = engine::GameObject::Create(i < 3 ? "damageSmoke" : "destroySmoke", group);
        smoke->transform.localPosition = {-1.2f + 1.2f * static_cast<float>(i % 3), 3.0f, 0.0f};
        smoke->SetActive(false);
        auto* particles = smoke->AddComponent<engine::ParticleEmitter>();
        particles->color = i < 3 ? engine::Color(0.35f, 0.33f, 0.32f, 0.8f) : engine::Color(0.5f, 0.45f, 0.4f, 0.9f);
    }
    return group;
}

// A building's square on the minimap.
engine::GameObject* BuildBuildingSquare(engine::GameObject* parent) {
    engine::GameObject* square = engine::GameObject::Create("buildingSqr", parent);
    // A fifth of the zone's width at the scale the building gives it for a 7 x 7 map.
    engine::RectTransform::Of(square)->sizeDelta = {0.36f, 0.36f};
    square->AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.9f, 0.9f};
    return square;
}

void BuildBattleUI() {
    engine::GameObject* uiCamera = engine::GameObject::Create("UICamera");
    engine::GameObject* ui = engine::GameObject::Create("UI", uiCamera);
    engine::GameObject* canvas = shellui::MakeCanvas("UICanvas", 10);
    canvas->SetParent(ui);
    engine::GameObject* battleUI = engine::GameObject::Create("BattleUI", canvas);
    engine::RectTransform::Of(battleUI)->SetStretch(0.0f, 0.0f, 0.0f, 0.0f);
    engine::Text* combo = shellui::Label(battleUI, "combo", "", 1.0f, engine::Colors::clear, {0.85f, 0.6f},
                                         {2.0f, 1.0f});
    shellui::Label(combo->gameObject, "comboNum", "", 0.5f, {1.0f, 0.85f, 0.3f, 1.0f}, {0.5f, 0.5f}, {2.0f, 1.0f});
    combo->gameObject->SetActive(false);
    engine::Image* miniMap = shellui::Panel(battleUI, "MiniMap", {0.05f, 0.06f, 0.1f, 0.6f}, {1.0f, 1.0f},
                                            {180.0f, 180.0f}, {-100.0f, -100.0f});
    // The battle area spans -1 to 1 of the zone's own units (a unit's place times 1 / ((N - 2) x 3.5)).
    engine::Image* zone =
        shellui::Panel(miniMap->gameObject, "battleZone", {0.2f, 0.25f, 0.2f, 0.5f}, {0.5f, 0.5f}, {2.0f, 2.0f});
    zone->gameObject->transform.localScale = glm::vec3(kMiniMapZoneHalf, kMiniMapZoneHalf, 1.0f);
    // The HUD shows once the hero has landed.
    canvas->SetActive(false);
    engine::GameObject* result = engine::GameObject::Create("ResultCamera", uiCamera);
    engine::GameObject::Create("resultView", result)->SetActive(false);
    result->SetActive(false);

    engine::GameObject* exit = shellui::MakeCanvas("BattleExitCanvas", 20);
    shellui::MakeButton(exit, "TouchBtnBackToCity", "도시로", {0.25f, 0.3f, 0.4f, 0.9f}, {0.0f, 1.0f},
                        {180.0f, 70.0f}, {110.0f, -55.0f}, BackToCity);
}

void BuildMainBattleScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = kSky;
    camera->fieldOfView = kCameraFieldOfView;
    cameraObject->transform.localPosition = kCameraPosition;
    cameraObject->transform.localEulerAngles = kCameraAngles;

    engine::GameObject* lightParent = engine::GameObject::Create("LightParent");
    lightParent->transform.localEulerAngles = kSunParentAngles;
    engine::GameObject* sunObject = engine::GameObject::Create("MainLight", lightParent);
    sunObject->transform.localEulerAngles = kSunAngles;
    sunObject->AddComponent<engine::Light>()->intensity = kSunIntensity;

    engine::GameObject* grid = engine::GameObject::Create("Grid");
    grid->transform.localPosition = kGridOrigin;
    // Soil under the map: the seams between the tiles draw the grid's lines, as in the city.
    engine::GameObject* soilObject = engine::GameObject::Create("background", grid);
    auto* soil = soilObject->AddComponent<engine::QuadVisual>();
    soil->size = {BattleMapLoader::kTileSize * 7.0f, BattleMapLoader::kTileSize * 7.0f};
    soil->center = {BattleMapLoader::kTileSize * 0.5f, -0.01f, BattleMapLoader::kTileSize * 0.5f};
    soil->depthBias = 1000.0f;
    soil->SetColor({0.22f, 0.20f, 0.16f, 1.0f});
    engine::GameObject::Create("decor", grid);
    engine::GameObject* mapTiles = engine::GameObject::Create("mapTiles", grid);

    BuildBattleUI();

    engine::GameObject* script = engine::GameObject::Create("MainBattleScript");
    script->AddComponent<MainBattleController>();
    engine::GameObject* userGroup = engine::GameObject::Create("userGroup", script);
    engine::GameObject::Create("userUnit", userGroup)->SetActive(false);
    engine::GameObject::Create("ItemGroup", script);
    engine::GameObject* enemyGroup = engine::GameObject::Create("EnemyGroup", script);
    auto* loader = script->AddComponent<BattleMapLoader>();
    loader->mapTiles = engine::Ref<engine::GameObject>(mapTiles);
    loader->enemyGroup = engine::Ref<engine::GameObject>(enemyGroup);
    script->AddComponent<BattleBackKey>();
}

}  // namespace

void RegisterBattleScenes() {
    engine::Prefabs::Register("battle/standInEnemy", StandInEnemy::Build);
    engine::Prefabs::Register("battle/smokeParticleGroup", BuildSmokeGroup);
    engine::Prefabs::Register("Templates/buildingSqr", BuildBuildingSquare);
    engine::SceneRegistry::Register("MainBattle", BuildMainBattleScene);
}
