// The city in windows of other shapes than its picture: taps through the letterbox reach the HUD's
// controls as at 1600 x 720, taps on the bars reach nothing, and the HUD is whole inside the picture.
#include "support/CityMapFixture.h"
#include "support/CityScreens.h"

#include "city/ui/LocalMapUIViewController.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/WindowPointer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"

namespace {

class CityWindow : public CityMapTest {
protected:
    void SetUp() override {
        CityMapTest::SetUp();
        engine::Screen::width = 1600;
        engine::Screen::height = 720;
    }

    // A click of the mouse at a point of the window, as the window's event pump hands it on.
    void ClickWindow(glm::vec2 at) {
        engine::WindowPointer& pointer = engine::WindowPointer::Of(*world);
        pointer.Down(engine::Input::Get(), at);
        pointer.Up(engine::Input::Get(), at);
        world->RunFrames(3);
    }

    // Where the player sees a named control in the window now.
    glm::vec2 SeenAt(const std::string& path) {
        std::optional<glm::vec2> point = engine::UITapPoint(world->Find(path));
        EXPECT_TRUE(point) << path;
        return engine::WindowPointer::Of(*world).Frame().ToWindow(point.value_or(glm::vec2(0.0f)));
    }
};

}  // namespace

// In each window the construction button is clicked where the window shows it and opens its page;
// a click on the bar straight above it (where there is one) opens nothing and taps nothing.
TEST_F(CityWindow, AClickWhereTheWindowShowsAButtonPressesItAndOneOnABarPressesNothing) {
    EnterCity();
    world->RunSeconds(1.0f);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    ASSERT_NE(hud, nullptr);
    const std::string button = "UICanvas/uIBtnGroup/TouchBtnConstPage";
    for (const glm::vec2 window : {glm::vec2(1024, 768), glm::vec2(1600, 720), glm::vec2(2400, 1080),
                                   glm::vec2(800, 800), glm::vec2(3000, 1080)}) {
        SCOPED_TRACE(testing::Message() << window.x << " x " << window.y);
        engine::WindowPointer::Of(*world).SetWindowSize(window);
        const engine::Rect picture = engine::WindowPointer::Of(*world).Frame().picture;
        const glm::vec2 at = SeenAt(button);
        if (picture.y > 0.0f) {
            const int taps = engine::UISystem::Get().LastTapped().siblingIndex;
            const std::string lastName = engine::UISystem::Get().LastTapped().name;
            ClickWindow({at.x, picture.y * 0.5f});
            EXPECT_FALSE(hud->constPageObj->ActiveSelf());
            EXPECT_EQ(engine::UISystem::Get().LastTapped().name, lastName);
            EXPECT_EQ(engine::UISystem::Get().LastTapped().siblingIndex, taps);
        }
        ClickWindow(at);
        EXPECT_TRUE(hud->constPageObj->ActiveSelf());
        EXPECT_EQ(engine::UISystem::Get().LastTapped().name, "TouchBtnConstPage");
        BackToTheMap(*world);
        ASSERT_FALSE(hud->constPageObj->ActiveSelf());
    }
}

// Shown in a 4:3 window, every visible text and control of the city's HUD lies inside the picture:
// nothing is cut off by the window's edge or hidden under a bar.
TEST_F(CityWindow, TheHudIsWholeInAFourByThreeWindow) {
    EnterCity();
    world->RunSeconds(1.0f);
    engine::WindowPointer::Of(*world).SetWindowSize({1024, 768});
    const engine::Letterbox frame = engine::WindowPointer::Of(*world).Frame();
    ASSERT_EQ(frame.picture, (engine::Rect{0, 153, 1024, 461}));
    const engine::GameObject* hud = world->Find("UICanvas");
    ASSERT_NE(hud, nullptr);
    bool sawConstructionButton = false;
    for (const engine::UISystem::Element& e : engine::UISystem::Get().CollectElements()) {
        bool underHud = false;
        for (const engine::GameObject* o = e.object; o && !underHud; o = o->Parent()) underHud = o == hud;
        if (!underHud || e.alpha <= 0.01f) continue;
        const auto* text = dynamic_cast<engine::Text*>(e.component);
        const bool control = e.object->GetComponent<engine::Selectable>() != nullptr;
        if (!control && !(text && text->GetText().find_first_not_of(" \n") != std::string::npos)) continue;
        const glm::vec2 topLeft = frame.ToWindow({e.rect.x, e.rect.y});
        const glm::vec2 bottomRight = frame.ToWindow({e.rect.xMax(), e.rect.yMax()});
        EXPECT_TRUE(topLeft.x >= frame.picture.x - 0.5f && topLeft.y >= frame.picture.y - 0.5f &&
                    bottomRight.x <= frame.picture.xMax() + 0.5f && bottomRight.y <= frame.picture.yMax() + 0.5f)
            << e.object->Path() << " shows at " << topLeft.x << ", " << topLeft.y << " to " << bottomRight.x << ", "
            << bottomRight.y;
        sawConstructionButton = sawConstructionButton || e.object->name == "TouchBtnConstPage";
    }
    EXPECT_TRUE(sawConstructionButton) << "the HUD's buttons were among what was looked at";
}
