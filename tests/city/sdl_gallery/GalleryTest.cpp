// The gallery of the city's screens: the map by day and by night and every page and popup over it,
// drawn off-screen at 1600 x 720 and by the window backend into a 1024 x 768 window (the picture
// letterboxed, as the player sees it there), with one index picture of them side by side. Written to
// $MAYORHERO_GALLERY_DIR when set (scripts/gallery), else to a temporary folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/map/AirshipScript.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UITap.h"
#include "support/BattleScreens.h"
#include "support/CityScreens.h"
#include "support/OffscreenCity.h"

namespace {

constexpr int kThumbWidth = 400;
constexpr int kThumbHeight = 180;
constexpr int kIndexColumns = 4;

class CityGallery : public OffscreenCityWorld {
protected:
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(3);
    }

    // The 1024 x 768 window, on SDL's stand-in display (it draws into memory, shown nowhere).
    void OpenWindow() {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const std::string driver = asked ? asked : "";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = engine::SdlWindowBackend::Create(error, "", 1024, 768, "gallery");
        if (driver.empty()) unsetenv("SDL_VIDEODRIVER");
        else setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
        ASSERT_TRUE(window) << error;
    }

    void Shoot(engine::Renderer* renderer, const std::string& name) {
        world->RunSeconds(0.6f);
        renderer->RenderFrame();
        const std::filesystem::path file = folder / (name + ".png");
        ASSERT_TRUE(renderer->Screenshot(file.string())) << name;
        SDL_Surface* shot = IMG_Load(file.string().c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        // The same frame as the window shows it.
        std::string error;
        window->Draw(renderer->LastFrame());
        EXPECT_TRUE(window->SaveScreenshot((folder / (name + "_4x3.png")).string(), error)) << name << ": " << error;
        shots.push_back(shot);
    }

    // The airship in the middle of the city view, still, so the pictures show it.
    void AirshipInView() {
        engine::GameObject* object = world->Find("Airship");
        engine::Camera* camera = engine::Camera::main();
        if (!object || !camera) return;
        auto* airship = object->GetComponent<AirshipScript>();
        airship->speed = 0.0f;
        const glm::vec3 eye = camera->gameObject->transform.Position();
        const glm::vec3 ahead = camera->ScreenPointToRay({1000.0f, 420.0f}).direction;
        airship->transform().localPosition = eye + ahead * ((8.0f - eye.y) / ahead.y);
    }

    void WriteIndex(const std::string& name = "index.png") {
        const int rows = (static_cast<int>(shots.size()) + kIndexColumns - 1) / kIndexColumns;
        SDL_Surface* index = SDL_CreateRGBSurfaceWithFormat(0, kThumbWidth * kIndexColumns, kThumbHeight * rows, 32,
                                                            SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(index, nullptr, SDL_MapRGBA(index->format, 20, 20, 20, 255));
        for (size_t i = 0; i < shots.size(); ++i) {
            SDL_Rect at{static_cast<int>(i % kIndexColumns) * kThumbWidth + 2,
                        static_cast<int>(i / kIndexColumns) * kThumbHeight + 2, kThumbWidth - 4, kThumbHeight - 4};
            SDL_BlitScaled(shots[i], nullptr, index, &at);
            SDL_FreeSurface(shots[i]);
        }
        shots.clear();
        EXPECT_EQ(IMG_SavePNG(index, (folder / name).string().c_str()), 0);
        SDL_FreeSurface(index);
    }

    std::filesystem::path folder;
    std::vector<SDL_Surface*> shots;
    std::unique_ptr<engine::SdlWindowBackend> window;
};

}  // namespace

TEST_F(CityGallery, EveryScreenOfTheCityByDayAndByNight) {
    const char* wanted = std::getenv("MAYORHERO_GALLERY_DIR");
    folder = wanted ? std::filesystem::path(wanted) : saveDir / "gallery";
    std::filesystem::create_directories(folder);
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    OpenWindow();
    world->RunSeconds(0.5f);
    AirshipInView();
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    ASSERT_NE(hud, nullptr);
    PopUpController* popups = PopUpController::Instance();
    const auto back = [&] { BackToTheMap(*world); };
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Screen> screens{
        {"city", [] {}},
        {"information", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnInformation"); }},
        {"construction_infra", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnConstPage"); }},
        {"construction_resi",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
         }},
        {"construction_special",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn4");
         }},
        {"construction_question",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
             Tap("UICanvas/ConstPage/BuildingList/r1_0");
         }},
        {"construction_pick",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
             Tap("UICanvas/ConstPage/BuildingList/r1_0");
             popups->SelectYes();
         }},
        {"research", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnResearchPage"); }},
        {"mayor_bonus", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnMayorBonusPage"); }},
        {"settings", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnSettingPage"); }},
        {"building_info", [&] { Tap("UICanvas/uIBtnGroup/TouchBuildingInfoBtn"); }},
        {"battle_location", [&] { Tap("UICanvas/sideUI/TouchBtnBattleLocation"); }},
        {"notice_page", [&] { hud->noticePageObj->SetActive(true); }},
        {"page_not_ready", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnStorePage"); }},
    };
    for (const bool night : {false, true}) {
        // Noon, then 22:00 of the same day (a game hour is 150 real seconds).
        if (night) clock->SetEpochSeconds(kTestEpoch + 16 * 150);
        world->RunSeconds(1.0f);
        for (const Screen& screen : screens) {
            screen.open();
            Shoot(renderer, std::string(night ? "night_" : "day_") + screen.name);
            back();
        }
    }
    WriteIndex();
    EXPECT_TRUE(std::filesystem::exists(folder / "index.png"));
}

// The battle scene drawn off-screen: the city block around the picked road first, then the battle map
// of the same block at its start and with its first wave walking.
TEST_F(CityGallery, TheBattleOfABlockAtItsStartAndWithItsFirstWaveWalking) {
    const char* wanted = std::getenv("MAYORHERO_GALLERY_DIR");
    folder = wanted ? std::filesystem::path(wanted) : saveDir / "gallery";
    std::filesystem::create_directories(folder);
    OpenWindow();
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    LoadingPageScript::Create();
    world->RunSeconds(1.0f);
    Tap("UICanvas/sideUI/TouchBtnBattleLocation");
    engine::GameObject* road = FirstGlowingRoad();
    ASSERT_NE(road, nullptr);
    LocalMapUIViewController::Instance()->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(road);
    Shoot(renderer, "battle_city_block");
    BackToTheMap(*world);
    ASSERT_TRUE(StartBattleFromCity(*world));
    // The loading page has faded (3 s and 1 s) once the map stands.
    world->RunSeconds(4.5f);
    Shoot(renderer, "battle_start");
    world->RunSeconds(10.0f);
    Shoot(renderer, "battle_wave");
    WriteIndex("battle_index.png");
}
