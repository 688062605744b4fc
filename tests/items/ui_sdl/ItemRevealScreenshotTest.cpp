// Off-screen pictures of the reveals over the city: three box cards face up, and an upgrade's result.
// Kept in $MAYORHERO_REVEAL_SHOTS (a folder) when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/ui/ItemReveals.h"
#include "support/OffscreenCity.h"
#include "support/SurfacePixels.h"

namespace {

class ItemRevealScreenshot : public OffscreenCityWorld {
protected:
    // Draws the frame into `name`.png and loads it back.
    SDL_Surface* Shoot(engine::Renderer* renderer, const std::string& name) {
        const std::filesystem::path shot = saveDir / (name + ".png");
        renderer->RenderFrame();
        EXPECT_TRUE(renderer->Screenshot(shot.string()));
        if (const char* keep = std::getenv("MAYORHERO_REVEAL_SHOTS")) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        EXPECT_NE(image, nullptr) << IMG_GetError();
        return image;
    }
    static engine::Json Record(const std::string& key, int rating, int def) {
        engine::Json record = engine::Json::Object();
        record["KEY"] = key;
        record["RATING"] = rating;
        record["COUNT"] = 1;
        record["STAT"]["DEF"] = def;
        return record;
    }
    // How many pixels of the row at `y` between `x0` and `x1` are near `color`.
    static int CountNear(SDL_Surface* image, int y, int x0, int x1, engine::Color32 color, int tolerance) {
        int count = 0;
        for (int x = x0; x < x1; ++x) count += Near(PixelOf(image, x, y), color, tolerance) ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(ItemRevealScreenshot, ThreeBoxCardsFaceUpOverTheCity) {
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    world->RunSeconds(0.5f);
    auto* box = dynamic_cast<RandomBoxAnimation*>(GetItemScript::Instance()->randomBoxAnimation);
    ASSERT_NE(box, nullptr);
    engine::Json records = engine::Json::Array();
    records.Add(Record("semiHeroUp", 2, 4));
    records.Add(Record("redHeroGlove", 4, 12));
    records.Add(Record("semiHeroShoes", 5, 20));
    box->ShowAnimation(records);
    ASSERT_TRUE(world->RunUntil([&] { return box->touchSceenBtn->ActiveSelf(); }, 8.0f));
    world->RunSeconds(1.0f);
    SDL_Surface* faceDown = Shoot(renderer, "reveal_box_face_down");
    ASSERT_NE(faceDown, nullptr);
    std::string error;
    ASSERT_TRUE(engine::TapUI("UpperUICanvas/RandomBoxAnimation/touchSceenBtn", &error)) << error;
    ASSERT_TRUE(world->RunUntil([&] { return box->btnOKObj->ActiveSelf(); }, 6.0f));
    world->RunSeconds(0.6f);
    SDL_Surface* faceUp = Shoot(renderer, "reveal_box");
    ASSERT_NE(faceUp, nullptr);

    // The three card faces stand across the middle, 300 pixels apart.
    const engine::Color32 face{33, 38, 61, 255};
    const int y = 330 + 68;  // low on the cards (centred 30 above the middle), between the frame and the name
    for (int x : {500, 800, 1100}) EXPECT_GT(CountNear(faceUp, y, x - 100, x + 100, face, 12), 100) << x;
    // Between them only the backdrop shows.
    EXPECT_EQ(CountNear(faceUp, y, 640, 660, face, 12), 0);
    // The stars: gold on the upper part of each card, face down and face up alike.
    const engine::Color32 gold{255, 230, 51, 255};
    const int stars[] = {2, 4, 5};
    for (SDL_Surface* image : {faceDown, faceUp})
        for (int card = 0; card < 3; ++card) {
            const int x = 500 + 300 * card;
            int goldPixels = 0;
            for (int row = 330 - 90 - 12; row <= 330 - 90 + 12; ++row)
                goldPixels += CountNear(image, row, x - 90, x + 90, gold, 60);
            EXPECT_GT(goldPixels, 60 * stars[card]) << x;  // about 110 a star
            EXPECT_LT(goldPixels, 160 * stars[card]) << x;
        }
    SDL_FreeSurface(faceDown);
    SDL_FreeSurface(faceUp);
}

TEST_F(ItemRevealScreenshot, AnUpgradesResultCard) {
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    world->RunSeconds(0.5f);
    GetItemScript* grants = GetItemScript::Instance();
    auto* upgrade = dynamic_cast<UpgradeAnimation*>(grants->upgradeAnimation);
    ASSERT_NE(upgrade, nullptr);
    grants->UpgradeItemRandomStat("redHeroUp", 4);
    world->RunSeconds(2.2f);  // the copies on their way to the middle
    SDL_Surface* merging = Shoot(renderer, "reveal_upgrade_merging");
    ASSERT_NE(merging, nullptr);
    ASSERT_TRUE(world->RunUntil([&] { return upgrade->btnOKObj->ActiveSelf(); }, 6.0f));
    world->RunSeconds(0.6f);
    SDL_Surface* result = Shoot(renderer, "reveal_upgrade");
    ASSERT_NE(result, nullptr);
    // The result card's face fills the middle of the screen.
    const engine::Color32 panel{51, 56, 71, 255};
    EXPECT_GT(CountNear(result, 340 + 190, 600, 1000, panel, 12), 300);
    SDL_FreeSurface(merging);
    SDL_FreeSurface(result);
}
