// Player input of one frame: applies the queued events at the start of each frame.
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/time/Time.h"

namespace engine {
namespace {

// Turns injected pointer, touch, wheel, key and text events into the input state that one frame
// reads. The Inject methods only append to a queue; LatchFrame clears the previous frame's
// one-frame values, replays the queue in order through ApplyPointer, ApplyTouch and ApplyKey, then
// derives the held flags and the pinch. Pressed flags carry over between frames, while down and up
// flags last a single frame. The primary finger is forwarded to ApplyPointer, so mouse and touch
// share one pointer path.
struct KeyNameEntry {
    Key key;
    std::string_view name;
};

// Names must be lower case, because KeyFromName lowers its input before comparing. KeyName reads
// this table alone, so the spelling here is the one it reports.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "a"},
    {Key::B, "b"},
    {Key::C, "c"},
    {Key::D, "d"},
    {Key::E, "e"},
    {Key::F, "f"},
    {Key::G, "g"},
    {Key::H, "h"},
    {Key::I, "i"},
    {Key::J, "j"},
    {Key::K, "k"},
    {Key::L, "l"},
    {Key::M, "m"},
    {Key::N, "n"},
    {Key::O, "o"},
    {Key::P, "p"},
    {Key::Q, "q"},
    {Key::R, "r"},
    {Key::S, "s"},
    {Key::T, "t"},
    {Key::U, "u"},
    {Key::V, "v"},
    {Key::W, "w"},
    {Key::X, "x"},
    {Key::Y, "y"},
    {Key::Z, "z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Escape, "escape"},
    {Key::Space, "space"},
    {Key::Enter, "enter"},
    {Key::Backspace, "backspace"},
    {Key::Tab, "tab"},
    {Key::Delete, "delete"},
    {Key::LeftShift, "leftshift"},
    {Key::RightShift, "rightshift"},
    {Key::LeftControl, "leftcontrol"},
    {Key::RightControl, "rightcontrol"},
    {Key::F1, "f1"},
    {Key::F2, "f2"},
    {Key::F3, "f3"},
    {Key::F4, "f4"},
    {Key::F5, "f5"},
    {Key::F6, "f6"},
    {Key::F7, "f7"},
    {Key::F8, "f8"},
    {Key::F9, "f9"},
    {Key::F10, "f10"},
    {Key::F11, "f11"},
    {Key::F12, "f12"},
};

// Other spellings scripts may use.
constexpr KeyNameEntry kKeyAliases[] = {
    {Key::Escape, "back"},      {Key::Escape, "esc"}, {Key::Enter, "return"},   {Key::Left, "leftarrow"},
    {Key::Right, "rightarrow"}, {Key::Up, "uparrow"}, {Key::Down, "downarrow"},
};

// GetTouch returns this by reference for a bad index, so it has to outlive the call. Its phase is
// the default Began; check TouchCount to tell whether a finger exists.
const Touch kNoTouch{};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    // The cast matters: tolower is undefined for negative values, which bytes of non-ASCII text
    // can be when char is signed.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& entry : kKeyNames)
        if (entry.name == lower) return entry.key;
    for (const auto& entry : kKeyAliases)
        if (entry.name == lower) return entry.key;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const auto& entry : kKeyNames)
        if (entry.key == key) return entry.name;
    return "none";
}

Input& Input::Get() {
    World& world = World::Get();
    if (Input* input = world.GetSubsystem<Input>()) return *input;
    return *world.AddSubsystem<Input>();
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return kNoTouch;
    return touches[static_cast<size_t>(index)];
}

bool Input::AnyKeyHeld() const {
    // Skips slot 0, Key::None, where Index also sends out-of-range keys.
    return std::any_of(keyHeld.begin() + 1, keyHeld.end(), [](bool held) { return held; });
}

// --- Injection ---

void Input::InjectPointerDown(float x, float y) {
    queue.push_back(Make(Queued::Kind::PointerDown, {x, y}));
    // Kept at queueing time, so that InjectPointerUp without arguments releases at the last queued
    // point even before a frame has applied it.
    queuedPosition = {x, y};
}

void Input::InjectPointerMove(float x, float y) {
    queue.push_back(Make(Queued::Kind::PointerMove, {x, y}));
    queuedPosition = {x, y};
}

void Input::InjectPointerUp(float x, float y) {
    queue.push_back(Make(Queued::Kind::PointerUp, {x, y}));
    queuedPosition = {x, y};
}

void Input::InjectTouch(int fingerId, TouchPhase phase, float x, float y) {
    Queued q = Make(Queued::Kind::Touch, {x, y});
    q.fingerId = fingerId;
    q.phase = phase;
    queue.push_back(q);
}

void Input::InjectWheel(float notches) {
    // A NaN or infinity would spoil the whole frame's wheel sum.
    if (!std::isfinite(notches) || notches == 0.0f) return;
    Queued q = Make(Queued::Kind::Wheel);
    q.notches = notches;
    queue.push_back(q);
}

void Input::InjectKey(Key key, bool down) {
    if (key == Key::None || key == Key::Count) return;
    Queued q = Make(Queued::Kind::Key);
    q.key = key;
    q.down = down;
    queue.push_back(q);
}

void Input::InjectText(std::string_view utf8) {
    Queued q = Make(Queued::Kind::Text);
    q.text = std::string(utf8);
    queue.push_back(std::move(q));
}

void Input::InjectReleaseAll() { queue.push_back(Make(Queued::Kind::ReleaseAll)); }

// --- The frame ---

void Input::BeginFrame() { LatchFrame(); }

void Input::LatchFrame() {
    // A second pass in the same frame would wipe the down and up flags just set, so the frame
    // count has to advance between frames. The initial -1 lets frame 0 through.
    if (latchedFrame == Time::frameCount) return;
    latchedFrame = Time::frameCount;

    pointerDown = pointerUp = false;
    pointerEvents.clear();
    keyDown.fill(false);
    keyUp.fill(false);
    typedText.clear();
    wheelDelta = 0.0f;

    // Fingers that lifted last frame are gone; the others are still until they move.
    touches.erase(
        std::remove_if(touches.begin(), touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Saved before the events run, since both fields are overwritten below and the delta needs the
    // old values.
    bool wasPinching = pinching;
    float lastDistance = pinchDistance;

    // The queue is taken whole; clear() then guarantees it is empty, which a moved-from vector
    // does not promise.
    std::vector<Queued> events = std::move(queue);
    queue.clear();
    for (const Queued& q : events) {
        switch (q.kind) {
            case Queued::Kind::PointerDown: ApplyPointer(PointerEventRecord::Kind::Down, q.position); break;
            case Queued::Kind::PointerMove: ApplyPointer(PointerEventRecord::Kind::Move, q.position); break;
            case Queued::Kind::PointerUp: ApplyPointer(PointerEventRecord::Kind::Up, q.position); break;
            case Queued::Kind::Touch: ApplyTouch(q); break;
            case Queued::Kind::Wheel: wheelDelta += q.notches; break;
            case Queued::Kind::Key: ApplyKey(q.key, q.down); break;
            case Queued::Kind::Text: typedText += q.text; break;
            case Queued::Kind::ReleaseAll:
                if (pointerPressed) ApplyPointer(PointerEventRecord::Kind::Up, pointerPosition);
                // Cancelled fingers stay listed for this frame and are erased at the start of the
                // next.
                for (Touch& t : touches) t.phase = TouchPhase::Canceled;
                primaryFinger.reset();
                // Goes through ApplyKey so that each held key also reports keyUp this frame.
                for (size_t k = 1; k < kKeyCount; ++k)
                    if (keyPressed[k]) ApplyKey(static_cast<Key>(k), false);
                break;
        }
    }

    // Taken after all events: a press and release within one frame gives down and up both true but
    // held false.
    pointerHeld = pointerPressed;
    for (size_t k = 0; k < kKeyCount; ++k) keyHeld[k] = keyPressed[k];

    // Pinch: the first two fingers still on the screen.
    std::vector<const Touch*> onScreen;
    for (const Touch& t : touches)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) onScreen.push_back(&t);
    pinching = onScreen.size() >= 2;
    if (pinching) {
        pinchDistance = glm::length(onScreen[0]->position - onScreen[1]->position);
        // Fingers 100 pixels apart last frame and 130 now give 30; the first pinching frame gives
        // 0, having no earlier distance to compare.
        pinchDelta = wasPinching ? pinchDistance - lastDistance : 0.0f;
    } else {
        pinchDistance = 0.0f;
        pinchDelta = 0.0f;
    }
}

void Input::ApplyPointer(PointerEventRecord::Kind kind, glm::vec2 position) {
    using K = PointerEventRecord::Kind;
    // Closes the old press where the pointer last was, then carries on with the new one, so every
    // Down in the event list follows a finished press.
    if (kind == K::Down && pointerPressed) {
        // A second press without a release: the first one ends here.
        pointerEvents.push_back({K::Up, pointerPosition});
        pointerUp = true;
    }
    // Returns before recording anything, so listeners get no Up without a Down.
    if (kind == K::Up && !pointerPressed) {
        pointerPosition = position;  // a release without a press only moves the pointer
        return;
    }
    pointerPosition = position;
    pointerEvents.push_back({kind, position});
    if (kind == K::Down) {
        pointerPressed = true;
        pointerDown = true;
        pressPosition = position;
    } else if (kind == K::Up) {
        pointerPressed = false;
        pointerUp = true;
    }
}

void Input::ApplyTouch(const Queued& q) {
    // Lifted fingers are skipped, so an id that lifts and lands again within one frame gets a new
    // entry.
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) {
        return t.fingerId == q.fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
    bool lifting = q.phase == TouchPhase::Ended || q.phase == TouchPhase::Canceled;
    if (it == touches.end()) {
        if (lifting) return;  // a finger we never saw land
        touches.push_back({q.fingerId, q.position, glm::vec2(0.0f), TouchPhase::Began});
        // Only a landing finger can become primary. When the primary one lifts, fingers already
        // down do not take over the pointer.
        if (!primaryFinger) {
            primaryFinger = q.fingerId;
            ApplyPointer(PointerEventRecord::Kind::Down, q.position);
        }
        return;
    }
    Touch& t = *it;
    // Adds up over the frame and must run before position changes: x going from 10 to 14 to 20
    // gives 4 + 6 = 10.
    t.deltaPosition += q.position - t.position;
    t.position = q.position;
    // A finger that lands and moves in one frame still reads Began, so the landing is not lost;
    // lifting overrides any phase.
    if (lifting) t.phase = q.phase;
    else if (t.phase != TouchPhase::Began && t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
    if (primaryFinger && *primaryFinger == q.fingerId) {
        if (lifting) {
            primaryFinger.reset();
            ApplyPointer(PointerEventRecord::Kind::Up, q.position);
        } else {
            ApplyPointer(PointerEventRecord::Kind::Move, q.position);
        }
    }
}

void Input::ApplyKey(Key key, bool down) {
    size_t k = Index(key);
    if (k == 0) return;
    // Only changes count, so repeated downs of a held key do not set keyDown again.
    if (down && !keyPressed[k]) {
        keyPressed[k] = true;
        keyDown[k] = true;
    } else if (!down && keyPressed[k]) {
        keyPressed[k] = false;
        keyUp[k] = true;
    }
}

}  // namespace engine
