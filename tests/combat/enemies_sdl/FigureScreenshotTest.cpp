// Off-screen pictures of the fifteen ordinary enemies standing in rows, read back from the PNG
// (MAYORHERO_BATTLE_SHOTS names a folder to keep it in): every figure is drawn where it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "support/BattleUnitWorld.h"
#include "support/OffscreenRender.h"
#include "support/SurfacePixels.h"

// Spawns the ordinary enemies on a grid, renders one frame off-screen and loads the saved PNG
// back, so the checks read the written picture and not the renderer's memory. Each enemy's world
// position is projected through the same camera that drew it, and the pixels around that point are
// compared with the background colour. The camera, its background and the enemies must therefore
// stay as they were between the render and the checks.
class FigureScreenshot : public BattleUnitWorld {};

TEST_F(FigureScreenshot, EveryEnemyFigureIsDrawn) {
    engine::Renderer* renderer = AttachOffscreenRenderer(*world);
    ASSERT_NE(renderer, nullptr);
    engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->transform().localEulerAngles = {50.0f, -30.0f, 0.0f};
    camera->transform.localPosition = {0.0f, 6.0f, -9.0f};
    camera->transform.localEulerAngles = {30.0f, 0.0f, 0.0f};
    camera->GetComponent<engine::Camera>()->backgroundColor = {0.55f, 0.6f, 0.55f, 1.0f};
    std::vector<EnemyAction*> enemies;
    int index = 0;
    for (const EnemyTemplateInfo& info : OrdinaryEnemies()) {
        // Five to a row, 3.5 apart and centred on x = 0, with rows 3 deep: index 7 gives column 2
        // and row 1, so x = 0 and z = 2.
        float x = -7.0f + static_cast<float>(index % 5) * 3.5f;
        float z = -1.0f + static_cast<float>(index / 5) * 3.0f;
        enemies.push_back(Spawn(info.key, {x, 0.0f, z}, 0.0f));
        ++index;
    }
    world->RunSeconds(0.5f);
    enemies[3]->unitData.health = 40.0f;  // one gauge partly empty
    world->RunSeconds(0.2f);
    renderer->RenderFrame();
    const std::filesystem::path shot = saveDir / "enemy_figures.png";
    ASSERT_TRUE(renderer->Screenshot(shot.string()));
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr);
    const engine::Camera* cam = camera->GetComponent<engine::Camera>();
    for (EnemyAction* enemy : enemies) {
        SCOPED_TRACE(enemy->unitData.name);
        // Raised 0.7 above the ground point, so the sampled window is centred on the body.
        glm::vec3 feet = enemy->transform().Position() + glm::vec3(0.0f, 0.7f, 0.0f);
        glm::vec3 screen = cam->WorldToScreenPoint(feet);
        int differing = 0;
        // A 13 by 13 grid, 4 pixels apart, gives up to 169 samples. Those outside the image are
        // skipped, so a figure projected off the picture counts nothing and fails.
        for (int dy = -24; dy <= 24; dy += 4)
            for (int dx = -24; dx <= 24; dx += 4) {
                int px = static_cast<int>(screen.x) + dx, py = static_cast<int>(screen.y) + dy;
                if (px < 0 || py < 0 || px >= image->w || py >= image->h) continue;
                // This is the camera's background in bytes (0.55 * 255 is about 140, 0.6 * 255 is
                // 153), so the two must change together. The tolerance of 12 absorbs small colour
                // differences.
                if (!Near(PixelOf(image, px, py), engine::Color32{140, 153, 140, 255}, 12)) ++differing;
            }
        EXPECT_GT(differing, 10);
    }
    SDL_FreeSurface(image);
    // The named folder must already exist, since copy_file throws when it cannot write there.
    if (const char* keep = std::getenv("MAYORHERO_BATTLE_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "enemy_figures.png",
                                   std::filesystem::copy_options::overwrite_existing);
}
