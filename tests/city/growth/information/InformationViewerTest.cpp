// The city information page: its number formats and gauge colours, the figures it shows when opened
// and at each game hour, the district icons, and the map overlays it hands to the building info mode
// and takes off again.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "city/ui/BuildingInfo.h"
#include "city/ui/InformationViewer.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/events/EventManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteShapes.h"
#include "engine/render/Visual.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"

// These helpers are checked as plain functions, with no city or page loaded, so a failure here
// points at the arithmetic or formatting and not at the page's wiring.
TEST(InformationFormats, NumbersPercentagesAndShares) {
    struct Number {
        int value;
        const char* text;
    };
    for (const Number c : {Number{0, "0"}, Number{30, "30"}, Number{-50, "-50"}, Number{12345, "12,345"},
                           Number{-1234567, "-1,234,567"}})
        EXPECT_EQ(GroupedNumber(c.value), c.text);
    struct Share {
        int current, total;
        const char* text;
    };
    // The share is capped at 100 and keeps one decimal only when needed: 80 of 120 gives 66.7%,
    // 130 of 100 gives 100%. A total of zero gives 0% instead of dividing by it.
    for (const Share c : {Share{80, 120, "66.7%"}, Share{130, 100, "100%"}, Share{1, 3, "33.3%"}, Share{0, 50, "0%"},
                          Share{5, 0, "0%"}})
        EXPECT_EQ(PercentText(CurrentShare(c.current, c.total)), c.text) << c.current << "/" << c.total;
    // The demand comes first here, while CurrentShare takes the current value first. No demand
    // counts as fully supplied, 150 supplied of 200 wanted is 75, and a negative supply is held at
    // 0.
    EXPECT_FLOAT_EQ(SupplyShare(0, 30), 100.0f);
    EXPECT_FLOAT_EQ(SupplyShare(200, 150), 75.0f);
    EXPECT_FLOAT_EQ(SupplyShare(100, -5), 0.0f);
    // The share is used directly as a hue in degrees, so 0 is pure red and a full 100 stops short
    // of pure green, which lies at 120.
    const engine::Color red = ShareColor(0.0f);
    EXPECT_EQ(red, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    const engine::Color at75 = ShareColor(75.0f);  // hue 75 degrees: yellow toward green
    EXPECT_NEAR(at75.r, 0.75f, 1e-5f);
    EXPECT_NEAR(at75.g, 1.0f, 1e-5f);
    EXPECT_NEAR(at75.b, 0.0f, 1e-5f);
    const engine::Color at100 = ShareColor(100.0f);
    // Between hue 60 and 120 red falls in a straight line while green stays full: 2 - 100/60
    // leaves about 0.33 of red.
    EXPECT_NEAR(at100.r, 2.0f - 100.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(at100.g, 1.0f, 1e-5f);
}

class InformationPage : public CityMapTest {
protected:
    // Opens the page through the HUD's own button handler, so the tests see it set up as a player
    // would. The HUD is taken from its singleton, so each test enters a city before calling this.
    InformationViewer* Open() {
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        hud->TouchBtnInformation();
        return hud->informationObj->GetComponent<InformationViewer>();
    }
    static std::string Of(const engine::Ref<engine::Text>& text) { return text->GetText(); }
};

TEST_F(InformationPage, ShowsTheCityFiguresWhenOpenedAndAtEachHour) {
    EnterCity();
    CityEconomy* economy = CityEconomy::Instance();
    InformationViewer* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->gameObject->ActiveSelf());

    // The listener is added after the page has opened, so the list holds just the checks sent by
    // the refreshes that follow.
    engine::GameObject* listener = engine::GameObject::Create("Listener");
    std::vector<std::string> checks;
    EventManager::Instance().Listen(
        "checkEvent", listener,
        [&](const std::string&, engine::Object*, const EventParam& p) { checks.push_back(EventParamString(p)); });

    // Electricity and water cover the two sides of a gauge: no demand with 30 to spare gives a
    // white +30 and a full bar, while 150 for a demand of 200 gives a red -50 and a bar at 75.
    economy->electricDemand = 0;
    economy->electricSupply = 30;
    economy->waterDemand = 200;
    economy->waterSupply = 150;
    economy->jobDemand = 100;
    economy->jobSupply = 105;
    economy->peaceSupply = 80;
    economy->peaceDemand = 120;
    economy->safetySupply = 50;
    economy->safetyDemand = 100;
    economy->satisfactionFinal = 130;
    economy->satisfactionAll = 100;
    economy->populGrowthRate = 0.0125f;
    economy->cityPopulation = 1000;
    economy->currentCityPopulation = 640;
    economy->totalDailyIncome = 12000;
    economy->dailyIncome = 9000;
    economy->totalBuildPower = 50;
    economy->buildPower = 50;
    // The page was filled on opening, before these figures were set, so it has to be refreshed by
    // hand to show them.
    page->SetAllInfo();

    EXPECT_EQ(Of(page->elecDiff), "30");
    EXPECT_EQ(page->elecDiff->color, engine::Colors::white);
    EXPECT_FLOAT_EQ(page->elecGauge->transform.localScale.x, 100.0f);
    EXPECT_EQ(Of(page->waterDemand), "200");
    EXPECT_EQ(Of(page->waterDiff), "-50");
    EXPECT_EQ(page->waterDiff->color, engine::Colors::red);
    EXPECT_FLOAT_EQ(page->waterGauge->transform.localScale.x, 75.0f);
    EXPECT_EQ(page->waterGauge->GetComponent<engine::Image>()->color, ShareColor(75.0f));
    EXPECT_EQ(Of(page->peaceDiff), "66.7%");
    EXPECT_EQ(Of(page->safetyDiff), "50%");
    EXPECT_EQ(Of(page->satisDiff), "100%");
    // The growth is shown in people, not as a rate: 0.0125 of the 1,000 in cityPopulation is 12.5,
    // shown as 13.
    EXPECT_EQ(Of(page->growthRate), "13");
    EXPECT_EQ(Of(page->textPopulTotal), "1,000");
    // The loss figures are the total less the current value: 1000 - 640 people, 12000 - 9000
    // income, and 50 - 50 build power, which must read 0 and not stay blank.
    EXPECT_EQ(Of(page->textPopulLoss), "360");
    EXPECT_EQ(Of(page->textPopulCurrent), "640");
    EXPECT_EQ(Of(page->textCashIncomeLoss), "3,000");
    EXPECT_EQ(Of(page->textBPLoss), "0");
    // Peace at 66.7% and safety at 50% are both below full, yet one refresh sends a single check,
    // for safety.
    EXPECT_EQ(checks, std::vector<std::string>{"safety"});

    // 110 jobs wanted of 105: homes lit, the job icons of shops and factories dim; water is short.
    const engine::Color lit = engine::Colors::white, dim{0.0f, 0.0f, 0.0f, 0.5f};
    EXPECT_EQ(page->iconResi->color, lit);
    EXPECT_EQ(page->iconComm[0]->color, dim);
    EXPECT_EQ(page->iconIndu[0]->color, dim);
    EXPECT_EQ(page->iconComm[1]->color, lit);
    EXPECT_EQ(page->iconIndu[2]->color, dim);

    // The hero's stats: buildings rounded half to even, equipment and total as they are.
    HeroStats::Instance()->characterStat.Set("POW", 2.5f);
    HeroStats::Instance()->calcedStat.Set("POW", 3.25f);
    HeroStats::Instance()->characterStat.Set("DEF", 3.5f);
    HeroStats::Instance()->calcedStat.Set("DEF", 0.0f);
    // The next game hour refreshes the page.
    EventManager::Instance().Broadcast("changeTime");
    // The two halves tell the rounding rules apart: 2.5 goes down to 2 and 3.5 up to 4, where
    // rounding half up would give 3 and 4.
    EXPECT_EQ(Of(page->statBuildingText[static_cast<size_t>(page->pow)]), "2");
    EXPECT_EQ(Of(page->statEquipText[static_cast<size_t>(page->pow)]), "3.25");
    // The total is compared with finalStat as it stands after the refresh, written with up to
    // seven significant digits.
    EXPECT_EQ(Of(page->statTotalText[static_cast<size_t>(page->pow)]),
              fmt::format("{:.7g}", HeroStats::Instance()->finalStat.Get("POW")));
    EXPECT_EQ(Of(page->statBuildingText[static_cast<size_t>(page->def)]), "4");
    EXPECT_EQ(Of(page->fame), std::to_string(HeroStats::Instance()->heroPower));
    // One more check event means the hour caused exactly one refresh; the same count then serves
    // below to show that a hidden page does none.
    EXPECT_EQ(checks.size(), 2u);

    // Hidden, it no longer follows the hours.
    LocalMapUIViewController::Instance()->TouchToMain();
    EventManager::Instance().Broadcast("changeTime");
    EXPECT_EQ(checks.size(), 2u);
}

TEST_F(InformationPage, AMapButtonHandsTheOverlayToTheBuildingInfoMode) {
    const engine::Json map = MakeMap(30, 50, {{24, 14, "w0101"}, {25, 14, "r1_0"}, {26, 14, "c1_0"}});
    EnterCity(&map);
    InformationViewer* page = Open();
    ASSERT_NE(page, nullptr);
    engine::GameObject* home = Tile(25, 14);
    ASSERT_NE(Building(25, 14), nullptr);
    // The two tiles get different values in different fields, so ProperRate passes only if it
    // picks the field that matches the class of the building on the tile.
    Gts(25, 14)->rSatis = 42;
    Gts(26, 14)->cSatis = 17;
    EXPECT_EQ(InformationViewer::ProperRate(home), 42);
    EXPECT_EQ(InformationViewer::ProperRate(Tile(26, 14)), 17);
    EXPECT_EQ(InformationViewer::ProperRate(Tile(24, 14)), 99);  // a road has no class satisfaction

    page->TouchSatisMap();
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    EXPECT_FALSE(page->gameObject->ActiveSelf());
    ASSERT_TRUE(hud->buildingInfo);
    EXPECT_TRUE(hud->buildingInfo->ActiveSelf());
    EXPECT_EQ(hud->buildingInfo->GetComponent<BuildingInfo>()->mapMode, "satis");
    // The page is gone by now, so the city must be free to scroll under the overlay.
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);
    // A tile's first child holds the building, whose own first child is the model with the
    // collider; the tile's second child is the ground.
    engine::GameObject* model = home->Child(0)->Child(0);
    ASSERT_NE(model, nullptr);
    auto* box = model->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Enabled());
}

// Each map overlay tints every building and the ground under it, whole; every way back from the
// overlay gives every visual of the city its own colours again.
TEST_F(InformationPage, EveryWayBackFromAMapOverlayGivesEveryTileItsOwnColours) {
    const engine::Json map = MakeMap(30, 50,
                                     {{24, 14, "w0101"}, {25, 14, "w0101"}, {26, 14, "w0101"}, {25, 13, "r1_0"},
                                      {24, 13, "c2_0"}, {26, 13, "i1_0"}, {25, 15, "p1_0"}, {24, 15, "q1_0"}});
    EnterCity(&map);
    world->RunSeconds(0.5f);
    struct Look {
        engine::Visual* visual;
        glm::vec4 color, emission;
    };
    // The colours are recorded once, before any overlay opens, and serve all three rounds, so a
    // tint left behind by one overlay also fails the later ones. Visuals inactive at this moment
    // are not compared.
    std::vector<Look> own;
    for (engine::Visual* v : engine::Visual::All())
        if (v->gameObject->ActiveInHierarchy()) own.push_back({v, v->DrawColor(), v->DrawEmission()});
    // A tile counts as tinted only when both the building's model and the ground carry a block
    // colour; one without the other fails.
    const auto tinted = [](int x, int y) {
        engine::GameObject* body = Tile(x, y)->Child(0)->Child(0);
        engine::GameObject* ground = Tile(x, y)->Child(1);
        return body->GetComponent<engine::Visual>()->blockColor.has_value() &&
               ground->GetComponent<engine::Visual>()->blockColor.has_value();
    };
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    // The way back is either the UI path of a button to tap or the marker "back to the page",
    // which the loop handles through the HUD's methods.
    struct Case {
        const char* map;
        const char* wayBack;
    };
    for (const Case c : {Case{"TouchPeaceMap", "UICanvas/BuildingInfo/TouchToMain"},
                         Case{"TouchSatisMap", "back to the page"}, Case{"TouchExpMap", "UICanvas/BuildingInfo/TouchToMain"}}) {
        SCOPED_TRACE(c.map);
        // Choosing an overlay hides the page, so each round has to open it again before its map
        // button can be tapped.
        Open();
        std::string error;
        ASSERT_TRUE(engine::TapUI(std::string("UICanvas/InformationPage/") + c.map, &error)) << error;
        world->RunFrames(2);
        // These are the five building tiles; the roads of row 14 are not expected to be tinted
        // here, but their visuals are still compared on the way back.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{25, 13}, {24, 13}, {26, 13}, {25, 15}, {24, 15}})
            EXPECT_TRUE(tinted(x, y)) << x << "," << y;
        if (std::string(c.wayBack) == "back to the page") {
            // This route returns to the information page first, so a second call is needed to
            // leave that page for the city.
            hud->TouchBackBtnInformation();
            hud->TouchToMain();
        } else {
            ASSERT_TRUE(engine::TapUI(c.wayBack, &error)) << error;
        }
        world->RunFrames(2);
        // Emission is compared as well as colour, since a building could get its colour back and
        // still keep the overlay's glow.
        for (const Look& look : own) {
            ASSERT_TRUE(look.visual->gameObject);
            EXPECT_EQ(look.visual->DrawColor(), look.color) << look.visual->gameObject->Path();
            EXPECT_EQ(look.visual->DrawEmission(), look.emission) << look.visual->gameObject->Path();
        }
    }
}

// The district and need icons are pictures of the models of their buildings.
TEST_F(InformationPage, DistrictAndNeedIconsArePicturesOfTheirBuildings) {
    EnterCity();
    InformationViewer* page = Open();
    std::vector<engine::Image*> icons{page->iconResi.Get()};
    // The comma joins both calls into the loop's one statement, which gives seven icons with the
    // home's: one, plus three for shops and three for factories.
    for (size_t i = 0; i < 3; ++i) icons.push_back(page->iconComm[i].Get()), icons.push_back(page->iconIndu[i].Get());
    for (engine::Image* icon : icons) {
        ASSERT_NE(icon, nullptr);
        // A sprite name alone proves little, so each one must also resolve to a registered
        // picture.
        EXPECT_NE(engine::SpriteShapes::FindPicture(icon->sprite), nullptr) << icon->gameObject->Path();
    }
    EXPECT_EQ(page->iconComm[1]->sprite, "icon_s1_0");  // water: the water plant
    EXPECT_EQ(page->iconComm[2]->sprite, "icon_p1_0");  // electricity: the power plant
}
