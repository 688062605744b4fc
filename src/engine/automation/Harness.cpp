// A headless run of the game that tests and automation scripts drive: frames, seconds, taps on
// named objects, drags, keys and off-screen screenshots.
#include "engine/automation/Harness.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformPump.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"

namespace engine {

// Builds a World with its subsystems and drives it in steps of `frameSeconds`. The input methods
// inject a pointer or key event and then run frames, so the world has processed it before the
// caller goes on; RunScript maps parsed commands onto these same methods. Clock, random seed and
// platform are set through static calls before the world is created, so its subsystems start with
// the chosen ones.
Harness::Harness(const HarnessOptions& options, std::unique_ptr<AudioBackend> audio)
    : frameSeconds(options.frameSeconds) {
    if (options.clock) {
        clock = std::make_shared<FakeClock>(*options.clock, 0);
        Clock::Set(clock);
    }
    Random::SeedAll(options.seed);
    Platform::Reset(options.saveDir);
    worldPtr = std::make_unique<World>();
    worldPtr->AddSubsystem<Input>();
    UISystem::Get();
    worldPtr->AddSubsystem<AudioService>(std::move(audio));
    worldPtr->AddSubsystem<PlatformPump>();
    worldPtr->AddSubsystem<Renderer>();
}

Harness::~Harness() {
    // Flushes while the world still exists. The clock is reset last, so objects destroyed with the
    // world still see the harness's clock, and only if this harness installed one.
    if (Platform::Exists()) Platform::Get().Flush();
    worldPtr.reset();
    if (clock) Clock::Set(nullptr);
}

void Harness::RunFrames(int frames) { worldPtr->RunFrames(frames, frameSeconds); }

void Harness::RunSeconds(float seconds) { worldPtr->RunSeconds(seconds, frameSeconds); }

bool Harness::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    return worldPtr->RunUntil(condition, maxSeconds, frameSeconds);
}

// Picks the route by component: an object with a RectTransform goes through TapUI, any other is
// tapped at the screen point the main camera projects its position to. Every failure returns
// before the two closing frames.
bool Harness::Tap(std::string_view path, std::string* error) {
    GameObject* object = worldPtr->Find(path);
    if (!object) {
        if (error)
            *error = worldPtr->Find(path, true) ? fmt::format("'{}' 오브젝트가 숨겨져 있어 누를 수 없습니다", path)
                                                : fmt::format("'{}' 오브젝트를 찾을 수 없습니다", path);
        return false;
    }
    if (object->GetComponent<RectTransform>()) {
        if (!TapUI(path, error)) return false;
    } else {
        Camera* camera = Camera::main();
        if (!camera) {
            if (error) *error = fmt::format("'{}'을(를) 누를 카메라가 없습니다", path);
            return false;
        }
        glm::vec3 screen = camera->WorldToScreenPoint(object->transform.Position());
        // A point at or behind the camera has no meaningful screen position, so its x and y must
        // not be tapped.
        if (screen.z <= 0.0f) {
            if (error) *error = fmt::format("'{}'이(가) 카메라 뒤에 있습니다", path);
            return false;
        }
        TapScreen({screen.x, screen.y});
    }
    RunFrames(2);
    return true;
}

void Harness::TapXY(float x, float y) {
    TapScreen({x, y});
    RunFrames(2);
}

void Harness::Drag(glm::vec2 from, glm::vec2 to, float seconds) {
    Input& input = Input::Get();
    input.InjectPointerDown(from.x, from.y);
    RunFrames(1);
    // The cast drops a partial frame: with frames of 0.25 s, a 1 s drag makes 4 moves. The minimum
    // of 1 also keeps a drag of 0 s from dividing by zero below.
    int steps = std::max(1, static_cast<int>(seconds / frameSeconds));
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 to `steps` makes the last move land on `to`: from 0 to 100 in 4 steps
        // gives 25, 50, 75 and 100. The press and release frames come on top of these.
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        input.InjectPointerMove(p.x, p.y);
        RunFrames(1);
    }
    input.InjectPointerUp(to.x, to.y);
    RunFrames(1);
}

bool Harness::Press(std::string_view keyName, std::string* error) {
    std::optional<Key> key = KeyFromName(keyName);
    if (!key) {
        if (error) *error = fmt::format("알 수 없는 키 이름입니다: {}", keyName);
        return false;
    }
    Input::Get().InjectKeyPress(*key);
    RunFrames(2);
    return true;
}

bool Harness::Screenshot(const std::string& path, std::string* error) {
    Renderer* renderer = worldPtr->GetSubsystem<Renderer>();
    // A world without a renderer and a failed save give the same message.
    if (!renderer || !renderer->Screenshot(path)) {
        if (error) *error = fmt::format("스크린샷을 저장하지 못했습니다: {}", path);
        return false;
    }
    return true;
}

// Runs the commands in order until one fails, the script quits or the world asks to quit. The
// numbers are indexed without a check, so each command must carry the count that
// ParseAutomationScript ensures.
bool Harness::RunScript(const std::vector<AutomationCommand>& commands, std::string* error) {
    using K = AutomationCommand::Kind;
    for (const AutomationCommand& c : commands) {
        std::string why;
        bool ok = true;
        switch (c.kind) {
            case K::Wait: RunSeconds(c.numbers[0]); break;
            case K::Frames: RunFrames(c.frames); break;
            case K::Tap: ok = Tap(c.text, &why); break;
            case K::TapXY: TapXY(c.numbers[0], c.numbers[1]); break;
            case K::Drag: Drag({c.numbers[0], c.numbers[1]}, {c.numbers[2], c.numbers[3]}, c.numbers[4]); break;
            case K::Key: ok = Press(c.text, &why); break;
            case K::Screenshot: ok = Screenshot(c.text, &why); break;
            case K::Log:
                // The script's own words, for whoever runs it: on standard output at once.
                std::fprintf(stdout, "%s\n", c.text.c_str());
                std::fflush(stdout);
                Log::Info(c.text);
                break;
            // Ends the script as a success; commands after it are not run.
            case K::Quit: return true;
        }
        if (!ok) {
            if (error) *error = fmt::format("자동 실행 스크립트 {}번째 줄: {}", c.line, why);
            return false;
        }
        // Frames run by the command may have made the game quit, which also counts as success. A
        // failed command is reported first, even if the game quit during it.
        if (worldPtr->QuitRequested()) return true;
    }
    return true;
}

}  // namespace engine
