// A headless run of the game that tests and automation scripts drive: frames, seconds, taps on
// named objects, drags, keys and off-screen screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/automation/AutomationScript.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

namespace engine {

struct HarnessOptions {
    std::filesystem::path saveDir;  // required: all player data goes here
    std::optional<int64_t> clock;   // fake clock at these epoch seconds, following the frames
    uint64_t seed = 1;
    float frameSeconds = 1.0f / 60.0f;
};

class Harness {
public:
    // A world with the null backends (input, UI, physics, tweens, silent audio, renderer that
    // draws only for screenshots), the platform over `saveDir`, seeded generators.
    // `audio` plays the sound (silent when null).
    explicit Harness(const HarnessOptions& options, std::unique_ptr<AudioBackend> audio = nullptr);
    ~Harness();

    World& world() { return *worldPtr; }
    FakeClock* fakeClock() { return clock.get(); }

    void RunFrames(int frames);
    void RunSeconds(float seconds);
    // Runs frames until `condition` holds; false when it did not within `maxSeconds`.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds);

    // Taps a named UI object, or the screen point where the main camera sees a world object.
    // False, with the reason in `error`, when there is no such object or it cannot be tapped.
    // The tap lands at the next frame; Tap runs that frame and one more.
    bool Tap(std::string_view path, std::string* error = nullptr);
    void TapXY(float x, float y);
    // Presses at (x1, y1), moves to (x2, y2) over `seconds`, releases.
    void Drag(glm::vec2 from, glm::vec2 to, float seconds);
    // Presses and releases a key by its script name ("escape", "back", "a"...); false for an unknown name.
    bool Press(std::string_view keyName, std::string* error = nullptr);
    // Renders the current frame off-screen to a PNG (needs the SDL screenshot backend installed).
    bool Screenshot(const std::string& path, std::string* error = nullptr);

    // Runs an automation script; stops at the first failing command with the reason in `error`.
    bool RunScript(const std::vector<AutomationCommand>& commands, std::string* error = nullptr);

private:
    std::unique_ptr<World> worldPtr;
    std::shared_ptr<FakeClock> clock;
    float frameSeconds;
};

}  // namespace engine
