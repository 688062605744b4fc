// The gallery of the city's screens: the map by day and by night and every page and popup over it,
// drawn off-screen at 1600 x 720 and by the window backend into a 1024 x 768 window (the picture
// letterboxed, as the player sees it there), with one index picture of them side by side; and every
// building of the catalogue up close by day and by night (index_models.png). Written to
// $MAYORHERO_GALLERY_DIR when set (scripts/gallery), else to a temporary folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "city/map/AirshipScript.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MessageReader.h"
#include "combat/units/HPRecover.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"
#include "items/ui/AskUseHealpack.h"
#include "items/ui/InventoryPageController.h"
#include "story/DialogueController.h"
#include "story/DialogueScene.h"
#include "story/GeneralDialogueReader.h"
#include "story/TutorialScript.h"
#include "story/TutorialSteps.h"
#include "support/BattleHudScenes.h"
#include "support/BattleScreens.h"
#include "support/CityScreens.h"
#include "support/DialogueScenes.h"
#include "support/ItemRevealScreens.h"
#include "support/LotteryScreens.h"
#include "support/OffscreenCity.h"
#include "support/VipMarketShow.h"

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

    // With the real font: no text on the screen is cut by its rect.
    void CheckTextsFit(const std::string& name) {
        for (const engine::UISystem::Element& e : engine::UISystem::Get().CollectElements()) {
            const auto* text = dynamic_cast<engine::Text*>(e.component);
            if (!text || e.alpha <= 0.01f || text->GetText().find_first_not_of(" \n") == std::string::npos) continue;
            const glm::vec2 size = e.frame.rectSize;
            if (!text->wrap) {
                EXPECT_LE(text->PreferredWidth(), size.x + 0.5f)
                    << name << ": " << e.object->Path() << " \"" << text->GetText() << "\" is cut at its right edge";
            }
            EXPECT_LE(text->PreferredHeight(), size.y + 0.5f)
                << name << ": " << e.object->Path() << " \"" << text->GetText() << "\" is cut at its bottom";
        }
    }

    void Shoot(engine::Renderer* renderer, const std::string& name) {
        world->RunSeconds(0.6f);
        CheckTextsFit(name);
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

    // Evening falls as the clock goes: through 19:55, when the building lights come up, to 22:00 (a
    // game hour is 150 real seconds after the test's 6:00).
    void GoToNight() {
        clock->SetEpochSeconds(kTestEpoch + 13 * 150 + 137);
        world->RunSeconds(1.0f);
        clock->SetEpochSeconds(kTestEpoch + 16 * 150);
    }

    void OpenFolder() {
        const char* wanted = std::getenv("MAYORHERO_GALLERY_DIR");
        folder = wanted ? std::filesystem::path(wanted) : saveDir / "gallery";
        std::filesystem::create_directories(folder);
    }

    std::filesystem::path folder;
    std::vector<SDL_Surface*> shots;
    std::unique_ptr<engine::SdlWindowBackend> window;
};

// Streets of the catalogue's buildings: each street a road along row 3, 7, 11, ... with one class's
// buildings on the row above it, facing it.
struct ShowcaseStreet {
    std::string name;
    std::vector<std::string> keys;
};

std::vector<ShowcaseStreet> ShowcaseStreets() {
    std::vector<ShowcaseStreet> streets{{"resi", {}}, {"comm", {}}, {"indu", {}}, {"special", {}}};
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    for (size_t row = 1; catalogue && row < catalogue->buildingListCSV.size(); ++row) {
        const std::vector<std::string>& cells = catalogue->buildingListCSV[row];
        if (cells.empty() || cells[0].size() < 4) continue;
        const char letter = cells[0][0];
        streets[letter == 'r' ? 0 : letter == 'c' ? 1 : letter == 'i' ? 2 : 3].keys.push_back(cells[0]);
    }
    return streets;
}

constexpr int kShowcaseFirstColumn = 6;

engine::Json ShowcaseMap(const std::vector<ShowcaseStreet>& streets) {
    engine::Json map = engine::Json::Object();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) map[std::to_string(y)][std::to_string(x)]["tileType"] = "e0";
    for (size_t s = 0; s < streets.size(); ++s) {
        const int road = 3 + 4 * static_cast<int>(s);
        for (int x = kShowcaseFirstColumn - 1; x <= kShowcaseFirstColumn + 20; ++x)
            map[std::to_string(road)][std::to_string(x)]["tileType"] = "w0101";
        for (size_t i = 0; i < streets[s].keys.size(); ++i)
            map[std::to_string(road - 1)][std::to_string(kShowcaseFirstColumn + static_cast<int>(i))]["tileType"] =
                streets[s].keys[i];
    }
    return map;
}

}  // namespace

TEST_F(CityGallery, EveryScreenOfTheCityByDayAndByNight) {
    OpenFolder();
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
    // Boosters in the inventory for the pre-battle page's slots and chooser.
    for (const char* key : {"atkBooster", "atkBooster", "hpBooster", "cashRadar", "villainStop"})
        Inventory::AddInventoryItem(key, 2, std::nullopt, true);
    const auto openBattleStart = [&] {
        Tap("UICanvas/sideUI/TouchBtnBattleLocation");
        engine::GameObject* road = FirstGlowingRoad();
        ASSERT_NE(road, nullptr);
        hud->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(road);
        world->RunSeconds(0.3f);
    };
    const auto boosterButton = [](size_t index) {
        const engine::Json boosters = GameManager::Instance()->inventoryJSON["CONSUMABLE"]["booster"];
        return "UICanvas/missionBoxObj/consumablePage/itemList/Content/item" +
               std::to_string(boosters[index]["GETORDER"].AsInt());
    };

    // The bag: a whole set, two accessories and a skill to wear, three equal pieces for an upgrade.
    std::vector<engine::Json> wearing;
    for (const char* key : {"semiHeroUp", "semiHeroDown", "semiHeroGlove", "semiHeroShoes", "muffler", "goggle"})
        wearing.push_back(Inventory::AddInventoryItem(key, 4, ItemStatMap{{"POW", 12}, {"HPRatio", 40}}, false).Clone());
    wearing.push_back(Inventory::AddInventoryItem("explosionBall", 3, std::nullopt, false).Clone());
    for (int i = 0; i < 3; ++i) Inventory::AddInventoryItem("redHeroUp", 3, ItemStatMap{{"DEF", 8}}, false);
    Inventory::AddInventoryItem("redHeroUp", 5, ItemStatMap{{"DEF", 20}, {"HPRatio", 35}, {"POW", 15}}, false);
    const auto openInventory = [&](bool choosing) {
        Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
        InventoryPageController* bag = InventoryPageController::Instance();
        ASSERT_NE(bag, nullptr);
        for (const engine::Json& record : wearing) bag->EquipItem(record);
        // The accessories: both worn, so their entries say so.
        if (!choosing) Tap("UICanvas/InventoryPage/boxBtnGroupParent/EQUIPMENT/accesary");
        if (choosing) {
            Tap("UICanvas/InventoryPage/upgradeBtn");
            Tap("UICanvas/InventoryPage/itemList/Content/item0");
            Tap("UICanvas/InventoryPage/itemList/Content/item1");
        }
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
        {"construction_comm",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn2");
         }},
        {"construction_indu",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn3");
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
             Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0");
         }},
        {"construction_pick",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
             Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0");
             popups->SelectYes();
         }},
        {"research", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnResearchPage"); }},
        {"mayor_bonus", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnMayorBonusPage"); }},
        {"investment", [&] { Tap("UICanvas/sideUI/TouchBtnInvestPage"); }},
        {"settings", [&] { Tap("UICanvas/uIBtnGroup/TouchBtnSettingPage"); }},
        {"building_info", [&] { Tap("UICanvas/uIBtnGroup/TouchBuildingInfoBtn"); }},
        {"battle_location", [&] { Tap("UICanvas/sideUI/TouchBtnBattleLocation"); }},
        {"battle_start",
         [&] {
             openBattleStart();
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable0");
             Tap(boosterButton(0));
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable2");
             Tap(boosterButton(2));
         }},
        {"battle_start_boosters",
         [&] {
             openBattleStart();
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable0");
             Tap(boosterButton(1));
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable1");
         }},
        {"villain_page", [&] { Tap("UICanvas/uIBtnGroup/TouchVillainPage"); }},
        {"notice_page", [&] { hud->noticePageObj->SetActive(true); }},
        // The hero challenge with every story boss beaten: the list and one boss's detail.
        {"hero_challenge",
         [&] {
             GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"] = 10;
             hud->CheckShowHeroChallenge(false);
             Tap("UICanvas/sideUI/TouchHeroChallengePage");
         }},
        {"hero_challenge_detail",
         [&] {
             GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"] = 10;
             hud->CheckShowHeroChallenge(false);
             Tap("UICanvas/sideUI/TouchHeroChallengePage");
             Tap("UICanvas/HeroChallengePage/selectVillainPage/m_content/boss_9");
         }},
        {"page_not_ready",
         [&] {
             // The store's button with its page taken away for the moment.
             const engine::Ref<engine::GameObject> store = hud->storePageObj;
             hud->storePageObj = nullptr;
             Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
             hud->storePageObj = store;
         }},
        // The store: a box entry with both prices, a skill entry, a crystal price the wallet cannot pay.
        {"store_box",
         [&] {
             GameManager::Instance()->nowCrystal = 200;
             Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
             Tap("UICanvas/StorePage/normalStore/itemList/Content/item3");
         }},
        {"store_skill",
         [&] {
             GameManager::Instance()->nowCrystal = 200;
             Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
             Tap("UICanvas/StorePage/leftBtnGroup/SKILL");
             Tap("UICanvas/StorePage/normalStore/itemList/Content/item2");
         }},
        {"store_greyed",
         [&] {
             GameManager::Instance()->nowCrystal = 1;
             Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
             Tap("UICanvas/StorePage/normalStore/itemList/Content/item2");
         }},
        {"inventory_equipped", [&] { openInventory(false); }},
        {"inventory_upgrade", [&] { openInventory(true); }},
        {"box_reveal", [&] { OpenBoxReveal(*world); }},
        {"upgrade_reveal", [&] { OpenUpgradeReveal(*world); }},
        // The scratch lottery: a fresh card, and one scratched with its result and buttons.
        {"lottery_card", [&] { OpenFreshLotteryCard(*world); }},
        {"lottery_scratched", [&] { OpenScratchedLotteryCard(*world); }},
        {"lottery_odds", [&] { OpenLotteryOdds(*world); }},
        {"map_peace",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnInformation");
             Tap("UICanvas/InformationPage/TouchPeaceMap");
         }},
        {"map_satis",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnInformation");
             Tap("UICanvas/InformationPage/TouchSatisMap");
         }},
        {"map_exp",
         [&] {
             Tap("UICanvas/uIBtnGroup/TouchBtnInformation");
             Tap("UICanvas/InformationPage/TouchExpMap");
         }},
        // The hero on part of its HP: the HUD's recovery hint.
        {"hp_recovering",
         [&] {
             GameManager::Instance()->dataJSON["ID"]["HPRATIO"] = 0.6f;
             // No heal is due in the picture: the gallery's clock jumps count as time away.
             HPRecover::Instance()->minuteTime = 0.0f;
             hud->SetRemainHP();
             world->RunSeconds(1.5f);
         }},
        // The healing items offered after a battle lost.
        {"healing_items",
         [&] {
             GameManager::Instance()->inventoryJSON["CONSUMABLE"]["restore"] = engine::Json::Array();
             for (int i = 0; i < 3; ++i) Inventory::AddInventoryItem("restoreHPSmall", 1, std::nullopt, true);
             Inventory::AddInventoryItem("restoreHPMedium", 2, std::nullopt, true);
             Inventory::AddInventoryItem("restoreHPLarge", 3, std::nullopt, true);
             GameManager::Instance()->dataJSON["ID"]["HPRATIO"] = 0.4f;
             world->RunSeconds(1.5f);
             hud->gameObject->GetComponent<AskUseHealpack>()->ShowPage();
         }},
        // --- The VIP market, the store's fifth tab: offers sold out and locked, and an offer's detail.
        {"vip_market", [&] { ShowVipMarketScene(*world, *hud); }},
        {"vip_market_detail", [&] { ShowVipMarketScene(*world, *hud, "battleBoxPack"); }},
        // --- end of the VIP market
        // Last, as the mark stays: villains in the houses by the crossing.
        {"invaded",
         [&] {
             BuildingTileScript* first = nullptr;
             LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
                 if (!first && tile) first = tile->GetComponent<BuildingTileScript>();
             });
             ASSERT_NE(first, nullptr);
             first->SetInvasion();
             world->RunSeconds(2.4f);  // the marks' pulse near its height
         }},
    };
    for (const bool night : {false, true}) {
        // Noon, then 22:00 of the same day.
        if (night) GoToNight();
        world->RunSeconds(1.0f);
        for (const Screen& screen : screens) {
            screen.open();
            Shoot(renderer, std::string(night ? "night_" : "day_") + screen.name);
            // The pre-battle page's way back also ends the blink and the camera's visit of the location.
            if (std::string(screen.name).rfind("battle_start", 0) == 0) hud->TouchToMainForBattle();
            CloseItemReveals(*world);
            CloseLotteryOdds(*world);
            if (std::string(screen.name) == "healing_items") hud->gameObject->GetComponent<AskUseHealpack>()->ClosePage();
            if (std::string(screen.name) == "hp_recovering" || std::string(screen.name) == "healing_items") {
                GameManager::Instance()->dataJSON["ID"]["HPRATIO"] = 1.0f;
                hud->SetRemainHP();
                world->RunSeconds(1.5f);
            }
            back();
        }
    }
    WriteIndex();
    EXPECT_TRUE(std::filesystem::exists(folder / "index.png"));
}

// The battle scene drawn off-screen: the city block around the picked road first, then the battle map
// of the same block at its start and with its first wave walking, then its HUD mid-battle, its big
// title and the result page of a victory.
TEST_F(CityGallery, TheBattleOfABlockAtItsStartAndWithItsFirstWaveWalking) {
    OpenFolder();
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
    // The loading page has faded (3 s and 1 s) once the map stands, and the start title is up.
    ASSERT_TRUE(world->RunUntil(BattleTitleShown, 30.0f));
    Shoot(renderer, "battle_start");
    world->RunSeconds(10.0f);
    Shoot(renderer, "battle_wave");
    // The HUD mid-battle: a boss on its bar, the second wave on the clock, losses on the monitor, the
    // hero hurt and all four SP cells lit; then with the wave bonus and a set-passive banner held.
    ShowHudMidBattle();
    Shoot(renderer, "battle_hud");
    ShowHudMessages();
    Shoot(renderer, "battle_hud_messages");
    // The big title of a lost battle, over the hidden HUD.
    PlayBattleTitle("defeat");
    ASSERT_TRUE(world->RunUntil(BattleTitleShown, 10.0f));
    Shoot(renderer, "battle_title");
    // The result page of a victory at its end: the losses, the rank and all four rewards.
    ASSERT_TRUE(world->RunUntil([] { return !BattleTitleShown(); }, 10.0f));
    world->RunSeconds(5.0f);
    ShowResultPageWithAllRewards();
    ASSERT_TRUE(world->RunUntil(ResultPageFinished, 30.0f));
    world->RunSeconds(1.5f);
    Shoot(renderer, "battle_result");
    WriteIndex("battle_index.png");
}

// The story's dialogue scene: a villain speaking with both portraits up, the guide's narration over
// a scene picture, and the ending title.
TEST_F(CityGallery, TheDialogueSceneWithASpeakerNarrationAndTheEndingTitle) {
    OpenFolder();
    OpenWindow();
    engine::Renderer* renderer = AttachOffscreenRenderer(*world);
    ASSERT_NE(renderer, nullptr);
    RegisterStoryScenes();
    StartGame("");
    GeneralDialogueReader* reader = dialogue::OpenSceneForOwnScript(*world);
    ASSERT_NE(reader, nullptr);
    const auto shown = [reader](const char* text) {
        return [reader, text] { return reader->textBoxText->GetText() == std::string(text) + " "; };
    };
    reader->StartDialogueText("gallery",
                              "// 갤러리\nhero.SetSCG(lea)\nenemy.SetSCG(doctorBoss)\nSetBg(laboratory)\n"
                              "StartDialogue()\nDelay(3)\nhero.Show()\nenemy.Show()\n"
                              "\"닥터 매드:흐흐흐... 새 시장이라고? 내 실험 무대로 딱 좋겠군.%이 도시는 오늘부터 모라토리엄이다!\"\n"
                              "Image(cityRuin)\n\"도시 외곽에서 검은 연기가 피어올랐다.%레아는 서둘러 영웅을 불렀다.\"\n"
                              "FadeOut()\nShowEndingTitle()\n");
    ASSERT_TRUE(world->RunUntil(shown("흐흐흐... 새 시장이라고? 내 실험 무대로 딱 좋겠군.\n이 도시는 오늘부터 모라토리엄이다!"), 10.0f));
    Shoot(renderer, "dialogue_speaker");
    dialogue::TapText(*world);
    ASSERT_TRUE(world->RunUntil(shown(" 도시 외곽에서 검은 연기가 피어올랐다.\n레아는 서둘러 영웅을 불렀다."), 10.0f));
    Shoot(renderer, "dialogue_narration");
    dialogue::TapText(*world);
    world->RunSeconds(7.5f);
    Shoot(renderer, "dialogue_ending");
    WriteIndex("dialogue_index.png");
}

// The tutorial's overlay over the city, steps of the city-management tutorial's own table: the guide's
// first words over the whole screen, the hole with its arrow on the construction button (step 11), and
// the hole over the tile the first road goes on (step 15).
TEST_F(CityGallery, TheTutorialOverlayWithItsHoleAndArrowOverTheCity) {
    OpenFolder();
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    OpenWindow();
    world->RunSeconds(0.5f);
    MainManager::Instance()->isTutorial = true;
    // The news ticker keeps quiet in the tutorial, as it does in a city the tutorial starts in.
    if (MessageReader* news = MessageReader::Instance(); news && news->messageObj) news->messageObj->SetActive(false);
    TutorialScript* tutorial = TutorialScript::Create(false);
    tutorial->isDebug = true;
    tutorial->tutorialName = "tutorial_cityManagement";
    tutorial->tutorialData = ParseTutorialSteps(
        SaveDataController::LoadCsvData("dataCSV/tutorial/tutorial_cityManagement"), tutorial->tutorialName);
    ASSERT_EQ(tutorial->tutorialData.size(), 64u);
    world->RunSeconds(1.5f);  // the first step's delay
    Shoot(renderer, "tutorial_words");
    for (const auto& [step, name] : {std::pair{11, "tutorial_hole"}, std::pair{15, "tutorial_tile"}}) {
        while (tutorial->currentStep < step) tutorial->SetOKNextTrue();
        world->RunSeconds(0.3f);
        Shoot(renderer, name);
    }
    WriteIndex("tutorial_index.png");
}

// The equipment tutorial over the open store, with the shipped steps: the sets category, the first
// set and its crystal price, each under the veil's hole with its arrow and the guide's words.
TEST_F(CityGallery, TheEquipmentTutorialOverTheOpenStore) {
    OpenFolder();
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    OpenWindow();
    world->RunSeconds(0.5f);
    Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
    const std::vector<TutorialStep> steps = ParseTutorialSteps(
        SaveDataController::LoadCsvData("dataCSV/tutorial/tutorial_equipment"), "tutorial_equipment");
    ASSERT_GE(steps.size(), 12u);
    MainManager::Instance()->isTutorial = true;
    TutorialScript* tutorial = TutorialScript::Create(false);
    tutorial->isDebug = true;
    tutorial->tutorialName = "tutorial_gallery";
    tutorial->tutorialData = {steps[9], steps[10], steps[11]};
    world->RunSeconds(0.5f);
    Shoot(renderer, "tutorial_store_category");
    // The player's taps land on the hole's button, which acts as the step's control: here the
    // controls are pressed themselves.
    const auto press = [&](const char* path) {
        engine::GameObject* object = world->Find(path, true);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->OnClick().Invoke();
        world->RunFrames(3);
    };
    press("UICanvas/StorePage/normalStore/boxBtnGroup/EQUIP/PACKAGE");
    tutorial->SetOKNextTrue();
    Shoot(renderer, "tutorial_store_entry");
    press("UICanvas/StorePage/normalStore/itemList/Content/item0");
    tutorial->SetOKNextTrue();
    Shoot(renderer, "tutorial_store_price");

    // The bag's upgrade: three equal shoes listed, the first and then the second under the hole.
    engine::Destroy(tutorial->gameObject);
    press("UICanvas/StorePage/TouchToMain");
    Inventory::AddInventoryItem("semiHeroShoes", 2, std::nullopt, false);
    press("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
    press("UICanvas/InventoryPage/boxBtnGroupParent/EQUIPMENT/shoes");
    press("UICanvas/InventoryPage/upgradeBtn");
    tutorial = TutorialScript::Create(false);
    tutorial->isDebug = true;
    tutorial->tutorialName = "tutorial_gallery";
    tutorial->tutorialData = {steps[31], steps[32]};
    world->RunSeconds(0.5f);
    Shoot(renderer, "tutorial_bag_upgrade_first");
    press("UICanvas/InventoryPage/itemList/Content/item0");
    tutorial->SetOKNextTrue();
    Shoot(renderer, "tutorial_bag_upgrade_second");
    WriteIndex("tutorial_store_index.png");
}

// The battle tutorial over the battle's HUD: the dash step, its hole round the dash button with the
// arrow pointing at it, the controls not yet learnt greyed out of reach, and the guide's words.
TEST_F(CityGallery, TheBattleTutorialsDashStepOverTheBattleHud) {
    OpenFolder();
    OpenWindow();
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    LoadingPageScript::Create();
    world->RunSeconds(1.0f);
    // Where the equipment tutorial sends the hero: the block of the two taken buildings.
    PlayerMarks::SetString("clearTutorial", "tutorial_equipment");
    MainManager::Instance()->isTutorial = true;
    for (int column : {24, 25}) {
        engine::GameObject* tile = LocalMapLoader::Instance()->TileObject(column, 14);
        if (auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr) building->AddInvadedBuiliding();
    }
    ASSERT_TRUE(StartBattleFromCity(*world));
    ASSERT_TRUE(world->RunUntil(
        [] {
            const TutorialScript* tutorial = TutorialScript::Instance();
            return tutorial && tutorial->tutorialName == "tutorial_battle" && !tutorial->nowDelay &&
                   tutorial->gameObject->ActiveInHierarchy();
        },
        40.0f));
    TutorialScript* tutorial = TutorialScript::Instance();
    while (tutorial->currentStep < 6) tutorial->SetOKNextTrue();
    Shoot(renderer, "tutorial_battle_dash");
    WriteIndex("tutorial_battle_index.png");
}

// Every building of the catalogue up close, six at a time, by day and by night.
TEST_F(CityGallery, EveryBuildingOfTheCatalogueByDayAndByNight) {
    OpenFolder();
    OpenWindow();
    // The catalogue loads with the game state; the streets are laid out once it is there.
    StartGame("");
    const std::vector<ShowcaseStreet> streets = ShowcaseStreets();
    ASSERT_FALSE(streets[0].keys.empty());
    const engine::Json map = ShowcaseMap(streets);
    engine::Renderer* renderer = StartNoonCity(&map, 9);
    ASSERT_NE(renderer, nullptr);
    world->RunSeconds(4.0f);  // past the opening zoom
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->gameObject->Parent(), nullptr);
    engine::Transform& pivot = camera->gameObject->Parent()->transform;
    for (const bool night : {false, true}) {
        if (night) GoToNight();
        world->RunSeconds(1.0f);
        for (size_t s = 0; s < streets.size(); ++s) {
            const int row = 2 + 4 * static_cast<int>(s);
            for (size_t first = 0; first < streets[s].keys.size(); first += 6) {
                const int from = kShowcaseFirstColumn + static_cast<int>(first);
                const int to = from + std::min<int>(5, static_cast<int>(streets[s].keys.size() - first) - 1);
                engine::GameObject* left = LocalMapLoader::Instance()->TileObject(from, row);
                engine::GameObject* right = LocalMapLoader::Instance()->TileObject(to, row);
                ASSERT_TRUE(left && right);
                camera->fieldOfView = 20.0f;
                camera->transform().localPosition = {0.0f, 0.0f, -1.0f};
                // Moves the pivot until the middle of the screen (a little above, for the HUD's bar)
                // looks at the middle of the buildings, their feet a little below the middle.
                const glm::vec3 target = (left->transform.Position() + right->transform.Position()) * 0.5f;
                for (int step = 0; step < 3; ++step) {
                    const engine::Ray ray = camera->ScreenPointToRay({800.0f, 400.0f});
                    if (std::abs(ray.direction.y) < 1e-4f) break;
                    const glm::vec3 ground = ray.GetPoint(-(ray.origin.y - target.y) / ray.direction.y);
                    pivot.SetPosition(pivot.Position() + glm::vec3(target.x - ground.x, 0.0f, target.z - ground.z));
                }
                Shoot(renderer, std::string(night ? "night_models_" : "day_models_") + streets[s].name + "_" +
                                    std::to_string(first / 6 + 1));
            }
        }
    }
    WriteIndex("index_models.png");
    EXPECT_TRUE(std::filesystem::exists(folder / "index_models.png"));
}
