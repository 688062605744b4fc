// Off-screen pictures of the ranged enemies firing at the hero from the battle camera's distance,
// with warning marks on the ground (MAYORHERO_BATTLE_SHOTS names a folder to keep the PNG in): every
// shot in flight and every mark is drawn where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <SDL_image.h>

#include "battle/BattleFollowCamera.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyAttackTemplates.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Light.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeVisual.h"
#include "support/BattleUnitWorld.h"
#include "support/OffscreenRender.h"
#include "support/SurfacePixels.h"

class AttackScreenshot : public BattleUnitWorld {};

TEST_F(AttackScreenshot, ShotsAndMarksAreDrawn) {
    engine::Renderer* renderer = AttachOffscreenRenderer(*world);
    ASSERT_NE(renderer, nullptr);
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform().localEulerAngles = {50.0f, 30.0f, 0.0f};
    // The battle camera over the hero, as the battle scene places it.
    const float pitch = glm::radians(BattleFollowCamera::kPitch);
    auto* cam = camera->GetComponent<engine::Camera>();
    cam->fieldOfView = BattleFollowCamera::kFieldOfView;
    cam->farClipPlane = 1000.0f;
    cam->backgroundColor = {0.55f, 0.74f, 0.90f, 1.0f};
    camera->transform.localPosition = {0.0f, BattleFollowCamera::kDistance * std::sin(pitch),
                                       -BattleFollowCamera::kDistance * std::cos(pitch)};
    camera->transform.localEulerAngles = {BattleFollowCamera::kPitch, 0.0f, 0.0f};
    // The battle ground, and the hero's stand-in in its colours.
    engine::GameObject* ground = engine::GameObject::Create("ground");
    auto* soil = ground->AddComponent<engine::QuadVisual>();
    soil->size = {60.0f, 60.0f};
    soil->depthBias = 1000.0f;
    soil->SetColor({0.36f, 0.38f, 0.33f, 1.0f});
    TestTarget* hero = MakeHero(glm::vec3(0.0f), 1.0e6f);
    auto* body = hero->gameObject->AddComponent<engine::BoxVisual>();
    body->size = {0.8f, 1.8f, 0.8f};
    body->center = {0.0f, 0.9f, 0.0f};
    body->SetColor({0.20f, 0.45f, 0.95f, 1.0f});

    // The shooters in a ring around the hero, each in its range.
    const std::vector<std::string> shooters{"drone", "droneAdvance", "turret", "turretAdvance", "poison",
                                            "slow", "bazuka", "laser", "fire", "grenade"};
    std::vector<EnemyAction*> enemies;
    for (size_t i = 0; i < shooters.size(); ++i) {
        const float a = glm::radians(18.0f + 36.0f * static_cast<float>(i));
        const float d = shooters[i] == "fire" ? 2.6f : 4.2f;
        enemies.push_back(Spawn(shooters[i], {d * std::sin(a), 0.0f, d * std::cos(a)}, 0.0f, 1.0e6f));
    }
    // Warning marks beside the fight: a circle and a line, half grown.
    engine::GameObject* circle = engine::Prefabs::Instantiate(kCautionCircleTemplate);
    circle->transform.localPosition = {-9.0f, 0.0f, 2.0f};
    auto* circleMark = circle->GetComponent<CautionMark>();
    circleMark->circleRadius = 2.5f;
    circleMark->attackTime = 10.0f;
    circleMark->ShowCautionCircle();
    engine::GameObject* line = engine::Prefabs::Instantiate(kCautionLineTemplate);
    line->transform.localPosition = {9.0f, 0.0f, 2.0f};
    auto* lineMark = line->GetComponent<CautionMark>();
    lineMark->ShowCautionLine(6.0f, 1.2f, 10.0f);

    // Wait for a moment with many kinds of shot in the air.
    const std::vector<std::string> keys{"droneBullet", "turretBullet", "poisonBullet", "slowBullet", "bazukaRocket",
                                        "laser", "fire", "grenade", "grenadeExplosion"};
    auto kindsInUse = [&] {
        std::set<std::string> kinds;
        for (const std::string& key : keys)
            if (const EffectManager::Pool* pool = effectManager->AttackPool(key))
                for (const auto& copy : pool->copies)
                    if (copy && copy->ActiveInHierarchy() && copy->Parent() != pool->group.Get()) kinds.insert(key);
        return kinds.size();
    };
    auto inUse = [&](const std::string& key) {
        const EffectManager::Pool* pool = effectManager->AttackPool(key);
        if (pool)
            for (const auto& copy : pool->copies)
                if (copy && copy->ActiveInHierarchy() && copy->Parent() != pool->group.Get()) return true;
        return false;
    };
    // The laser's beam and the grenade in the air, beside the others' shots.
    world->RunUntil([&] { return inUse("laser") && inUse("grenade") && kindsInUse() >= 6; }, 6.0f);
    world->RunSeconds(0.1f);
    EXPECT_GE(kindsInUse(), 6u);
    renderer->RenderFrame();
    const std::filesystem::path shot = saveDir / "enemy_attacks.png";
    ASSERT_TRUE(renderer->Screenshot(shot.string()));
    if (const char* keep = std::getenv("MAYORHERO_BATTLE_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "enemy_attacks.png",
                                   std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr);
    // Each shot out of its pool, and each mark, stands out from the ground around it.
    auto drawnAt = [&](const glm::vec3& world, int radius) {
        glm::vec3 screen = cam->WorldToScreenPoint(world);
        const engine::Color32 groundPixel = PixelOf(image, 20, image->h - 20);
        int differing = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                int px = static_cast<int>(screen.x) + dx, py = static_cast<int>(screen.y) + dy;
                if (px < 0 || py < 0 || px >= image->w || py >= image->h) continue;
                if (!Near(PixelOf(image, px, py), groundPixel, 20)) ++differing;
            }
        return differing;
    };
    for (const std::string& key : keys)
        if (const EffectManager::Pool* pool = effectManager->AttackPool(key))
            for (const auto& copy : pool->copies)
                if (copy && copy->ActiveInHierarchy() && copy->Parent() != pool->group.Get()) {
                    SCOPED_TRACE(key);
                    // The middle of its first solid: a shell, a beam, a flame's root, the blast's scorch.
                    glm::vec3 middle = copy->transform.Position();
                    if (auto* box = copy->GetComponentInChildren<engine::BoxVisual>())
                        middle = box->transform().TransformPoint(box->center);
                    else if (auto* shape = copy->GetComponentInChildren<engine::ShapeVisual>())
                        middle = shape->transform().TransformPoint(shape->Parts().front().center);
                    EXPECT_GT(drawnAt(middle, 2), 3);
                }
    EXPECT_GT(drawnAt(circle->transform.Position() + glm::vec3(1.5f, 0.0f, 0.0f), 3), 10);
    EXPECT_GT(drawnAt(line->transform.Position() + glm::vec3(2.0f, 0.0f, 0.0f), 3), 10);
    SDL_FreeSurface(image);
}
