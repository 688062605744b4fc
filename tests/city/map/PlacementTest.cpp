// Placing a building on ground beside roads: its facing, and that "no calling tile" is never the
// real tile (0, 0).
#include "support/CityMapFixture.h"

#include "city/ui/ConstPageController.h"

namespace {

// Queues a building the way the construction page does and places it on the tile.
void PlaceBuilding(engine::GameObject* tile, const char* key) {
    BuildQueue::StartConstruction(key, 30, 0, 0, nullptr, false);
    tile->GetComponent<EmptyTileScript>()->ConstructBuilding(key);
}

}  // namespace

TEST_F(CityMapTest, ABuildingBesideTheRoadAtTileZeroZeroFacesIt) {
    const engine::Json map = MakeMap(10, 10, {{0, 0, "w0000"}});
    EnterCity(&map);
    ASSERT_TRUE(Listed("e", 1, 0));
    PlaceBuilding(Tile(1, 0), "r1_0");
    EXPECT_EQ(Gts(1, 0)->originRoadDirection, glm::vec2(-1.0f, 0.0f));
    EXPECT_EQ(Gts(1, 0)->m_rotateAngle, 270);
    EXPECT_EQ(Record(1, 0)["rotation"], 270);
    EXPECT_EQ(Record(1, 0)["tileType"], "r1_0");
    EXPECT_TRUE(Tile(1, 0)->GetComponent<ConstructionTileScript>()->nowConst);
    // The site spreads the house's influence at once.
    EXPECT_EQ(Gts(3, 0)->cSatis, 5);
}

TEST_F(CityMapTest, ABuildingWithOnlyABuildingBesideItLinesUpWithIt) {
    engine::Json map = MakeMap(10, 10, {{4, 4, "r1_0"}, {4, 5, "w1000"}});
    map["4"]["4"]["rotation"] = 90;
    EnterCity(&map);
    ASSERT_TRUE(Listed("e", 3, 4));  // offered by the house that touches a road
    PlaceBuilding(Tile(3, 4), "c1_0");
    EXPECT_EQ(Gts(3, 4)->m_rotateAngle, 90);
}

TEST_F(CityMapTest, ARoadRemovedAsTheCallerDoesNotReofferItsGround) {
    const engine::Json map = MakeMap(10, 10, {{0, 0, "w0100"}, {1, 0, "w0001"}});
    EnterCity(&map);
    auto* ground = Tile(0, 1)->GetComponent<EmptyTileScript>();
    ground->RemoveConstructableTile();
    ground->CheckNearTile(false, TileCell{0, 0});
    EXPECT_FALSE(Listed("e", 0, 1));
    ground->CheckNearTile(false, kNoTile);
    EXPECT_TRUE(Listed("e", 0, 1));
}
