// SDL events reach Input at the next frame: mouse, fingers, keys, text, quit and window size.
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
        EXPECT_EQ(engine::Screen::width, 1280);
        EXPECT_EQ(engine::Screen::height, 600);
        EXPECT_FALSE(world.QuitRequested());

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
