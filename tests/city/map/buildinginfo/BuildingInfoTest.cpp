// The building info mode and ruin clearing on the real city scene: picking by tap, the box's figures
// and neighbour preview, drags, the glow of the information page's modes, demolition of buildings
// and roads, and a ruin cleared for part of its material.
#include "support/CityMapFixture.h"

#include "city/map/DestroyedRemover.h"
#include "city/map/LocalMapCameraController.h"
#include "city/ui/BuildingInfo.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "engine/input/Input.h"
#include "engine/render/Visual.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/World.h"
#include "engine/ui/UITap.h"

// Checks the plain rule functions with tables and no scene, then drives a live city through taps
// and injected pointer events. Each scene test builds its own map, enters the city, runs frames so
// that input takes effect, and reads the result from the info component, the tile, its record and
// the popup stack. The info component's selection, its block on picking and the popup on top carry
// over from one tap to the next, so a test closes the box or answers the question and waits before
// it taps again. The ruin tests reuse the tap helpers without opening the info mode.
TEST(BuildingInfoRules, NeighbourInfluenceByClassAndSize) {
    struct Case {
        char selected;
        const char* neighbour;
        // Expected influence, split by the class of the neighbour that gives it. A case has one
        // neighbour, so at most one of the four is nonzero.
        int r, c, i, sp;
    };
    // The result depends on both classes, the size digit and the suffix: a large house gives
    // another house +5, a medium one costs a factory 2. Selected roads and 'q' buildings take
    // nothing, and an empty neighbour gives nothing.
    for (const Case k : std::vector<Case>{{'r', "r3_0", 5, 0, 0, 0},
                                          {'r', "c2_0", 0, 10, 0, 0},
                                          {'r', "i1_0", 0, 0, -5, 0},
                                          {'r', "q3_0", 0, 0, 0, 50},
                                          {'r', "b1_0", 0, 0, 0, 0},
                                          {'c', "r1_0", 5, 0, 0, 0},
                                          {'c', "c3_0", 0, -5, 0, 0},
                                          {'c', "i2_0", 0, 0, -2, 0},
                                          {'c', "b3_0", 0, 0, 0, 0},
                                          {'c', "b2_0", 0, 0, 0, 50},
                                          {'i', "r2_0", -2, 0, 0, 0},
                                          {'i', "i3_0", 0, 0, 20, 0},
                                          {'i', "h1_0", 0, 0, 0, 20},
                                          // The second houses of a size lift shops and factories, not houses.
                                          {'r', "r2_2", 0, 0, 0, 0},
                                          {'i', "r1_2", 2, 0, 0, 0},
                                          {'w', "r3_0", 0, 0, 0, 0},
                                          {'q', "c1_0", 0, 0, 0, 0},
                                          {'r', "e0", 0, 0, 0, 0}}) {
        // The first argument receives the influence and the second gives it. The order matters: a
        // house loses 5 to a small factory, while a factory loses 2 to a medium house.
        const AffectPreview add = AffectOfNeighbour(k.selected, k.neighbour);
        EXPECT_EQ(add.fromR, k.r) << k.selected << " by " << k.neighbour;
        EXPECT_EQ(add.fromC, k.c) << k.selected << " by " << k.neighbour;
        EXPECT_EQ(add.fromI, k.i) << k.selected << " by " << k.neighbour;
        EXPECT_EQ(add.fromSp, k.sp) << k.selected << " by " << k.neighbour;
    }
    EXPECT_EQ(ConvertKeyToString("r1_0"), "소형 주거");
    // The name comes from the class letter and the size digit; the suffix after the underscore
    // plays no part.
    EXPECT_EQ(ConvertKeyToString("c3_2"), "대형 상업");
    EXPECT_EQ(ConvertKeyToString("i2_0"), "중형 공업");
    // A class without a word of its own keeps the size word and the space after it.
    EXPECT_EQ(ConvertKeyToString("q1_0"), "소형 ");
    EXPECT_EQ(InfoExpCap('1'), 300);
    EXPECT_EQ(InfoExpCap('2'), 600);
    EXPECT_EQ(InfoExpCap('3'), 1000);
    // The size is passed as a character, and an unknown one falls back to the limit of a small
    // building.
    EXPECT_EQ(InfoExpCap('x'), 300);
    // Icons: black at 0, red below, green above, brighter with the size of the sum.
    EXPECT_EQ(AffectIconColor(0), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The sign picks the channel and the magnitude its strength: a sum of 5 gives green 0.55, and
    // 60 gives full green.
    const glm::vec4 red = AffectIconColor(-5), green = AffectIconColor(5), strong = AffectIconColor(60);
    EXPECT_GT(red.r, red.g);
    EXPECT_GT(green.g, green.r);
    EXPECT_NEAR(green.g, 0.55f, 1e-4f);
    EXPECT_NEAR(strong.g, 1.0f, 1e-4f);
    // Figures: 1 is red, 99 green.
    EXPECT_GT(FigureColor(1).r, FigureColor(1).g);
    EXPECT_GT(FigureColor(99).g, FigureColor(99).r);
}

namespace {

// Shared steps for the scene tests. The tile helpers look up live tiles and the main camera, so
// the city must have been entered before they are called.
class BuildingInfoScene : public CityMapTest {
protected:
    // The city on a full-size map with `placed` on it, the info mode open.
    BuildingInfo* OpenInfoMode(const std::vector<PlacedTile>& placed) {
        // 30 rows by 50 columns: y stays below 30 and x below 50.
        const engine::Json map = MakeMap(30, 50, placed);
        EnterCity(&map, 9);
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a pointer does not allow. Callers therefore check the returned pointer
        // themselves where they need it.
        EXPECT_NE(hud, nullptr);
        EXPECT_NE(hud->buildingInfo.Get(), nullptr);
        std::string error;
        EXPECT_TRUE(engine::TapUI("UICanvas/uIBtnGroup/TouchBuildingInfoBtn", &error)) << error;
        world->RunFrames(2);
        return hud->buildingInfo->GetComponent<BuildingInfo>();
    }
    // The screen point where the camera sees the tile's middle.
    static glm::vec2 ScreenOf(int x, int y) {
        // Worked out anew on each call, because a pan or zoom moves the tile on the screen; a
        // stored point would miss it.
        const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(Tile(x, y)->transform.Position());
        return {at.x, at.y};
    }
    // Makes no check of its own, so it also serves for taps that must be ignored.
    void TapTile(int x, int y) {
        engine::TapScreen(ScreenOf(x, y));
        world->RunFrames(2);
    }
    // An unset text reads as empty, so the comparison fails with a message instead of ending the
    // run on a null reference.
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->GetText() : ""; }
};

}  // namespace

TEST_F(BuildingInfoScene, ATapShowsTheBuildingWithItsNeighboursAndASecondTapWaitsForTheBoxToClose) {
    // A medium shop beside a small house and a large factory.
    BuildingInfo* info = OpenInfoMode({{25, 15, "c2_0"}, {26, 15, "r1_0"}, {24, 16, "i3_0"}});
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->gameObject->ActiveInHierarchy());
    EXPECT_FALSE(LocalMapUIViewController::Instance()->uIBtnGroup->ActiveSelf());

    TapTile(25, 15);
    ASSERT_EQ(info->selectedTile.Get(), Tile(25, 15));
    EXPECT_TRUE(info->boxInfo->ActiveSelf());
    // While this is set, taps on the map select nothing; the tap on the house further down relies
    // on it.
    EXPECT_TRUE(info->rayBlock);
    EXPECT_EQ(TextOf(info->textBuildingName), "슈퍼마켓");
    EXPECT_EQ(TextOf(info->textBuildingType), "중형 상업");
    EXPECT_EQ(TextOf(info->textBuildingStat), "세금 수입 220 증가");
    // The stored value is centred on 0 and the shown one on 50, held within 1 to 99: a stored 0
    // shows as 50, and -60 would show as 1.
    const int satisfaction = std::clamp(Gts(25, 15)->cSatis + 50, 1, 99);
    EXPECT_EQ(TextOf(info->textValue), std::to_string(satisfaction));
    EXPECT_EQ(TextOf(info->textPeaceValue), std::to_string(std::clamp(Gts(25, 15)->buildingPeace + 50, 1, 99)));
    // The small house gives the shop +5 and the large factory takes 5. The two cancel in the
    // total, but each keeps its own figure and icon colour.
    EXPECT_EQ(info->fromR, 5);
    EXPECT_EQ(info->fromC, 0);
    EXPECT_EQ(info->fromI, -5);
    EXPECT_EQ(info->fromSp, 0);
    EXPECT_GT(info->iconResi->color.g, info->iconResi->color.r);
    EXPECT_GT(info->iconIndu->color.r, info->iconIndu->color.g);
    EXPECT_EQ(info->iconComm->color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    // Another building while the box is open: nothing changes.
    TapTile(26, 15);
    EXPECT_EQ(info->selectedTile.Get(), Tile(25, 15));

    // Closed, then 0.1 s later the next tap selects; its description's "{0}" is a line break.
    EXPECT_TRUE(static_cast<bool>(info->showMap)) << "the information page colours the map on closing";
    int shownMaps = 0;
    // Replaces the page's own callback with a counter, so that closing the box can be seen to ask
    // for the map exactly once.
    info->showMap = [&shownMaps](const std::string&) { ++shownMaps; };
    info->DeselectBuilding();
    EXPECT_FALSE(info->boxInfo->ActiveSelf());
    EXPECT_EQ(shownMaps, 1);
    EXPECT_FLOAT_EQ(info->barObj->transform.localScale.x, 0.0f);
    world->RunSeconds(0.2f);
    TapTile(26, 15);
    ASSERT_EQ(info->selectedTile.Get(), Tile(26, 15));
    EXPECT_EQ(TextOf(info->textBuildingName), "단독주택");
    EXPECT_EQ(TextOf(info->textBuildingStat), "인구 12 증가\n세금 수입 10 증가");

    // Leaving the mode hides the box and switches the pick colliders off.
    LocalMapUIViewController::Instance()->TouchToMain();
    world->RunFrames(1);
    EXPECT_FALSE(info->boxInfo->ActiveSelf());
    TapTile(25, 15);
    // Leaving the mode keeps the last selection, so an unchanged tile, rather than null, shows
    // that the tap was ignored.
    EXPECT_EQ(info->selectedTile.Get(), Tile(26, 15));
}

// The tap that opens the mode is the button's: the building under the button is not chosen by it,
// whether the press and release come in one frame or in two.
TEST_F(BuildingInfoScene, TheTapOnTheModesButtonSelectsNoBuildingUnderIt) {
    // Covers x 8 to 41 and y 4 to 26 with houses, leaving out row 15 for the road, so that a tap
    // falling through the button would have a building to hit.
    std::vector<PlacedTile> houses;
    for (int y = 4; y < 27; ++y)
        for (int x = 8; x < 42; ++x)
            if (y != 15) houses.push_back({x, y, "r1_0"});
    for (int x = 8; x < 42; ++x) houses.push_back({x, 15, "w0101"});
    const engine::Json map = MakeMap(30, 50, houses);
    // The mode is not opened through the helper here, because the opening tap itself is under
    // test.
    EnterCity(&map, 9);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    auto* info = hud->buildingInfo->GetComponent<BuildingInfo>();
    const std::string button = "UICanvas/uIBtnGroup/TouchBuildingInfoBtn";
    const std::optional<glm::vec2> at = engine::UITapPoint(engine::World::Get().Find(button, true));
    ASSERT_TRUE(at.has_value());
    for (const bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "press and release in one frame" : "release a frame after the press");
        engine::Input::Get().InjectPointerDown(at->x, at->y);
        // The extra frame lets the press be handled alone, so the release arrives in a later
        // frame.
        if (!sameFrame) world->RunFrames(1);
        engine::Input::Get().InjectPointerUp(at->x, at->y);
        world->RunFrames(3);
        ASSERT_TRUE(info->gameObject->ActiveInHierarchy());
        EXPECT_EQ(info->selectedTile.Get(), nullptr);
        EXPECT_FALSE(info->boxInfo->ActiveSelf());
        // The next tap on the map chooses.
        TapTile(25, 17);
        // A working pick right after shows that the empty selection above was not caused by
        // picking being switched off altogether.
        EXPECT_EQ(info->selectedTile.Get(), Tile(25, 17));
        info->DeselectBuilding();
        // Cleared by hand so that the second pass also starts from null; a tile left over from
        // this pass would fail its first check.
        info->selectedTile = nullptr;
        hud->TouchToMain();
        world->RunSeconds(0.3f);
    }
}

// A press becomes a drag by distance and time together. The pointer returns to the tile before the
// release, so only its path, not its end point, can tell a drag from a tap.
TEST_F(BuildingInfoScene, APressThatWandersAFewPixelsForManyFramesIsADrag) {
    BuildingInfo* info = OpenInfoMode({{25, 15, "r1_0"}});
    auto& input = engine::Input::Get();
    struct Case {
        float offset;
        int heldFrames;
        bool picks;
    };
    // 20 pixels away for 4 frames still picks, but for 6 frames it does not; 101 pixels is a drag
    // after a single frame.
    for (const Case c : {Case{20.0f, 6, false}, Case{20.0f, 4, true}, Case{101.0f, 1, false}, Case{0.0f, 0, true}}) {
        info->selectedTile = nullptr;
        // A case that picks leaves picking blocked, so without this reset the next case would
        // select nothing whatever its movement.
        info->rayBlock = false;
        const glm::vec2 at = ScreenOf(25, 15);  // the camera follows drags
        input.InjectPointerDown(at.x, at.y);
        // The press needs a frame of its own before the move, so that the offset is measured from
        // the tile.
        world->RunFrames(1);
        if (c.heldFrames > 0) {
            input.InjectPointerMove(at.x + c.offset, at.y);
            world->RunFrames(c.heldFrames);
            input.InjectPointerMove(at.x, at.y);
        }
        input.InjectPointerUp(at.x, at.y);
        world->RunFrames(1);
        EXPECT_EQ(info->selectedTile.Get() != nullptr, c.picks) << c.offset << " px, " << c.heldFrames << " frames";
        EXPECT_FALSE(info->tap.Pressed());  // the next press starts afresh
    }
}

TEST_F(BuildingInfoScene, ThePreviewShowsTheInfluenceOfTheBuiltBuildingEdgesIncluded) {
    // A house at (2, 2) among shops: (1, 1) and (4, 4) small (+5 each), (0, 2) in column 0 and (2, 0) in
    // row 0 large (+20 each); a factory at (3, 2) (-5). The preview sums them as the built house has them.
    BuildingInfo* info = OpenInfoMode(
        {{2, 2, "r1_0"}, {1, 1, "c1_0"}, {0, 2, "c3_0"}, {2, 0, "c3_0"}, {4, 4, "c1_0"}, {3, 2, "i1_0"}});
    // Set directly instead of by a tap, since only the calculation for this tile is under test.
    info->selectedTile = Tile(2, 2);
    info->CheckTileAffect("r1_0");
    // 5 + 5 + 20 + 20 = 50. The shop at (4, 4) counts although it is two tiles away on both axes.
    EXPECT_EQ(info->fromC, 50);
    EXPECT_EQ(info->fromI, -5);
    EXPECT_EQ(info->fromR, 0);
    // 0 + 50 - 5 + 0 = 45 must equal the satisfaction the city holds for the standing house, which
    // ties the preview to the real rule.
    EXPECT_EQ(info->fromR + info->fromC + info->fromI + info->fromSp, Gts(2, 2)->rSatis);
}

TEST_F(BuildingInfoScene, TheExperienceMapGlowsTheSelectionByItsExperienceRatio) {
    BuildingInfo* info = OpenInfoMode({{25, 15, "r2_0"}});
    Gts(25, 15)->exp = 300;  // half of a medium building's limit
    // Set before the tap, because the selection takes its glow from the current mode.
    info->mapMode = "exp";
    TapTile(25, 15);
    ASSERT_EQ(info->selectedTile.Get(), Tile(25, 15));
    // The building's body carries all its shapes: the whole building glows.
    auto* visual = Tile(25, 15)->Child(0)->Child(0)->GetComponent<engine::Visual>();
    ASSERT_NE(visual, nullptr);
    // Half the limit glows as satisfaction +50 does: the yellow-green of hue 101 degrees.
    const glm::vec4 expected{0.3165f, 1.0f, 0.0f, 1.0f};
    // Between yellow at hue 60 and green at 120, red falls from 1 to 0: (120 - 101) / 60 is about
    // 0.317, within the tolerance.
    EXPECT_NEAR(visual->DrawColor().r, expected.r, 2e-3f);
    EXPECT_NEAR(visual->DrawColor().g, expected.g, 2e-3f);
    EXPECT_NEAR(visual->DrawColor().b, expected.b, 2e-3f);
    const glm::vec4 glow = visual->DrawColor();
    world->RunSeconds(0.6f);
    // The bar grows over time, hence the wait. Its full length is 100, so 300 of 600 experience
    // ends at 50.
    EXPECT_NEAR(info->barObj->transform.localScale.x, 50.0f, 1e-3f);
    // Once the box closes the whole map shows the experience again, this building at the same ratio;
    // leaving the mode gives it its own colours back.
    info->DeselectBuilding();
    EXPECT_EQ(visual->DrawColor(), glow);
    LocalMapUIViewController::Instance()->TouchToMain();
    // An empty block colour means that no overlay is set and the building draws in its own
    // colours.
    EXPECT_FALSE(visual->blockColor.has_value());
    EXPECT_NE(visual->DrawColor(), glow);
}

TEST_F(BuildingInfoScene, ASelectionTakesTheMapOverlayOffTheOtherBuildings) {
    BuildingInfo* info = OpenInfoMode({{25, 15, "r1_0"}, {27, 15, "c1_0"}});
    // Calling an empty std::function throws, so the callback must be known to be set before it is
    // used below.
    ASSERT_TRUE(static_cast<bool>(info->showMap));
    info->mapMode = "peace";
    info->showMap("peace");
    auto* otherPart = Tile(27, 15)->Child(0)->Child(0)->GetComponent<engine::Visual>();
    ASSERT_NE(otherPart, nullptr);
    // Confirms that the overlay was on, so its absence after the tap can only mean that it was
    // removed.
    ASSERT_TRUE(otherPart->blockColor.has_value());
    TapTile(25, 15);
    ASSERT_EQ(info->selectedTile.Get(), Tile(25, 15));
    EXPECT_FALSE(otherPart->blockColor.has_value());
}

TEST_F(BuildingInfoScene, ABuildingIsDemolishedToGroundAfterTheQuestion) {
    BuildingInfo* info = OpenInfoMode({{25, 15, "r2_0"}, {25, 14, "w0000"}, {26, 14, "w0000"}});
    // The count is kept per building key, not per tile, so the test compares it with its earlier
    // value.
    const int before = BuildQueue::Instance()->WaitBuildScriptByKey("r2_0")->buildingCount;
    TapTile(25, 15);
    ASSERT_EQ(info->selectedTile.Get(), Tile(25, 15));
    info->TouchBtnDestroy();
    PopUpController* popups = PopUpController::Instance();
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_EQ(popups->Top()->message, "건물을 철거하시겠습니까?");
    // No keeps everything.
    popups->SelectNo();
    world->RunSeconds(0.2f);
    EXPECT_EQ(Gts(25, 15)->tileType.substr(0, 4), "r2_0");
    // The selection survives a "No", which lets the second press of the button ask about the same
    // building.
    EXPECT_EQ(info->selectedTile.Get(), Tile(25, 15));

    info->TouchBtnDestroy();
    popups->SelectYes();
    world->RunSeconds(0.2f);
    EXPECT_EQ(Gts(25, 15)->tileType.substr(0, 3), "e0_");
    // The tile, its record, the building count, the scene object and the list of empty tiles must
    // all agree after a demolition.
    EXPECT_EQ(Record(25, 15)["tileClass"], "e");
    EXPECT_EQ(BuildQueue::Instance()->WaitBuildScriptByKey("r2_0")->buildingCount, before - 1);
    EXPECT_EQ(Building(25, 15), nullptr);
    EXPECT_EQ(info->selectedTile.Get(), nullptr);
    EXPECT_FALSE(info->boxInfo->ActiveSelf());
    EXPECT_TRUE(Listed("e", 25, 15));
}

TEST_F(BuildingInfoScene, ARoadThatServesABuildingStaysAndAFreeRoadIsDemolished) {
    BuildingInfo* info = OpenInfoMode({{25, 13, "r1_0"}, {25, 14, "w0100"}, {26, 14, "w0001"}});
    TapTile(25, 14);
    ASSERT_EQ(info->selectedTile.Get(), Tile(25, 14));
    EXPECT_EQ(TextOf(info->textBuildingName), "도로");
    // A road has no satisfaction or peace of its own, so a dash stands in place of the figures.
    EXPECT_EQ(TextOf(info->textValue), "-");
    EXPECT_EQ(TextOf(info->textPeaceValue), "-");
    info->TouchBtnDestroy();
    PopUpController* popups = PopUpController::Instance();
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_EQ(popups->Top()->message, "도로를 철거하시겠습니까?");
    popups->SelectYes();
    // The refusal comes only after the confirmation, as a second popup that has to be answered
    // before the map can be used again.
    world->RunFrames(2);
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_EQ(popups->Top()->message, "근처에 건물이 있어서 철거할 수 없습니다.");
    popups->SelectYes();
    world->RunSeconds(0.2f);
    EXPECT_EQ(Gts(25, 14)->m_tileClass, "w");

    // The end piece serves nobody.
    info->DeselectBuilding();
    world->RunSeconds(0.2f);
    TapTile(26, 14);
    ASSERT_EQ(info->selectedTile.Get(), Tile(26, 14));
    info->TouchBtnDestroy();
    popups->SelectYes();
    world->RunSeconds(0.3f);
    EXPECT_EQ(Gts(26, 14)->m_tileClass, "e");
    // The tile object stays while its script is exchanged, so a pointer to the old road script
    // must not be kept across a demolition.
    EXPECT_EQ(Tile(26, 14)->GetComponent<RoadTileScript>(), nullptr);
    EXPECT_NE(Tile(26, 14)->GetComponent<EmptyTileScript>(), nullptr);
    EXPECT_EQ(Record(26, 14)["tileClass"], "e");
    EXPECT_TRUE(Listed("e", 26, 14));
    EXPECT_EQ(info->selectedTile.Get(), nullptr);
    // The road left behind stays open toward the cleared tile, and can be picked again.
    EXPECT_EQ(Gts(25, 14)->tileType, "w0100");
    TapTile(25, 14);
    // This tap works without closing the box first, because the demolition already closed it and
    // released picking.
    EXPECT_EQ(info->selectedTile.Get(), Tile(25, 14));
}

namespace {

// Enters the city without the info mode, since ruins are cleared by a tap on the plain map.
class RuinClearing : public BuildingInfoScene {
protected:
    void EnterWithRuin(const char* oldKey) {
        engine::Json map = MakeMap(30, 50, {{25, 15, "edestroy"}, {25, 14, "w0000"}});
        // Records are keyed by row and then column, so tile (25, 15) is found under "15" and then
        // "25". The old key must be in place before the city is entered.
        if (oldKey) map["15"]["25"]["oldTileKey"] = oldKey;
        EnterCity(&map, 9);
    }
};

}  // namespace

TEST_F(RuinClearing, ATapClearsARuinForPartOfItsMaterialEvenAtTheEndOfAPan) {
    EnterWithRuin("r2_0");
    GameManager* gm = GameManager::Instance();
    const int material = gm->nowMaterial;
    int moneyEvents = 0;
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<DestroyedRemover>();
    // Serves only as the owner of the subscription; disabled so that it does not react to the tap
    // as a second remover.
    listener->SetEnabled(false);
    EventManager::Instance().Listen(
        "getMoney", listener,
        [&moneyEvents](const std::string&, engine::Object*, const EventParam&) { ++moneyEvents; });
    // A drag that ends over the ruin (the camera held still, so the ruin stays where the finger ends).
    engine::Camera::main()->gameObject->GetComponent<LocalMapCameraController>()->SetEnabled(false);
    // Taken after the camera is held still, so the point remains over the ruin for the whole drag.
    const glm::vec2 at = ScreenOf(25, 15);
    auto& input = engine::Input::Get();
    input.InjectPointerDown(at.x - 150.0f, at.y);
    world->RunFrames(1);
    input.InjectPointerMove(at.x, at.y);
    world->RunFrames(3);
    input.InjectPointerUp(at.x, at.y);
    world->RunFrames(2);
    EXPECT_EQ(Gts(25, 15)->tileType.substr(0, 3), "e0_");
    const int refund = gm->nowMaterial - material;
    // The refund varies between 40 and 49 percent of 800, so the test accepts 320 to 392 instead
    // of one value.
    EXPECT_GE(refund, 800 * 40 / 100);
    EXPECT_LE(refund, 800 * 49 / 100);
    EXPECT_EQ(moneyEvents, 1);
    engine::GameObject* effect = world->Find("getEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Child(0)->Child(1)->GetComponent<engine::WorldText>()->text, std::to_string(refund));
    world->RunSeconds(1.2f);
    EXPECT_EQ(world->Find("getEffect"), nullptr);
    // The callback refers to the local counter, so it must be removed before the test body ends.
    EventManager::Instance().UnlistenAll(listener);
}

TEST_F(RuinClearing, NoClearingUnderAPopupOrWhileScrollingIsBlockedAndNoRefundForAnUnknownBuilding) {
    EnterWithRuin(nullptr);
    GameManager* gm = GameManager::Instance();
    const int material = gm->nowMaterial;
    PopUpController::Instance()->ShowSinglePop("알림");
    TapTile(25, 15);
    EXPECT_EQ(Gts(25, 15)->m_tileClassDetail, "destroy");
    PopUpController::Instance()->SelectYes();
    world->RunSeconds(0.2f);
    gm->blockCityScroll = true;
    TapTile(25, 15);
    EXPECT_EQ(Gts(25, 15)->m_tileClassDetail, "destroy");
    gm->blockCityScroll = false;
    // The same tap succeeds once both blocks are gone, which shows that they were what held it
    // back before.
    TapTile(25, 15);
    EXPECT_EQ(Gts(25, 15)->m_tileClassDetail.substr(0, 1), "0");
    // With no old building key there is no price to take a share of, so the ruin goes but the
    // material stays the same.
    EXPECT_EQ(gm->nowMaterial, material);
}
