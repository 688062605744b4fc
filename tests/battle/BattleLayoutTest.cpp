// The battle scene's screen once the hero has landed, and with its HUD mid-battle (a boss on its bar,
// the wave box, the damage monitor, the SP cells lit, the passing messages held): every control and
// panel lies inside the screen at 1600 x 720 and in a 4:3 window, apart from each other, texts uncut;
// so does the big title of the battle's start and end, and the result page of a victory.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "support/BattleHudScenes.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"
#include "support/ScreenRects.h"

namespace {

using screenrect::Overlap;
using screenrect::OnScreen;

// The battle's own controls and panels: the way back and the minimap (the buildings' squares within
// it), and the HUD's groups, each drawn within its own frame.
const std::vector<std::string>& PanelNames() {
    static const std::vector<std::string> names{
        "TouchBtnBackToCity", "MiniMap",   "btnPause",     "userGauge", "bossHPGauge",   "waveBox",
        "damageMonitor",      "passiveSkill", "waveBonusText", "leftJoystick", "btnAttack", "btnDash",
        "btnSkill",           "btnDefense"};
    return names;
}

// The result page's portrait, boxes and button, with the way back still under its backdrop.
const std::vector<std::string>& ResultPanelNames() {
    static const std::vector<std::string> names{"TouchBtnBackToCity", "CharacterObj", "boxDmg", "rankObj",
                                                "rewardBox",          "btnReturnLocal"};
    return names;
}

bool IsPanel(const engine::UISystem::Element& e, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), e.object->name) != names.end();
}

// Every visible element inside the screen and every text whole; the visible panels of `names` returned.
std::vector<engine::UISystem::Element> CheckScreen(const std::vector<std::string>& names = PanelNames()) {
    std::vector<engine::UISystem::Element> panels;
    for (const engine::UISystem::Element& e : engine::UISystem::Get().CollectElements()) {
        // The units' dots are the unit floor's figures (their own test places them).
        if (e.alpha <= 0.01f || e.object->name == "minimapDot") continue;
        EXPECT_TRUE(OnScreen(e.rect)) << e.object->Path() << " leaves the screen";
        if (IsPanel(e, names) && (e.component == e.object->GetComponent<engine::Image>() ||
                           !e.object->GetComponent<engine::Image>()))
            panels.push_back(e);
        if (auto* text = dynamic_cast<engine::Text*>(e.component); text && !text->GetText().empty()) {
            EXPECT_LE(text->PreferredWidth(), e.frame.rectSize.x + 0.5f) << e.object->Path() << " is cut";
            EXPECT_LE(text->PreferredHeight(), e.frame.rectSize.y + 0.5f) << e.object->Path() << " is cut";
        }
    }
    for (size_t i = 0; i < panels.size(); ++i)
        for (size_t j = i + 1; j < panels.size(); ++j)
            EXPECT_FALSE(Overlap(panels[i].rect, panels[j].rect))
                << panels[i].object->name << " and " << panels[j].object->name << " overlap";
    return panels;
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
        // The set-passive banner may still be fading; its own showing is checked below.
        FindHudController()->passiveSkillCanvasGroup->alpha = 0.0f;
        // The way back, the pause button, the hero's bars, the wave box, the monitor, the minimap, the
        // stick's pad and the four action buttons.
        EXPECT_EQ(CheckScreen().size(), 12u);
        ShowHudMidBattle();
        ShowHudMessages();
        world->RunSeconds(1.2f);
        EXPECT_EQ(CheckScreen().size(), PanelNames().size());
        // The big title hides the HUD; its band lies within the screen, apart from the way back.
        PlayBattleTitle("victory");
        ASSERT_TRUE(world->RunUntil(BattleTitleShown, 10.0f));
        const std::vector<engine::UISystem::Element> panels = CheckScreen();
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0].object->name, "TouchBtnBackToCity");
        for (const engine::UISystem::Element& e : engine::UISystem::Get().CollectElements())
            if (e.object->name == "titleBox") {
                EXPECT_FALSE(Overlap(e.rect, panels[0].rect)) << "the title covers the way back";
            }
        ASSERT_TRUE(world->RunUntil([] { return !BattleTitleShown(); }, 10.0f));
        world->RunSeconds(5.0f);

        // The result page at its end: portrait, losses, rank, the four rewards in a row and the OK.
        ShowResultPageWithAllRewards();
        ASSERT_TRUE(world->RunUntil(ResultPageFinished, 30.0f));
        world->RunSeconds(1.5f);
        const std::vector<engine::UISystem::Element> result = CheckScreen(ResultPanelNames());
        EXPECT_EQ(result.size(), ResultPanelNames().size() + 3) << "four reward boxes";
    }
}
