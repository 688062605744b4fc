// Controls the player presses: `Selectable` (interactable flag, colour tint by state) and
// `Button` (a click event of several handlers, which another button may share).
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Selectable : public Component, public PointerTarget {
public:
    bool interactable = true;
    Color normalColor = Colors::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic tinted by the state; the Graphic on the same object when not set.
    Ref<Graphic> targetGraphic;

    // Its own flag, its canvas groups, enabled and active.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    // The tint for `graphic` now (white for graphics this control does not tint).
    Color TintFor(const Graphic* graphic) const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDisable() override { pressed = false; }

private:
    bool pressed = false;
};

class Button : public Selectable {
public:
    using ClickEvent = UIEvent<>;

    Button() : click(std::make_shared<ClickEvent>()) {}

    // The click event: handlers run in order on each tap.
    ClickEvent& OnClick() { return *click; }
    std::shared_ptr<ClickEvent> SharedClickEvent() const { return click; }
    // Uses `event` as this button's click event (shared with whoever else holds it).
    void SetClickEvent(std::shared_ptr<ClickEvent> event);
    // Hands this button's click event to `other`: from now on a tap on either runs the same
    // handlers, including handlers added later to either.
    void ShareClickWith(Button& other) { other.SetClickEvent(click); }

    // Runs the click as a tap would: only when interactable. Returns whether it ran.
    bool Click();

    bool HandlesClick() const override { return true; }
    void OnPointerClick(PointerEventData& event) override;

private:
    std::shared_ptr<ClickEvent> click;
};

}  // namespace engine
