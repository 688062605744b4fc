// One construction through the real pages: the HUD opens the construction page, the player picks a
// house, confirms, taps a highlighted tile and OK, waits its build time and finds the house on the map,
// in the local save and in the population. Also the page's figures and the tile selection's input.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "core/state/NewsQueue.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UITap.h"

namespace {

class ConstructionRoad : public CityMapTest {
protected:
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    // Taps the screen where the main camera sees the tile's middle.
    void TapTile(engine::GameObject* tile) {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(tile->transform.Position());
        engine::TapScreen({screen.x, screen.y});
        world->RunFrames(2);
    }
};

}  // namespace

TEST_F(ConstructionRoad, AHouseBuiltThroughThePagesStandsOnTheMapInTheSaveAndInThePopulation) {
    StartGame("");
    engine::GameObject::Create("CityBuildOwnersHost")->AddComponent<CityBuildOwnersHost>();
    EnterCity();
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    economy->buildPower = std::max(economy->buildPower, 50);
    ASSERT_NE(LocalMapUIViewController::Instance(), nullptr);
    const int material = gm->nowMaterial;
    const int population = economy->cityPopulation;

    Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
    ConstPageController* page = ConstPageController::Instance();
    ASSERT_TRUE(page->nowViewConstPage);
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_FALSE(NewsQueue::Instance()->canShowMessage);
    Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
    EXPECT_EQ(page->m_classKey, "resi");
    Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0");
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_NE(PopUpController::Instance()->Top()->message.find("단독주택"), std::string::npos);
    PopUpController::Instance()->SelectYes();
    world->RunFrames(5);

    // The selection: the page hides, candidates glow and can be picked.
    EXPECT_FALSE(page->pageObj->ActiveSelf());
    ASSERT_FALSE(page->m_constructableTileList.empty());
    engine::GameObject* target = page->m_constructableTileList.front().Get();
    ASSERT_NE(target, nullptr);
    const GeneralTileScript* gts = target->GetComponent<GeneralTileScript>();
    const int x = gts->posX, y = gts->posY;
    TapTile(target);
    SelectConstructionTile* select = page->tileSelect.Get();
    ASSERT_EQ(select->selectedTile.Get(), target);
    EXPECT_TRUE(select->boxConstPop->ActiveSelf());
    EXPECT_NE(select->buildingPreviewObj.Get(), nullptr);
    Tap("UICanvas/boxConstPop/BoxBtnOK");

    // Started: material taken, row queued, the site stands, the page is back.
    EXPECT_EQ(gm->nowMaterial, material - 150);
    ASSERT_EQ(gm->buildQueue["BUILDQUEUE"].Count(), 1u);
    const int seconds = gm->buildQueue["BUILDQUEUE"][0]["TIME"].AsInt();
    EXPECT_EQ(seconds, 100);  // build power 10 at research level 0: 1.0 x 10 x 10 seconds
    EXPECT_TRUE(Tile(x, y)->GetComponent<ConstructionTileScript>()->nowConst);
    EXPECT_TRUE(page->pageObj->ActiveSelf());
    EXPECT_EQ(page->m_classKey, "resi");  // a pick keeps the class shown
    Tap("UICanvas/ConstPage/TouchToMain");
    EXPECT_FALSE(gm->blockCityScroll);

    // Its build time later the house stands.
    ASSERT_TRUE(
        world->RunUntil([&] { return gm->buildQueue["BUILDQUEUE"].Count() == 0; }, static_cast<float>(seconds + 3)));
    EXPECT_EQ(Gts(x, y)->tileType.substr(0, 4), "r1_0");
    EXPECT_FALSE(Tile(x, y)->GetComponent<ConstructionTileScript>()->nowConst);
    EXPECT_GT(economy->cityPopulation, population);

    // The next local save carries it.
    SaveDataController::Instance()->ServerSave(true);
    const std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["MapData"][std::to_string(y)][std::to_string(x)]["tileType"].AsString().substr(0, 4), "r1_0");
    EXPECT_EQ((*saved)["BuildQueue"]["BUILDQUEUE"].Count(), 0u);
}

TEST(ConstructionPage, BuildTimePricesAndQueueTimes) {
    struct TimeCase {
        int power, level, seconds;
    };
    for (const TimeCase c : {TimeCase{3, 1, 29}, TimeCase{3, 5, 24}, TimeCase{10, 0, 100}, TimeCase{3, 9, 24}})
        EXPECT_EQ(ConstructionSeconds(c.power, c.level), c.seconds) << c.power << " " << c.level;
    struct PriceCase {
        int left, price;
    };
    for (const PriceCase c : {PriceCase{0, 1}, PriceCase{19, 1}, PriceCase{25, 2}, PriceCase{100, 10}})
        EXPECT_EQ(InstantCompletionPrice(c.left), c.price) << c.left;
    EXPECT_EQ(InstantCompletionPrice(5) + InstantCompletionPrice(25) + InstantCompletionPrice(100), 13);
    struct TextCase {
        int seconds;
        const char* text;
    };
    for (const TextCase c : {TextCase{300, "00:05:00"}, TextCase{93784, "1.02:03:04"}, TextCase{0, "00:00:00"},
                             TextCase{86399, "23:59:59"}})
        EXPECT_EQ(QueueTimeText(c.seconds), c.text);
}

TEST(TileSelection, UpgradeFiguresAndThePreviewFacing) {
    EXPECT_EQ(UpgradeFigure(5), 4);
    EXPECT_EQ(UpgradeFigure(300), 240);
    EXPECT_EQ(UpgradeFigure(250), 200);
    struct Case {
        std::array<bool, 4> roads;
        std::vector<int> rolls;
        int yaw;
    };
    for (const Case& c : std::vector<Case>{
             {{false, false, false, true}, {9}, 270},        // a road only to the west
             {{true, true, true, true}, {2}, 0},             // stops at the first road with a low roll
             {{true, true, true, true}, {7, 3}, 90},         // goes on once, then stops
             {{true, true, true, true}, {7, 7, 7, 7}, 270},  // the last takes the rest
             {{false, false, false, false}, {}, 180},
         }) {
        size_t next = 0;
        EXPECT_EQ(PreviewFacing(c.roads, [&] { return c.rolls.at(next++); }), c.yaw);
    }
}

// Drag and tap thresholds of the selection: a quick tap picks, 101 pixels in one frame or 20 pixels
// held for 6 frames picks nothing, 20 pixels for 5 frames still picks; no pick within 0.1 s of No.
TEST_F(ConstructionRoad, TapsPickAndDragsDoNot) {
    // A road in the middle of the map, where the city camera looks.
    const engine::Json map = MakeMap(30, 50, {{25, 15, "w0000"}});
    EnterCity(&map);
    ConstPageController* page = ConstPageController::Instance();
    page->ShowConstructableTile("r1_0");
    ASSERT_FALSE(page->m_constructableTileList.empty());
    engine::GameObject* target = page->m_constructableTileList.front().Get();
    SelectConstructionTile* select = page->tileSelect.Get();
    const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(target->transform.Position());
    auto& input = engine::Input::Get();
    struct Case {
        float offset;
        int heldFrames;
        bool picks;
    };
    for (const Case c : {Case{0.0f, 0, true}, Case{101.0f, 1, false}, Case{20.0f, 6, false}, Case{20.0f, 5, true}}) {
        select->selectedTile = nullptr;
        input.InjectPointerDown(at.x, at.y);
        world->RunFrames(1);
        if (c.heldFrames > 0) {
            input.InjectPointerMove(at.x + c.offset, at.y);
            world->RunFrames(c.heldFrames);
            input.InjectPointerMove(at.x, at.y);
        }
        input.InjectPointerUp(at.x, at.y);
        world->RunFrames(1);
        EXPECT_EQ(select->selectedTile.Get() != nullptr, c.picks) << c.offset << " px, " << c.heldFrames << " frames";
        if (select->selectedTile) select->BoxBtnNo(), world->RunSeconds(0.2f);
    }
    // Right after No, taps pick nothing for 0.1 s.
    engine::TapScreen({at.x, at.y});
    world->RunFrames(2);
    ASSERT_NE(select->selectedTile.Get(), nullptr);
    select->BoxBtnNo();
    select->selectedTile = nullptr;
    engine::TapScreen({at.x, at.y});
    world->RunFrames(2);
    EXPECT_EQ(select->selectedTile.Get(), nullptr);
}

// A road pays a road's full price whatever the pick before it was: an upgrade confirmed, or one
// declined and the selection then turned to a road.
TEST_F(ConstructionRoad, ARoadPickedAfterAnUpgradePaysTheFullRoadPrice) {
    enum class Before { UpgradeBuilt, UpgradeDeclinedThenCancelled, UpgradeDeclinedThenRoad };
    for (const Before before :
         {Before::UpgradeBuilt, Before::UpgradeDeclinedThenCancelled, Before::UpgradeDeclinedThenRoad}) {
        NewRun(true);
        RegisterCityScenes();
        // A road with a house to its right and ground to its left, where the camera looks.
        const engine::Json map = MakeMap(30, 50, {{25, 15, "w0101"}, {26, 15, "r1_0"}});
        StartGame("");
        GameManager* gm = GameManager::Instance();
        gm->dataJSON["ID"]["CONSTRUCTABLE"] = "w:r1_0:r2_0";
        gm->nowMaterial = 100000;
        EnterCity(&map);
        CityEconomy::Instance()->buildPower = 1000;
        Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
        ConstPageController* page = ConstPageController::Instance();
        SelectConstructionTile* select = page->tileSelect.Get();

        // The house picked to become a villa: an upgrade.
        page->TouchCategoryBtn(1);
        page->ShowConstructableTile("r2_0");
        world->RunFrames(2);
        TapTile(Tile(26, 15));
        ASSERT_TRUE(select->isUpgrade);
        if (before == Before::UpgradeBuilt) {
            Tap("UICanvas/boxConstPop/BoxBtnOK");
        } else {
            Tap("UICanvas/boxConstPop/BoxBtnNo");
            world->RunSeconds(0.2f);
            if (before == Before::UpgradeDeclinedThenCancelled) Tap("UICanvas/btnCancelConst");
        }
        const size_t rows = gm->buildQueue["BUILDQUEUE"].Count();

        // The road: the page's own figures, then the ground left of the road.
        page->TouchBuildingBtn(0, false);
        ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
        PopUpController::Instance()->SelectYes();
        world->RunFrames(2);
        ASSERT_EQ(select->m_buildingKey, "w");
        const int material = gm->nowMaterial;
        TapTile(Tile(24, 15));
        ASSERT_EQ(select->selectedTile.Get(), Tile(24, 15));
        Tap("UICanvas/boxConstPop/BoxBtnOK");
        const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
        ASSERT_EQ(queue.Count(), rows + 1) << static_cast<int>(before);
        const engine::Json road = queue[rows];
        EXPECT_EQ(road["KEY"].AsString(), "w");
        // The road of the shipped catalogue: 10 material, build power 1, 10 seconds.
        EXPECT_EQ(gm->nowMaterial, material - 10) << static_cast<int>(before);
        EXPECT_EQ(road["BUILDPOWER"].AsInt(), 1) << static_cast<int>(before);
        EXPECT_EQ(road["TIME"].AsInt(), 10) << static_cast<int>(before);
    }
}
