// The city's building models: every building of the catalogue has a form of its own, its body carries
// its shapes under a collider that covers all of them, buildings grow with their size, homes and shops
// have windows that light up at night, and the street lamps light walls but not the road.
#include "support/CityMapFixture.h"

#include <cmath>
#include <map>
#include <numbers>

#include <fmt/format.h>

#include "city/map/TileKey.h"
#include "city/map/TileModels.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/ShapeVisual.h"

namespace {

std::vector<std::string> CatalogueBuildings() {
    std::vector<std::string> keys;
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    for (size_t row = 1; catalogue && row < catalogue->buildingListCSV.size(); ++row) {
        const std::vector<std::string>& cells = catalogue->buildingListCSV[row];
        if (!cells.empty() && cells[0].size() >= 4) keys.push_back(cells[0]);
    }
    return keys;
}

// The form of a model: its parts as text, rounded to a hundredth.
std::string Form(const engine::ShapeVisual& body) {
    std::string form;
    for (const engine::ShapePart& p : body.Parts())
        form += fmt::format("{} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f} {:.2f}|", static_cast<int>(p.kind),
                            p.size.x, p.size.y, p.size.z, p.center.x, p.center.y, p.center.z, p.color.r, p.color.g,
                            p.color.b);
    return form;
}

// The volume of the solids, roofs counted by their slopes.
float Bulk(const engine::ShapeVisual& body) {
    float bulk = 0.0f;
    for (const engine::ShapePart& p : body.Parts()) {
        const float box = p.size.x * p.size.y * p.size.z;
        switch (p.kind) {
            case engine::ShapePart::Kind::Box: bulk += box; break;
            case engine::ShapePart::Kind::Gable:
            case engine::ShapePart::Kind::Shed: bulk += box * 0.5f; break;
            case engine::ShapePart::Kind::Hip: bulk += box * 0.4f; break;
            case engine::ShapePart::Kind::Prism: bulk += box * std::numbers::pi_v<float> / 4.0f; break;
            case engine::ShapePart::Kind::Panel: break;
        }
    }
    return bulk;
}

class CityModels : public CityMapTest {
protected:
    // The body of a fresh model of `key` (the model's first child).
    engine::GameObject* Body(const std::string& key) {
        const ParsedTileKey parsed = ParseTileKey(key);
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        engine::GameObject* model = TileModels::Create(parsed.tileClass, parsed.detail, parsed.variation, holder);
        return model ? model->Child(0) : nullptr;
    }
};

}  // namespace

TEST_F(CityModels, EveryBuildingHasAFormOfItsOwnUnderAColliderThatCoversIt) {
    StartGame("");
    const std::vector<std::string> keys = CatalogueBuildings();
    ASSERT_GE(keys.size(), 60u);
    std::map<std::string, std::string> forms;
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        engine::GameObject* body = Body(key);
        ASSERT_NE(body, nullptr);
        const auto* shapes = body->GetComponent<engine::ShapeVisual>();
        ASSERT_NE(shapes, nullptr);
        ASSERT_FALSE(shapes->Parts().empty());
        const auto [kept, fresh] = forms.emplace(Form(*shapes), key);
        EXPECT_TRUE(fresh) << key << " looks just like " << kept->second;
        // The villain mark floats over the collider's top: nothing of the building may stand above it.
        const auto* box = body->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->Enabled());
        float top = 0.0f;
        for (const engine::ShapePart& p : shapes->Parts()) top = std::max(top, p.center.y + p.size.y * 0.5f);
        EXPECT_GE(box->center.y + box->size.y * 0.5f, top - 1e-3f);
        // Homes and shops have windows that the night lights.
        if (key[0] == 'r' || key[0] == 'c') {
            int lit = 0;
            for (const engine::ShapePart& p : shapes->Parts()) lit += p.glow == TileModels::WindowLight(key);
            EXPECT_GT(lit, 0);
        }
    }
}

TEST_F(CityModels, ABuildingOfALargerSizeIsBigger) {
    StartGame("");
    std::map<std::string, float> bulk;
    for (const std::string& key : CatalogueBuildings()) {
        if (engine::GameObject* body = Body(key)) bulk[key] = Bulk(*body->GetComponent<engine::ShapeVisual>());
    }
    for (const auto& [key, volume] : bulk) {
        // The same class and variation one size up, when the catalogue has it.
        std::string larger = key;
        larger[1] = static_cast<char>(larger[1] + 1);
        const auto found = bulk.find(larger);
        if (found == bulk.end()) continue;
        EXPECT_LT(volume, found->second) << key << " against " << larger;
    }
}

TEST_F(CityModels, WindowsLightUpAtNightAndGoDarkByDayAndLampsLightWallsNotTheRoad) {
    const engine::Json map = MakeMap(10, 10, {{2, 2, "r1_0"}, {2, 3, "w0101"}});
    // Noon (a game hour is 150 real seconds after the test's 6:00).
    clock->SetEpochSeconds(kTestEpoch + 6 * 150);
    EnterCity(&map);
    world->RunSeconds(1.0f);
    EXPECT_EQ(TileModels::WindowLight("r1_0")->emission.r, 0.0f);
    // The evening comes as the clock goes: the building lights rise from 19:00 to 20:00.
    clock->SetEpochSeconds(kTestEpoch + 13 * 150 + 140);
    world->RunSeconds(2.0f);
    EXPECT_GT(TileModels::WindowLight("r1_0")->emission.r, 0.6f);
    EXPECT_GT(TileModels::WindowLight("c1_0")->emission.r, 0.6f);
    // The morning puts them out from 6:00 to 8:00.
    clock->SetEpochSeconds(kTestEpoch + 25 * 150 + 147);
    world->RunSeconds(1.0f);
    EXPECT_LT(TileModels::WindowLight("r1_0")->emission.r, 0.02f);

    // The road's lamp shines on the house, not on the road's surface, whatever layer picks give it.
    engine::GameObject* road = Tile(2, 3)->Child(0);
    const auto* lamp = road->Child(2)->GetComponent<engine::Light>();
    ASSERT_NE(lamp, nullptr);
    const auto* surface = road->Child(0)->GetComponent<engine::Visual>();
    const auto* house = Tile(2, 2)->Child(0)->Child(0)->GetComponent<engine::Visual>();
    EXPECT_EQ(lamp->renderingLayerMask & surface->renderingLayerMask, 0u);
    EXPECT_NE(lamp->renderingLayerMask & house->renderingLayerMask, 0u);
}
