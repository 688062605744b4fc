// Taps through the UI: hit testing, canvas groups, sorting order, shared click events, the last
// tapped control, pointer handlers, and the tap helper's failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "UITestKit.h"
#include "engine/core/Log.h"

using namespace uitest;

// A tap reaches the button under it; a layer above it under a canvas group that blocks touches
// stops the tap; the same layer passes it on once the group stops blocking; a non-interactable
// group swallows the tap without a click.
TEST(UIEvents, TapReachesButtonAndCanvasGroupBlocks) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::Button* ok = MakeButton("btnOK", canvas->gameObject, {0, 0});
    int clicks = 0;
    ok->OnClick().AddListener([&] { ++clicks; });

    ASSERT_TRUE(engine::TapUI("UICanvas/btnOK"));
    Frame(world);
    EXPECT_EQ(clicks, 1);

    engine::GameObject* block = MakeCover("block", canvas->gameObject);
    auto* group = block->AddComponent<engine::CanvasGroup>();
    ASSERT_TRUE(engine::TapUI("btnOK"));
    Frame(world);
    EXPECT_EQ(clicks, 1) << "the blocking layer takes the tap";
    EXPECT_EQ(engine::UISystem::Get().Raycast(engine::RectTransform::Of(ok->gameObject)->ScreenRect().Center()), block);

    group->blocksRaycasts = false;
    ASSERT_TRUE(engine::TapUI("btnOK"));
    Frame(world);
    EXPECT_EQ(clicks, 2) << "a group that lets touches through";

    // The button's own group turned non-interactable: the button swallows the tap, no click,
    // and nothing below it gets it either.
    engine::Button* below = MakeButton("below", canvas->gameObject, {0, 0});
    below->gameObject->SetSiblingIndex(0);
    int belowClicks = 0;
    below->OnClick().AddListener([&] { ++belowClicks; });
    ok->gameObject->AddComponent<engine::CanvasGroup>()->interactable = false;
    ASSERT_TRUE(engine::TapUI("btnOK"));
    Frame(world);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(belowClicks, 0);
    EXPECT_FALSE(ok->IsInteractable());

    ok->interactable = false;
    ok->gameObject->GetComponent<engine::CanvasGroup>()->interactable = true;
    EXPECT_FALSE(ok->Click());
    EXPECT_EQ(clicks, 2);
}

// The canvas with the higher sorting order gets the tap, whatever the creation order; at equal
// order the later canvas in the hierarchy is on top.
TEST(UIEvents, SortingOrderThenHierarchy) {
    engine::World world;
    engine::Canvas* popup = MakeCanvas("PopUpCanvas", 10);
    engine::Canvas* hud = MakeCanvas("UICanvas", 0);
    std::vector<std::string> clicked;
    for (engine::Canvas* c : {popup, hud}) {
        engine::Button* b = MakeButton("btn", c->gameObject, {0, 0});
        std::string name = c->gameObject->name;
        b->OnClick().AddListener([&clicked, name] { clicked.push_back(name); });
    }
    engine::TapScreen({800, 360});
    Frame(world);
    hud->sortingOrder = 10;
    engine::TapScreen({800, 360});
    Frame(world);
    EXPECT_EQ(clicked, (std::vector<std::string>{"PopUpCanvas", "UICanvas"}));
    EXPECT_EQ(engine::UISystem::Get().CanvasesInOrder(), (std::vector<engine::Canvas*>{popup, hud}));

    // A hidden canvas takes nothing.
    hud->gameObject->SetActive(false);
    engine::TapScreen({800, 360});
    Frame(world);
    EXPECT_EQ(clicked.back(), "PopUpCanvas");
}

// One click event held by two buttons: a tap on either runs every handler in order, also those
// added later through either button; a handler tied to a destroyed owner no longer runs.
TEST(UIEvents, SharedClickEvent) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::Button* real = MakeButton("btnBuy", canvas->gameObject, {-300, 0});
    engine::Button* hole = MakeButton("btnTarget", canvas->gameObject, {300, 0});
    std::vector<std::string> calls;
    real->OnClick().AddListener([&] { calls.push_back("buy"); });
    hole->OnClick().AddListener([&] { calls.push_back("old hole handler"); });

    real->ShareClickWith(*hole);
    EXPECT_EQ(hole->SharedClickEvent(), real->SharedClickEvent());
    hole->OnClick().AddListener([&] { calls.push_back("tutorial next"); });
    engine::GameObject* owner = engine::GameObject::Create("page");
    real->OnClick().AddListener(owner, [&] { calls.push_back("page"); });

    engine::TapUI("btnTarget");
    Frame(world);
    EXPECT_EQ(calls, (std::vector<std::string>{"buy", "tutorial next", "page"}));

    calls.clear();
    engine::Destroy(owner);
    Frame(world);
    engine::TapUI("btnBuy");
    Frame(world);
    EXPECT_EQ(calls, (std::vector<std::string>{"buy", "tutorial next"}));

    // A handler that removes itself while running still completes this run.
    calls.clear();
    int id = 0;
    id = real->OnClick().AddListener([&] {
        calls.push_back("once");
        real->OnClick().RemoveListener(id);
    });
    real->Click();
    real->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"buy", "tutorial next", "once", "buy", "tutorial next"}));
}

// The last tapped control keeps its name and sibling index, also once the control is gone; the
// selected control is the one that took the last press.
TEST(UIEvents, LastTappedControl) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* slots = MakeRect("slots", canvas->gameObject, {0, 0}, {900, 100});
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 3; ++i) buttons.push_back(MakeButton("slot", slots, {-300.0f + 300.0f * i, 0}));
    int seenInHandler = -1;
    buttons[2]->OnClick().AddListener([&] {
        seenInHandler = engine::EventSystem::LastTapped().siblingIndex;
        engine::Destroy(buttons[2]->gameObject);
    });
    EXPECT_FALSE(engine::EventSystem::LastTapped().IsSet());

    engine::TapScreen(engine::RectTransform::Of(buttons[1]->gameObject)->ScreenRect().Center());
    Frame(world);
    EXPECT_EQ(engine::EventSystem::LastTapped().name, "slot");
    EXPECT_EQ(engine::EventSystem::LastTapped().siblingIndex, 1);
    EXPECT_EQ(engine::EventSystem::CurrentSelected(), buttons[1]->gameObject);

    engine::TapScreen(engine::RectTransform::Of(buttons[2]->gameObject)->ScreenRect().Center());
    Frame(world);
    EXPECT_EQ(seenInHandler, 2);
    EXPECT_EQ(engine::EventSystem::LastTapped().siblingIndex, 2);
    EXPECT_FALSE(engine::EventSystem::LastTapped().object) << "destroyed with its object";
    EXPECT_EQ(engine::EventSystem::CurrentSelected(), nullptr);

    // A press on empty screen clears the selection but not the last tap.
    engine::TapScreen({5, 5});
    Frame(world);
    EXPECT_EQ(engine::EventSystem::CurrentSelected(), nullptr);
    EXPECT_EQ(engine::EventSystem::LastTapped().siblingIndex, 2);
}

// Pointer handlers see down, drag and up in order with screen positions; the drag goes on when
// the pointer leaves the object, and a release elsewhere does not click the button below.
TEST(UIEvents, PointerHandlerDownDragUp) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* area = MakeRect("FreeJoystickArea", canvas->gameObject, {-400, 0}, {400, 400});
    area->AddComponent<engine::Image>()->color = engine::Colors::clear;
    auto* handler = area->AddComponent<engine::PointerHandler>();
    std::vector<std::string> events;
    handler->onPointerDown = [&](engine::PointerEventData& e) {
        events.push_back(fmt::format("down {} {}", e.position.x, e.position.y));
    };
    handler->onDrag = [&](engine::PointerEventData& e) { events.push_back(fmt::format("drag {}", e.delta.x)); };
    handler->onPointerUp = [&](engine::PointerEventData& e) { events.push_back(fmt::format("up {}", e.position.x)); };

    engine::Input& input = engine::Input::Get();
    input.InjectPointerDown(400, 360);
    Frame(world);
    input.InjectPointerMove(404, 360);  // under the drag threshold
    Frame(world);
    input.InjectPointerMove(430, 360);
    Frame(world);
    input.InjectPointerMove(1300, 360);  // far outside the area
    Frame(world);
    input.InjectPointerUp(1300, 360);
    Frame(world);
    EXPECT_EQ(events, (std::vector<std::string>{"down 400 360", "drag 26", "drag 870", "up 1300"}));
}

// A press that drags off a button does not click it; one that stays within the threshold does.
TEST(UIEvents, ClickNeedsReleaseOnTheSameControl) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::Button* button = MakeButton("btn", canvas->gameObject, {0, 0});
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    engine::Input& input = engine::Input::Get();

    input.InjectPointerDown(800, 360);
    input.InjectPointerMove(805, 362);
    input.InjectPointerUp(805, 362);
    Frame(world);
    EXPECT_EQ(clicks, 1);

    input.InjectPointerDown(800, 360);
    Frame(world);
    EXPECT_TRUE(button->IsPressed());
    input.InjectPointerUp(100, 100);
    Frame(world);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

// A failing click handler is logged; the frame and later taps go on.
TEST(UIEvents, FailingHandlerIsLogged) {
    engine::World world;
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::Button* button = MakeButton("btn", canvas->gameObject, {0, 0});
    int clicks = 0;
    button->OnClick().AddListener([&] {
        ++clicks;
        throw std::runtime_error("broken page");
    });
    engine::TapUI("btn");
    Frame(world);
    engine::TapUI("btn");
    Frame(world);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(engine::Log::Contains("broken page"));
    engine::Log::SetQuiet(false);
}

// The tap helper refuses objects that do not exist, are hidden or are off screen, and says why.
TEST(UIEvents, TapHelperFailsClearly) {
    engine::World world;
    engine::Log::SetQuiet(true);
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::Button* hidden = MakeButton("btnHidden", canvas->gameObject, {0, 0});
    hidden->gameObject->SetActive(false);
    MakeButton("btnAway", canvas->gameObject, {3000, 0});
    engine::GameObject* loose = engine::GameObject::Create("worldThing");
    (void)loose;
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{{"UICanvas/btnMissing", "찾을 수 없습니다"},
                                           {"btnHidden", "숨겨져 있습니다"},
                                           {"btnAway", "보이지 않습니다"},
                                           {"worldThing", "캔버스 위에 있지 않습니다"}}) {
        std::string error;
        EXPECT_FALSE(engine::TapUI(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    }
    engine::Log::SetQuiet(false);
}

// Whether the pointer is over UI that takes touches (city taps ignore those).
TEST(UIEvents, PointerOverUI) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    MakeButton("btn", canvas->gameObject, {0, 0});
    engine::GameObject* label = MakeRect("label", canvas->gameObject, {500, 0}, {200, 80});
    label->AddComponent<engine::Text>()->SetText("라벨");
    engine::Input& input = engine::Input::Get();
    struct Case {
        glm::vec2 point;
        bool over;
    };
    for (const Case& c : std::vector<Case>{{{800, 360}, true}, {{100, 100}, false}, {{1300, 360}, false}}) {
        input.InjectPointerMove(c.point.x, c.point.y);
        Frame(world);
        EXPECT_EQ(engine::EventSystem::IsPointerOverUI(), c.over) << c.point.x;
    }
}
