// Off-screen pictures of a boss from the battle camera's distance: the battle ground, the hero's
// stand-in in its colours, and a screenshot kept in MAYORHERO_BATTLE_SHOTS when that names a folder.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <SDL_image.h>

#include "battle/BattleFollowCamera.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Light.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/Renderer.h"
#include "support/BattleUnitWorld.h"
#include "support/OffscreenRender.h"
#include "support/SurfacePixels.h"

class BossScreenshot : public BattleUnitWorld {
protected:
    engine::Renderer* renderer = nullptr;
    engine::Camera* cam = nullptr;

    // The renderer, light, battle camera over the origin, ground and the hero's stand-in at `heroAt`.
    TestTarget* SetUpScene(const glm::vec3& heroAt) {
        renderer = AttachOffscreenRenderer(*world);
        if (!renderer) return nullptr;
        engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform().localEulerAngles = {50.0f, 30.0f,
                                                                                                          0.0f};
        const float pitch = glm::radians(BattleFollowCamera::kPitch);
        cam = camera->GetComponent<engine::Camera>();
        cam->fieldOfView = BattleFollowCamera::kFieldOfView;
        cam->farClipPlane = 1000.0f;
        cam->backgroundColor = {0.55f, 0.74f, 0.90f, 1.0f};
        camera->transform.localPosition = {0.0f, BattleFollowCamera::kDistance * std::sin(pitch),
                                           -BattleFollowCamera::kDistance * std::cos(pitch)};
        camera->transform.localEulerAngles = {BattleFollowCamera::kPitch, 0.0f, 0.0f};
        engine::GameObject* ground = engine::GameObject::Create("ground");
        auto* soil = ground->AddComponent<engine::QuadVisual>();
        soil->size = {60.0f, 60.0f};
        soil->depthBias = 1000.0f;
        soil->SetColor({0.36f, 0.38f, 0.33f, 1.0f});
        TestTarget* hero = MakeHero(heroAt, 1.0e6f);
        auto* body = hero->gameObject->AddComponent<engine::BoxVisual>();
        body->size = {0.8f, 1.8f, 0.8f};
        body->center = {0.0f, 0.9f, 0.0f};
        body->SetColor({0.20f, 0.45f, 0.95f, 1.0f});
        return hero;
    }

    // Renders the frame to `name`.png (kept when MAYORHERO_BATTLE_SHOTS is set) and loads it back;
    // null on failure. The caller frees the surface.
    SDL_Surface* Shoot(const std::string& name) {
        renderer->RenderFrame();
        const std::filesystem::path shot = saveDir / (name + ".png");
        if (!renderer->Screenshot(shot.string())) return nullptr;
        if (const char* keep = std::getenv("MAYORHERO_BATTLE_SHOTS"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return IMG_Load(shot.string().c_str());
    }

    // Pixels within `radius` of the screen point of `at` that differ from the ground's colour.
    int DrawnAt(SDL_Surface* image, const glm::vec3& at, int radius) const {
        const glm::vec3 screen = cam->WorldToScreenPoint(at);
        const engine::Color32 groundPixel = PixelOf(image, 20, image->h - 20);
        int differing = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = static_cast<int>(screen.x) + dx, py = static_cast<int>(screen.y) + dy;
                if (px < 0 || py < 0 || px >= image->w || py >= image->h) continue;
                if (!Near(PixelOf(image, px, py), groundPixel, 20)) ++differing;
            }
        return differing;
    }
};
