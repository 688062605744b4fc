// Scroll views, sliders, toggles and input fields driven through the pointer and the keyboard.
#include <gtest/gtest.h>

#include "UITestKit.h"

using namespace uitest;

namespace {
struct ListPage {
    engine::ScrollView* scroll;
    engine::RectTransform* content;
    std::vector<engine::Button*> entries;
    std::vector<int> clicks;
};

// A vertical list: a 400 x 300 viewport holding ten entries of 100 units, top first.
ListPage MakeList(engine::GameObject* parent) {
    ListPage page;
    engine::GameObject* view = MakeRect("Scroll View", parent, {0, 0}, {400, 300});
    view->AddComponent<engine::Image>();
    page.scroll = view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = engine::GameObject::Create("Content", view);
    page.content = engine::RectTransform::Of(content);
    page.content->anchorMin = {0.0f, 1.0f};
    page.content->anchorMax = {1.0f, 1.0f};
    page.content->pivot = {0.5f, 1.0f};
    page.content->sizeDelta = {0, 1000};
    page.scroll->content = page.content;
    page.clicks.assign(10, 0);
    for (int i = 0; i < 10; ++i) {
        engine::GameObject* entry = engine::GameObject::Create("entry", content);
        auto* rect = engine::RectTransform::Of(entry);
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->sizeDelta = {0, 100};
        rect->anchoredPosition = {0, -100.0f * i};
        entry->AddComponent<engine::Image>();
        page.entries.push_back(entry->AddComponent<engine::Button>());
    }
    return page;
}

void Drag(engine::World& world, glm::vec2 from, glm::vec2 to, int steps = 4) {
    engine::Input& input = engine::Input::Get();
    input.InjectPointerDown(from.x, from.y);
    Frame(world);
    for (int i = 1; i <= steps; ++i) {
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
        input.InjectPointerMove(p.x, p.y);
        Frame(world);
    }
    input.InjectPointerUp(to.x, to.y);
    Frame(world);
}
}  // namespace

// Dragging up moves the list up, within its bounds; a drag that starts on an entry does not
// click it; a locked list does not move; a reset brings it back to its start; entries scrolled
// out of the viewport take no taps.
TEST(UIScrollView, DragLockResetAndClipping) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    ListPage page = MakeList(canvas->gameObject);
    int clicks = 0;
    for (auto* e : page.entries) e->OnClick().AddListener([&] { ++clicks; });

    // Viewport spans y 210..510 on screen; entry 0 is at its top.
    Drag(world, {800, 450}, {800, 250});
    EXPECT_NEAR(page.content->anchoredPosition.y, 200.0f, 0.01f);
    EXPECT_EQ(clicks, 0) << "a drag is no tap";

    Drag(world, {800, 500}, {800, -2000});
    EXPECT_NEAR(page.content->anchoredPosition.y, 700.0f, 0.01f) << "stops at the list's end";
    Drag(world, {800, 220}, {800, 3000});
    EXPECT_NEAR(page.content->anchoredPosition.y, 0.0f, 0.01f) << "stops at the list's start";

    // Horizontal drags do nothing to a vertical list.
    Drag(world, {700, 300}, {900, 300});
    EXPECT_NEAR(page.content->anchoredPosition.x, 0.0f, 0.01f);

    page.scroll->SetLocked(true);
    Drag(world, {800, 450}, {800, 250});
    EXPECT_NEAR(page.content->anchoredPosition.y, 0.0f, 0.01f);
    page.scroll->SetLocked(false);

    Drag(world, {800, 450}, {800, 250});
    // Entry 1 now sits above the viewport (clipped away): its tap point is refused, and a tap at
    // its old place reaches entry 3 instead.
    std::string error;
    EXPECT_FALSE(engine::UITapPoint(page.entries[1]->gameObject, &error));
    engine::TapScreen({800, 320});
    Frame(world);
    EXPECT_EQ(engine::EventSystem::LastTapped().siblingIndex, 3);

    page.scroll->ResetContent();
    EXPECT_EQ(page.content->anchoredPosition, glm::vec2(0.0f));
    ASSERT_TRUE(engine::TapUI("UICanvas/Scroll View/Content/entry"));
    Frame(world);
    EXPECT_EQ(engine::EventSystem::LastTapped().siblingIndex, 0);
    EXPECT_EQ(clicks, 2);
}

// A slider follows the pointer along its track and reports each new value; toggles flip on tap.
TEST(UIControls, SliderAndToggle) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* sliderObject = MakeRect("sliderBGM", canvas->gameObject, {0, 0}, {400, 40});
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    engine::Input& input = engine::Input::Get();
    input.InjectPointerDown(700, 360);  // a quarter of the way
    Frame(world);
    input.InjectPointerMove(1100, 360);  // past the end
    Frame(world);
    input.InjectPointerUp(1100, 360);
    Frame(world);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    slider->SetValueWithoutNotify(-3.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(values.size(), 2u);

    engine::GameObject* toggleObject = MakeRect("toggleGraphicLow", canvas->gameObject, {0, 200}, {60, 60});
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    engine::GameObject* mark = MakeRect("Checkmark", toggleObject, {0, 0}, {40, 40});
    toggle->checkmark = mark;
    std::vector<bool> states;
    toggle->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
    Frame(world);
    EXPECT_FALSE(mark->ActiveSelf());
    engine::TapUI("toggleGraphicLow");
    Frame(world);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->ActiveSelf());
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(states, std::vector<bool>{true});
}

// An input field takes typed text while focused, filters it by its content type and limit,
// deletes with backspace and ends with Enter or a tap elsewhere.
TEST(UIControls, InputFieldTyping) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* fieldObject = MakeRect("inputFieldcityLevel", canvas->gameObject, {0, 0}, {300, 60});
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    field->characterLimit = 3;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    engine::Input& input = engine::Input::Get();

    input.InjectText("12");  // not focused: ignored
    Frame(world);
    EXPECT_EQ(field->GetText(), "");

    engine::TapUI("inputFieldcityLevel");
    Frame(world);
    EXPECT_TRUE(field->IsFocused());
    input.InjectText("4a5");
    Frame(world);
    input.InjectText("6789");
    Frame(world);
    EXPECT_EQ(field->GetText(), "456");
    input.InjectKey(engine::Key::Backspace, true);
    input.InjectKey(engine::Key::Backspace, false);
    Frame(world);
    EXPECT_EQ(field->GetText(), "45");
    input.InjectKey(engine::Key::Enter, true);
    Frame(world);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"45"});

    // Standard text counts code points: Hangul syllables are one each.
    field->contentType = engine::InputField::ContentType::Standard;
    field->characterLimit = 4;
    field->SetText("");
    engine::TapUI("inputFieldcityLevel");
    Frame(world);
    input.InjectText("시장과영웅");
    Frame(world);
    EXPECT_EQ(field->GetText(), "시장과영");
    input.InjectKey(engine::Key::Backspace, true);
    Frame(world);
    EXPECT_EQ(field->GetText(), "시장과");
    engine::TapScreen({10, 10});
    Frame(world);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.back(), "시장과");
}
