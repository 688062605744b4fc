// The battle scene "MainBattle": the camera over the battle block, the grid the map is built into,
// the battle script with its hero, item and enemy groups, the battle HUD's combo and minimap, and
// the way back to the city (a button and the back key).
#include "battle/BattleScenes.h"

#include <cmath>

#include "battle/BattleFollowCamera.h"
#include "battle/BattleHudBuilder.h"
#include "battle/BattlePickups.h"
#include "battle/BattleMapLoader.h"
#include "battle/BattleResultPageBuilder.h"
#include "battle/BuildingHider.h"
#include "battle/MainBattleController.h"
#include "battle/StandInEnemy.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/EnemyTemplates.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIPatternScript.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "combat/units/UserSkillTemplates.h"
#include "combat/units/UserUnitTemplate.h"
#include "core/clock/TimeController.h"
#include "core/events/RoutineManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/Widgets.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QuadVisual.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// The sky and the sun of the city by day.
constexpr engine::Color kSky{0.55f, 0.74f, 0.90f, 1.0f};
constexpr glm::vec3 kSunParentAngles{50.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSunAngles{0.0f, 30.0f, 0.0f};
constexpr float kSunIntensity = 1.1f;
// The grid's corner: tile (0, 0) of the map sits at the world's origin.
constexpr glm::vec3 kGridOrigin{-3.5f, 0.0f, -3.5f};

// Half the side of the minimap's battle zone in pixels.
constexpr float kMiniMapZoneHalf = 75.0f;

// The way out of a running battle is the give-up question of its flow, whichever control asks for it
// (the pause button, the way back; the back key asks to quit the game, as everywhere): leaving any other way would keep no HP and leave the
// battle marked as unfinished. Without a flow, or once the battle is over, straight back to the city.
void LeaveBattle() {
    if (MainBattleController::PauseRunningBattle()) return;
    if (LoadingPageScript::Instance())
        LoadingPageScript::Instance()->StartLoading("LocalMap", "전 투 종 료", "BATTLE END");
    else engine::World::Get().LoadScene("LocalMap");
}


// Smokes 0 to 2 of a building's damage, and 3 of its fall; all hidden until shown.
engine::GameObject* BuildSmokeGroup(engine::GameObject* parent) {
    engine::GameObject* group = engine::GameObject::Create("smokeParticleGroup", parent);
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* smoke = engine::GameObject::Create(i < 3 ? "damageSmoke" : "destroySmoke", group);
        // The group stands on the roof; each damage smoke a plume of its own over it, the fall's smoke
        // one broad cloud of dust over the whole lot.
        smoke->transform.localPosition = {i < 3 ? -1.4f + 1.4f * static_cast<float>(i) : 0.0f, 0.3f, 0.0f};
        smoke->SetActive(false);
        auto* particles = smoke->AddComponent<engine::ParticleEmitter>();
        const bool damage = i < 3;
        particles->color = damage ? engine::Color(0.22f, 0.21f, 0.21f, 0.75f) : engine::Color(0.55f, 0.5f, 0.44f, 0.8f);
        particles->size = damage ? 1.1f : 2.4f;
        particles->speed = damage ? 0.35f : 1.2f;
        particles->gravity = damage ? -0.9f : -0.3f;  // they rise
        particles->lifetime = damage ? 2.6f : 3.0f;
        particles->emissionRate = damage ? 5.0f : 10.0f;
        particles->maxParticles = damage ? 16 : 36;
    }
    return group;
}

// A unit's dot on the minimap, a little smaller than a building's square.
engine::GameObject* BuildUnitDot(engine::GameObject* parent, engine::Color color) {
    engine::GameObject* dot = engine::GameObject::Create("minimapDot", parent);
    engine::RectTransform::Of(dot)->sizeDelta = {0.12f, 0.12f};
    dot->AddComponent<engine::Image>()->color = color;
    dot->SetActive(false);
    return dot;
}

// A building's square on the minimap.
engine::GameObject* BuildBuildingSquare(engine::GameObject* parent) {
    engine::GameObject* square = engine::GameObject::Create("buildingSqr", parent);
    // A fifth of the zone's width at the scale the building gives it for a 7 x 7 map.
    engine::RectTransform::Of(square)->sizeDelta = {0.36f, 0.36f};
    square->AddComponent<engine::Image>()->color = {0.85f, 0.85f, 0.9f, 0.9f};
    return square;
}

// The hero at the battle location, hidden until it lands with its entrance: its camera references,
// and the child that turns the buildings in front of it see-through.
engine::GameObject* BuildHero(engine::GameObject* userGroup, engine::GameObject* cameraRig,
                              engine::Component* followCamera) {
    engine::GameObject* hero = BuildUserUnit(userGroup);
    if (auto* user = hero->GetComponent<UserAction>()) {
        user->mainCameraObj = engine::Ref<engine::GameObject>(cameraRig);
        user->followCamera = engine::Ref<engine::Component>(followCamera);
    }
    // The hero's body trigger reaches as far as the buildings it sees through.
    if (auto* body = hero->GetComponent<engine::SphereCollider>()) body->radius = BuildingHider::kTriggerRadius / kHeroScale;
    hero->AddComponent<BuildingHider>();
    hero->SetActive(false);
    return hero;
}

ShowBattleResult* BuildBattleUI() {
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
    // The battle area spans -1 to 1 of the zone's own units (a unit's place times 1 / ((N - 2) x 3.5)):
    // the zone is one unit square, scaled to the half side of the area drawn under it.
    engine::GameObject* zone = engine::GameObject::Create("battleZone", miniMap->gameObject);
    engine::RectTransform::Of(zone)->sizeDelta = {1.0f, 1.0f};
    zone->transform.localScale = glm::vec3(kMiniMapZoneHalf, kMiniMapZoneHalf, 1.0f);
    shellui::Panel(zone, "zoneArea", {0.2f, 0.25f, 0.2f, 0.5f}, {0.5f, 0.5f}, {2.0f, 2.0f});
    BuildBattleHud(uiCamera, ui, battleUI);
    // The HUD shows once the hero has landed.
    canvas->SetActive(false);
    engine::GameObject* result = engine::GameObject::Create("ResultCamera", uiCamera);
    ShowBattleResult* resultPage = BuildBattleResultPage(result);
    result->SetActive(false);

    engine::GameObject* exit = shellui::MakeCanvas("BattleExitCanvas", 20);
    KeepPictureOnScreen(exit);
    shellui::MakeButton(exit, "TouchBtnBackToCity", "도시로", {0.25f, 0.3f, 0.4f, 0.9f}, {0.0f, 1.0f},
                        {180.0f, 70.0f}, {110.0f, -55.0f}, LeaveBattle);
    return resultPage;
}

}  // namespace

void BuildMainBattleScene() {
    // The camera rig follows the hero; the camera looks at it from the south, as the city's camera
    // looks at the city, so the block reads the same way.
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->tag = "Cinematic";
    auto* follow = rig->AddComponent<BattleFollowCamera>();
    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera", rig);
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = kSky;
    camera->fieldOfView = BattleFollowCamera::kFieldOfView;
    camera->farClipPlane = 1000.0f;
    auto* volume = cameraObject->AddComponent<engine::PostProcessVolume>();
    if (TimeController* clock = TimeController::Instance()) clock->postProcessing = volume;
    const float pitch = glm::radians(BattleFollowCamera::kPitch);
    cameraObject->transform.localPosition = {0.0f, BattleFollowCamera::kDistance * std::sin(pitch),
                                             -BattleFollowCamera::kDistance * std::cos(pitch)};
    cameraObject->transform.localEulerAngles = {BattleFollowCamera::kPitch, 0.0f, 0.0f};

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

    ShowBattleResult* resultPage = BuildBattleUI();

    // The battle's minimap dots, sized for its zone.
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->minimapDot = {"Templates/minimapDotUser", "Templates/minimapDotEnemy"};
    // The battle's delayed calls (the hero's hit box and states), cancelled together on a knock-down.
    engine::GameObject::Create("RoutineManager")->AddComponent<RoutineManager>();
    engine::GameObject* effects = engine::GameObject::Create("EffectManager");
    auto* effectManager = effects->AddComponent<EffectManager>();
    effectManager->effectDictionary = WithHomingPickups(DefaultCharacterEffects());
    effectManager->effectDictionary.emplace_back("userAttackEffect", "effect/userAttackEffect");
    for (const auto& effect : UserCharacterEffects()) effectManager->effectDictionary.push_back(effect);
    effectManager->userTotalSkillEffectGroupDic = UserSkillEffects();
    // The enemies' attacks pass through the enemies and through each other.
    IgnoreEnemyAttackContacts(engine::Physics());

    // The battle's units: the flow first (its start-up zeroes the counters the first wave raises),
    // the attack patterns, then items, the hero's group (child 1) and the enemies (child 2).
    engine::GameObject* script = engine::GameObject::Create("MainBattleScript");
    BindBattleResultPage(resultPage, script->AddComponent<MainBattleController>());
    script->AddComponent<AIPatternScript>();
    engine::GameObject::Create("ItemGroup", script);
    engine::GameObject* userGroup = engine::GameObject::Create("userGroup", script);
    follow->followTarget = engine::Ref<engine::GameObject>(BuildHero(userGroup, rig, follow));
    engine::GameObject* enemyGroup = engine::GameObject::Create("EnemyGroup", script);

    auto* loader = engine::GameObject::Create("BattleMapLoader")->AddComponent<BattleMapLoader>();
    loader->mapTiles = engine::Ref<engine::GameObject>(mapTiles);
    loader->enemyGroup = engine::Ref<engine::GameObject>(enemyGroup);
}

void RegisterBattleScenes() {
    engine::Prefabs::Register("battle/standInEnemy", StandInEnemy::Build);
    RegisterUserEffects();
    engine::Prefabs::Register("battle/smokeParticleGroup", BuildSmokeGroup);
    // Where a sound of the battle plays from (the sound service is not positional: the emitter only
    // holds its place while the sound lasts).
    engine::Prefabs::Register("effect/soundEmitter",
                              [](engine::GameObject* parent) { return engine::GameObject::Create("soundEmitter", parent); });
    engine::Prefabs::Register("Templates/buildingSqr", BuildBuildingSquare);
    engine::Prefabs::Register("Templates/minimapDotUser", [](engine::GameObject* parent) {
        return BuildUnitDot(parent, {0.2f, 0.6f, 1.0f, 1.0f});
    });
    engine::Prefabs::Register("Templates/minimapDotEnemy", [](engine::GameObject* parent) {
        return BuildUnitDot(parent, {1.0f, 0.2f, 0.15f, 1.0f});
    });
    RegisterPickupTemplates();
    RegisterBattleResultTemplates();
    engine::SceneRegistry::Register("MainBattle", BuildMainBattleScene);
}
