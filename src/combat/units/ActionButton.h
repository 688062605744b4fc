// An on-screen action button of the battle (attack, dash, skill, guard): a button that also tells
// when the finger goes down and comes up, so a held guard can be told from a tap. The battle HUD
// builds them as children 1 to 4 of "UICamera/UI/UICanvas/BattleUI/joystick"; the hero binds them.
#pragma once

#include <functional>

#include "engine/ui/Selectable.h"

class ActionButton : public engine::Button {
public:
    // The finger went down on the button while it was interactable.
    std::function<void()> onPointerDown;
    // The finger that went down on it came up (also when the button became non-interactable or was
    // hidden meanwhile, so a held guard always ends).
    std::function<void()> onPointerUp;

    void OnPointerDown(engine::PointerEventData& event) override {
        engine::Button::OnPointerDown(event);
        held = IsPressed();
        if (held && onPointerDown) onPointerDown();
    }
    void OnPointerUp(engine::PointerEventData& event) override {
        engine::Button::OnPointerUp(event);
        const bool wasHeld = held;
        held = false;
        if (wasHeld && onPointerUp) onPointerUp();
    }
    // A button hidden under a held finger lets go of it.
    void OnDisable() override {
        engine::Button::OnDisable();
        const bool wasHeld = held;
        held = false;
        if (wasHeld && onPointerUp) onPointerUp();
    }
    // A finger holds the button now.
    bool IsHeld() const { return held; }

private:
    bool held = false;
};
