// Off-screen pictures of the hero's figure in its poses (standing, running, the three combo swings,
// the guard, the dash, knocked down, facing left) beside an enemy, read back from the PNG
// (MAYORHERO_BATTLE_SHOTS names a folder to keep it in): every pose is drawn where the hero stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

#include "engine/anim/Skeleton.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlOffscreen.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"
#include "support/SurfacePixels.h"

// Renders nine heroes in different poses into one off-screen picture and checks from the saved PNG
// that something is drawn at each hero's place. The heroes are spawned first and run for a while,
// then each gets its animation, is moved on to the wanted moment and is frozen before the single
// render. Each hero's world position is then projected through the same camera to find the pixels
// to sample. The poses list and the heroes list share their index throughout.
class HeroScreenshot : public BattleUnitWorld {};

TEST_F(HeroScreenshot, EveryPoseIsDrawn) {
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    std::string error;
    auto backend = engine::SdlOffscreenBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    auto* renderer = world->AddSubsystem<engine::Renderer>(std::move(backend));
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform().localEulerAngles = {50.0f, -30.0f, 0.0f};
    camera->transform.localPosition = {0.0f, 5.0f, -7.0f};
    camera->transform.localEulerAngles = {30.0f, 0.0f, 0.0f};
    camera->GetComponent<engine::Camera>()->backgroundColor = {0.55f, 0.6f, 0.55f, 1.0f};
    struct Pose { const char* animation; float at; bool left; };
    const std::vector<Pose> poses{{"idle", 0.0f, false},           {"run", 0.2f, false},
                                  {"attack_normal", 0.12f, false}, {"attack_normal2", 0.12f, false},
                                  {"attack_normal3", 0.3f, false}, {"defense_idle", 0.3f, false},
                                  {"dashStart", 0.15f, false},     {"hit", 0.1f, false},
                                  {"idle", 0.0f, true}};
    std::vector<UserAction*> heroes;
    for (size_t i = 0; i < poses.size(); ++i) {
        // Five columns 3.5 apart and two rows 3 apart: pose 0 stands at x -7, z -1, and pose 8 at
        // x 3.5, z 2. A tenth pose would land on the enemy's place at x 7, z 2.
        const float x = -7.0f + static_cast<float>(i % 5) * 3.5f;
        const float z = -1.0f + static_cast<float>(i / 5) * 3.0f;
        UserAction* hero = MakeBattleHero(userGroup, {x, 0.0f, z});
        // The box would also differ from the background, so the pixel count could pass with no
        // figure drawn.
        engine::Destroy(hero->gameObject->GetComponent<engine::BoxVisual>());  // the figure alone
        heroes.push_back(hero);
    }
    Spawn("experimental", {7.0f, 0.0f, 2.0f}, 0.0f)->isBind = true;
    world->RunSeconds(0.3f);
    for (size_t i = 0; i < poses.size(); ++i) {
        UserAction* hero = heroes[i];
        hero->rigController->controlCharacter->transform.localScale.x = poses[i].left ? -1.0f : 1.0f;
        engine::Skeleton* figure = hero->rigController->Skeleton();
        ASSERT_NE(figure, nullptr);
        figure->SetAnimation(0, poses[i].animation, true);
    }
    world->RunFrames(1);  // a new animation moves from the next frame
    for (size_t i = 0; i < poses.size(); ++i) {
        engine::Skeleton* figure = heroes[i]->rigController->Skeleton();
        figure->Advance(poses[i].at);
        // Without the zero the two frames run before the render would move the figure past the
        // chosen moment.
        figure->timeScale = 0.0f;  // held in its pose for the picture
    }
    world->RunFrames(2);
    renderer->RenderFrame();
    const std::filesystem::path shot = saveDir / "hero_poses.png";
    ASSERT_TRUE(renderer->Screenshot(shot.string()));
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr);
    const engine::Camera* cam = camera->GetComponent<engine::Camera>();
    for (size_t i = 0; i < heroes.size(); ++i) {
        SCOPED_TRACE(poses[i].animation);
        // The sampled point lies 0.7 above the hero's position, so that the square around it falls
        // on the body and not on the feet.
        const glm::vec3 middle = heroes[i]->transform().Position() + glm::vec3(0.0f, 0.7f, 0.0f);
        const glm::vec3 screen = cam->WorldToScreenPoint(middle);
        int differing = 0;
        // Offsets from -24 to 24 in steps of 4 give 13 by 13, so 169 samples per hero; at least 11
        // must differ from the background.
        for (int dy = -24; dy <= 24; dy += 4)
            for (int dx = -24; dx <= 24; dx += 4) {
                const int px = static_cast<int>(screen.x) + dx, py = static_cast<int>(screen.y) + dy;
                if (px < 0 || py < 0 || px >= image->w || py >= image->h) continue;
                // The colour is the camera's background in bytes: 0.55 * 255 is about 140 and 0.6
                // * 255 is 153. Change both together, or empty background counts as a drawn
                // figure.
                if (!Near(PixelOf(image, px, py), engine::Color32{140, 153, 140, 255}, 12)) ++differing;
            }
        EXPECT_GT(differing, 10);
    }
    // The pose loop uses only EXPECT, which doesn't leave the test, so the surface is freed even
    // after a failed pose.
    SDL_FreeSurface(image);
    // An unset variable gives null and skips the copy. The folder must already exist, as copy_file
    // creates none and throws on failure.
    if (const char* keep = std::getenv("MAYORHERO_BATTLE_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "hero_poses.png",
                                   std::filesystem::copy_options::overwrite_existing);
}
