// The battle scene's screen once the hero has landed: the way back, the combo and the minimap lie
// inside the screen at 1600 x 720 and in a 4:3 window, apart from each other, their texts uncut.
#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

namespace {

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x + 1.0f < b.x + b.width && b.x + 1.0f < a.x + a.width && a.y + 1.0f < b.y + b.height &&
           b.y + 1.0f < a.y + a.height;
}

bool Inside(const engine::Rect& inner) {
    return inner.x >= -0.5f && inner.y >= -0.5f && inner.x + inner.width <= engine::Screen::width + 0.5f &&
           inner.y + inner.height <= engine::Screen::height + 0.5f;
}

// The battle's own controls and panels: the way back and the minimap (the buildings' squares within it).
bool IsPanel(const engine::UISystem::Element& e) {
    return e.object->name == "TouchBtnBackToCity" || e.object->name == "MiniMap";
}

}  // namespace

using BattleLayout = CityMapTest;

TEST_F(BattleLayout, TheBattleControlsFitTheScreenApartFromEachOtherWithTheirTextsWhole) {
    for (const glm::ivec2 screen : {glm::ivec2{1600, 720}, glm::ivec2{1024, 768}}) {
        SCOPED_TRACE(screen.x);
        engine::Screen::width = screen.x;
        engine::Screen::height = screen.y;
        NewRun(true);
        RegisterCityScenes();
        LoadingPageScript::Create();
        EnterCity();
        ASSERT_TRUE(StartBattleFromCity(*world));
        // The loading page has gone and the hero has landed: the HUD shows.
        world->RunSeconds(14.0f);
        std::vector<engine::UISystem::Element> panels;
        for (const engine::UISystem::Element& e : engine::UISystem::Get().CollectElements()) {
            // The units' dots are the unit floor's figures (their own test places them).
            if (e.alpha <= 0.01f || e.object->name == "minimapDot") continue;
            EXPECT_TRUE(Inside(e.rect)) << e.object->Path() << " leaves the screen";
            if (IsPanel(e) && e.component == e.object->GetComponent<engine::Image>()) panels.push_back(e);
            if (auto* text = dynamic_cast<engine::Text*>(e.component); text && !text->GetText().empty()) {
                EXPECT_LE(text->PreferredWidth(), e.frame.rectSize.x + 0.5f) << e.object->Path() << " is cut";
                EXPECT_LE(text->PreferredHeight(), e.frame.rectSize.y + 0.5f) << e.object->Path() << " is cut";
            }
        }
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_FALSE(Overlap(panels[0].rect, panels[1].rect));
    }
}
