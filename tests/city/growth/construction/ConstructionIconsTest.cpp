// The icons of the construction page: every card shows a picture of the model its building builds,
// and no two cards look alike.
#include "support/CityMapFixture.h"

#include <map>

#include "city/map/TileKey.h"
#include "city/map/TileModels.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/SpriteShapes.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITap.h"

namespace {

// Indices and colours must match exactly, while positions may differ by up to 0.01 so that float
// noise does not separate two equal models. The sizes are compared first because the loop indexes
// both vertex lists with one counter.
bool SamePicture(const engine::SpritePicture& a, const engine::SpritePicture& b) {
    if (a.indices != b.indices || a.vertices.size() != b.vertices.size()) return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (glm::length(a.vertices[i].position - b.vertices[i].position) > 0.01f ||
            !(a.vertices[i].color == b.vertices[i].color))
            return false;
    return true;
}

class ConstructionIcons : public CityMapTest {
protected:
    // The two frames let the page react before the caller looks at it. A failed ASSERT leaves only
    // this helper, and the test itself goes on.
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
};

}  // namespace

TEST_F(ConstructionIcons, EveryCardShowsAPictureOfTheModelItsBuildingBuilds) {
    StartGame("");
    // Every building of the catalogue unlocked, so every card shows.
    std::string every = "w";
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    // Starts below the header. The length test leaves out the road's "w", which already opens the
    // list, so the result reads "w:r1_0:..." without a repeat.
    for (size_t row = 1; row < catalogue->buildingListCSV.size(); ++row)
        if (catalogue->buildingListCSV[row][0].size() >= 4) every += ":" + catalogue->buildingListCSV[row][0];
    GameManager::Instance()->dataJSON["ID"]["CONSTRUCTABLE"] = every;
    EnterCity(nullptr, 9);
    std::map<std::string, const engine::SpritePicture*> seen;
    // Gathers the cards now in the list. It has to run after every tap, because the list holds the
    // cards of one tab and size at a time.
    const auto collect = [&] {
        engine::GameObject* list = engine::World::Current()->Find("UICanvas/ConstPage/BuildingScroll/BuildingList");
        ASSERT_NE(list, nullptr);
        for (const auto& child : list->Children()) {
            engine::GameObject* card = child.get();
            if (!card->ActiveSelf()) continue;  // a card of the tab before, on its way out
            // The icon is taken by its position among the card's children, and the name check
            // catches a change in that order.
            engine::GameObject* icon = card->Child(1);
            ASSERT_EQ(icon->name, "Icon");
            const std::string& sprite = icon->GetComponent<engine::Image>()->sprite;
            EXPECT_EQ(sprite, "icon_" + card->name);
            const engine::SpritePicture* picture = engine::SpriteShapes::FindPicture(sprite);
            ASSERT_NE(picture, nullptr) << card->name << " shows the plain circle";
            // A key already collected keeps its first entry, so the final count is of different
            // buildings, not of cards visited.
            seen.emplace(card->name, picture);
        }
    };
    Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
    for (int tab = 0; tab < 5; ++tab) {
        Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn" + std::to_string(tab));
        collect();
        // The first and last tabs, infra and special, have a single category and so no sizes to go
        // through. For the others the tab opens on the first size, already collected above, so the
        // loop starts at 1.
        if (tab == 0 || tab == 4) continue;
        for (int size = 1; size < 3; ++size) {
            Tap("UICanvas/ConstPage/boxBtnGroup/TouchBoxBtn" + std::to_string(size));
            collect();
        }
    }
    EXPECT_EQ(seen.size(), catalogue->buildingListCSV.size() - 1);  // every key, the road's "w" too
    // Starting b after a compares each pair once and no picture with itself.
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b)
            EXPECT_FALSE(SamePicture(*a->second, *b->second)) << a->first << " and " << b->first << " look alike";
    // The picture is the model a tile of that key builds.
    for (const char* key : {"r2_3", "c3_2", "i1_4", "h2_0"}) {
        const ParsedTileKey parsed = ParseTileKey(key);
        // A new holder for each key, so the photograph contains one model and nothing of the key
        // before.
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        TileModels::Create(parsed.tileClass, parsed.detail, parsed.variation, holder);
        EXPECT_TRUE(SamePicture(engine::PhotographModel(holder), *seen.at(key))) << key;
    }
}
