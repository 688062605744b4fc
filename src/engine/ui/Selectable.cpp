// Controls the player presses: state tint and the button's click.
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Of(gameObject).interactable;
}

Color Selectable::TintFor(const Graphic* graphic) const {
    const Graphic* target = targetGraphic ? targetGraphic.Get() : gameObject->GetComponent<Graphic>();
    if (!graphic || graphic != target) return Colors::white;
    if (!IsInteractable()) return disabledColor;
    return pressed ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(PointerEventData& /*event*/) {
    if (IsInteractable()) pressed = true;
}

void Selectable::OnPointerUp(PointerEventData& /*event*/) { pressed = false; }

void Button::SetClickEvent(std::shared_ptr<ClickEvent> event) {
    click = event ? std::move(event) : std::make_shared<ClickEvent>();
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // Hold the event: a handler may hand this button another one, or destroy it.
    std::shared_ptr<ClickEvent> event = click;
    event->Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& /*event*/) { Click(); }

}  // namespace engine
