// Player input of one frame: the primary pointer, touches and pinch, the mouse wheel, keys and typed
// text, with the injection interface that tests, the automation driver and the SDL event pump all feed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace engine {

// The keys the game reads. Escape is the device's back key.
enum class Key : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Escape,
    Space,
    Enter,
    Backspace,
    Tab,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// A key by its name as scripts write it ("a", "left", "escape" or "back", "space", "enter", "f1"...);
// case does not matter. Nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
// The lower-case script name of a key.
std::string_view KeyName(Key key);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions in screen pixels, origin top left, y down.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// A change of the primary pointer, in the order it happened within the frame.
struct PointerEventRecord {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind;
    glm::vec2 position;
};

class Input : public Subsystem {
public:
    Input() = default;

    // The input of the running world; added to it on first use when the world has none.
    static Input& Get();

    // Applies what was injected since the last frame (called once per frame, first thing).
    void BeginFrame() override;
    // Same as BeginFrame, but only the first call of a frame does anything (other subsystems that
    // read input in their own BeginFrame call this so the order of subsystems does not matter).
    void LatchFrame();

    // --- Primary pointer: mouse button 0, or the first finger ---
    bool PointerDown() const { return pointerDown; }  // went down this frame
    bool PointerHeld() const { return pointerHeld; }  // is down now
    bool PointerUp() const { return pointerUp; }      // was released this frame
    glm::vec2 PointerPosition() const { return pointerPosition; }
    // Where the current (or last) press started.
    glm::vec2 PressPosition() const { return pressPosition; }
    // Down, move and up events of this frame in order (a down and an up in one frame both appear).
    const std::vector<PointerEventRecord>& PointerEvents() const { return pointerEvents; }

    // --- Touches ---
    int TouchCount() const { return static_cast<int>(touches.size()); }
    // Fingers of this frame in the order they touched; those that lifted this frame are still
    // listed with phase Ended.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches; }
    // Two fingers are on the screen.
    bool IsPinching() const { return pinching; }
    // Distance between the first two fingers now, and its change since the last frame (0 on the
    // frame the second finger lands).
    float PinchDistance() const { return pinchDistance; }
    float PinchDelta() const { return pinchDelta; }

    // --- Mouse wheel ---
    // Notches the wheel turned this frame: positive away from the player (up), negative towards.
    float WheelDelta() const { return wheelDelta; }

    // --- Keys ---
    bool KeyDown(Key key) const { return keyDown[Index(key)]; }
    bool KeyHeld(Key key) const { return keyHeld[Index(key)]; }
    bool KeyUp(Key key) const { return keyUp[Index(key)]; }
    bool AnyKeyHeld() const;
    // Text typed this frame (UTF-8), for the focused input field.
    const std::string& TypedText() const { return typedText; }

    // --- Injection: applies at the next BeginFrame ---
    void InjectPointerDown(float x, float y);
    void InjectPointerMove(float x, float y);
    void InjectPointerUp(float x, float y);
    void InjectPointerUp() { InjectPointerUp(queuedPosition.x, queuedPosition.y); }
    // A finger: Began, Moved, Stationary or Ended/Canceled. The first finger also drives the
    // primary pointer.
    void InjectTouch(int fingerId, TouchPhase phase, float x, float y);
    void InjectWheel(float notches);
    void InjectKey(Key key, bool down);
    // A key pressed and released within one frame (the script command "key").
    void InjectKeyPress(Key key) {
        InjectKey(key, true);
        InjectKey(key, false);
    }
    void InjectText(std::string_view utf8);
    // Forgets every held key, finger and press (the window lost focus).
    void InjectReleaseAll();

private:
    struct Queued {
        enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, Touch, Wheel, Key, Text, ReleaseAll };
        Kind kind = Kind::PointerMove;
        glm::vec2 position{0.0f};
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        Key key = Key::None;
        bool down = false;
        float notches = 0.0f;
        std::string text;
    };
    static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
    static size_t Index(Key key) { return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0; }
    static Queued Make(Queued::Kind kind, glm::vec2 position = glm::vec2(0.0f)) {
        Queued q;
        q.kind = kind;
        q.position = position;
        return q;
    }
    void ApplyPointer(PointerEventRecord::Kind kind, glm::vec2 position);
    void ApplyTouch(const Queued& q);
    void ApplyKey(Key key, bool down);

    std::vector<Queued> queue;
    glm::vec2 queuedPosition{0.0f};  // pointer position after everything queued so far
    int64_t latchedFrame = -1;

    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    bool pointerPressed = false;  // state carried between frames
    glm::vec2 pointerPosition{0.0f};
    glm::vec2 pressPosition{0.0f};
    std::vector<PointerEventRecord> pointerEvents;

    std::vector<Touch> touches;
    std::optional<int> primaryFinger;
    bool pinching = false;
    float pinchDistance = 0.0f;
    float pinchDelta = 0.0f;
    float wheelDelta = 0.0f;

    std::array<bool, kKeyCount> keyDown{};
    std::array<bool, kKeyCount> keyHeld{};
    std::array<bool, kKeyCount> keyUp{};
    std::array<bool, kKeyCount> keyPressed{};  // state carried between frames
    std::string typedText;
};

}  // namespace engine
