// SDL events reach Input at the next frame: mouse, wheel, fingers, keys, text, quit, and the window's
// size for the letterbox the pointer goes through.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/sdl/SdlInput.h"

namespace {
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
}  // namespace

TEST(SdlInput, EventsReachInput) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    int oldWidth = engine::Screen::width, oldHeight = engine::Screen::height;
    {
        engine::World world;
        engine::Input& input = engine::Input::Get();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_a;
        Push(e);
        e.key.keysym.sym = SDLK_AC_BACK;
        Push(e);
        e.key.keysym.sym = SDLK_w;
        e.key.repeat = 1;  // key repeat is no new press
        Push(e);
        SDL_Event m{};
        m.type = SDL_MOUSEBUTTONDOWN;
        m.button.button = SDL_BUTTON_LEFT;
        m.button.x = 120;
        m.button.y = 45;
        Push(m);
        SDL_Event synthetic = m;  // the copy SDL makes of a finger: ignored
        synthetic.button.which = SDL_TOUCH_MOUSEID;
        synthetic.button.x = 999;
        Push(synthetic);
        m.type = SDL_MOUSEBUTTONUP;
        Push(m);
        SDL_Event f{};
        f.type = SDL_FINGERDOWN;
        f.tfinger.fingerId = 3;
        f.tfinger.x = 0.5f;
        f.tfinger.y = 0.25f;
        Push(f);
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        SDL_strlcpy(t.text.text, "영", sizeof(t.text.text));
        Push(t);
        SDL_Event w{};
        w.type = SDL_WINDOWEVENT;
        w.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        w.window.data1 = 1280;
        w.window.data2 = 600;
        Push(w);

        engine::PumpSdlEvents(world);
        EXPECT_FALSE(input.KeyDown(engine::Key::A)) << "applies at the next frame";
        world.Step(1.0f / 60.0f);
        EXPECT_TRUE(input.KeyDown(engine::Key::A));
        EXPECT_TRUE(input.KeyDown(engine::Key::Escape));
        EXPECT_FALSE(input.KeyDown(engine::Key::W));
        EXPECT_TRUE(input.PointerDown());
        ASSERT_EQ(input.PointerEvents().size(), 3u) << "mouse down, mouse up, then the finger's press";
        EXPECT_EQ(input.PointerEvents()[0].position, glm::vec2(120, 45));
        EXPECT_EQ(input.PressPosition(), glm::vec2(0.5f * 1600, 0.25f * 720));
        ASSERT_EQ(input.TouchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).position, glm::vec2(0.5f * 1600, 0.25f * 720));
        EXPECT_EQ(input.TypedText(), "영");
        // The window's size is the letterbox's, not the screen's: the picture keeps its size.
        EXPECT_EQ(engine::Screen::width, 1600);
        EXPECT_EQ(engine::Screen::height, 720);
        EXPECT_FALSE(world.QuitRequested());

        // In the 1280 x 600 window the picture is shown at 0.8 with 12 pixels of bar above and below:
        // the window's middle is the picture's, and a click on a bar is dropped.
        SDL_Event lift{};
        lift.type = SDL_FINGERUP;
        lift.tfinger.fingerId = 3;
        Push(lift);
        m.type = SDL_MOUSEBUTTONDOWN;
        m.button.x = 640;
        m.button.y = 5;
        Push(m);
        m.type = SDL_MOUSEBUTTONUP;
        Push(m);
        m.type = SDL_MOUSEBUTTONDOWN;
        m.button.y = 300;
        Push(m);
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = 1;
        wheel.wheel.preciseY = 1.0f;
        wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // the system turns it the other way round
        Push(wheel);
        engine::PumpSdlEvents(world);
        world.Step(1.0f / 60.0f);
        ASSERT_EQ(input.PointerEvents().size(), 2u) << "the finger's release, then the press in the picture";
        EXPECT_EQ(input.PressPosition(), glm::vec2(800, 360));
        EXPECT_FLOAT_EQ(input.WheelDelta(), -1.0f);

        SDL_Event q{};
        q.type = SDL_QUIT;
        Push(q);
        engine::PumpSdlEvents(world);
        EXPECT_TRUE(world.QuitRequested());
    }
    engine::Screen::width = oldWidth;
    engine::Screen::height = oldHeight;
    SDL_Quit();
}
