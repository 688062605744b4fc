// Toggles, sliders and input fields.
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/ui/UISystem.h"

namespace engine {

// --- Toggle ---

void Toggle::SetIsOn(bool on) {
    if (isOn == on) return;
    // The new state is stored before the event runs, so a listener reads the new value, and
    // setting that same value again returns early instead of looping.
    isOn = on;
    ShowCheckmark();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = checkmark.Get()) mark->SetActive(isOn);
}

void Toggle::OnPointerClick(PointerEventData& /*event*/) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::DrawUI(const UIDrawContext& context) {
    // An assigned check mark object replaces the built-in box entirely.
    if (!drawDefaultLook || checkmark) return;
    const Rect& r = context.rect;
    float side = std::min(r.width, r.height);
    // The box is a square at the left edge, centred vertically: a 100x40 rect gives a 40x40 box.
    Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
    Color tint = context.tint;
    tint.a *= context.alpha;
    context.list.AddRectFilled(box, Color(0.95f, 0.95f, 0.95f, 1.0f) * tint);
    context.list.AddRect(box, Color(0.2f, 0.2f, 0.2f, 1.0f) * tint, std::max(1.0f, side * 0.06f));
    if (isOn) {
        // An inset of 0.22 on both sides leaves 0.56 of the box for the mark, which keeps it
        // centred.
        Rect mark{box.x + side * 0.22f, box.y + side * 0.22f, side * 0.56f, side * 0.56f};
        context.list.AddRectFilled(mark, Color(0.15f, 0.55f, 0.25f, 1.0f) * tint);
    }
}

// --- Slider ---

float Slider::Clamp(float v) const {
    // The limits may be given in reverse; std::clamp needs the lower one first, so they are sorted
    // here.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and since NaN never equals itself, SetValue would then see
    // a change on every call.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float clamped = Clamp(v);
    // Comparing after the clamp means a drag that goes on past the end of the track raises no
    // further events.
    if (clamped == value) return;
    value = clamped;
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamp(v); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // Reversed limits work too, as both signs cancel: from 10 to 0, a value of 2.5 gives -7.5 /
    // -10 = 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(glm::vec2 screen) {
    if (!IsInteractable()) return;
    Rect r = RectTransform::FrameOf(gameObject).ScreenRect();
    if (r.width <= 0.0f) return;
    // For a rect at x 100 and 200 wide, a pointer at 150 gives 0.25; on a range of 0 to 10 that is
    // 2.5, which whole numbers round to 3.
    float t = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& event) {
    // The base class handles the press first; then the value jumps to the pointer without waiting
    // for a drag.
    Selectable::OnPointerDown(event);
    SetFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) { SetFromPointer(event.position); }

void Slider::DrawUI(const UIDrawContext& context) {
    if (!drawDefaultLook) return;
    const Rect& r = context.rect;
    Color tint = context.tint;
    tint.a *= context.alpha;
    float trackHeight = std::max(2.0f, r.height * 0.3f);
    Rect track{r.x, r.y + (r.height - trackHeight) * 0.5f, r.width, trackHeight};
    context.list.AddRoundedRectFilled(track, trackHeight * 0.5f, Color(0.3f, 0.3f, 0.32f, 1.0f) * tint);
    Rect fill = track;
    fill.width = track.width * NormalizedValue();
    if (fill.width > 0.0f) context.list.AddRoundedRectFilled(fill, trackHeight * 0.5f, fillColor * tint);
    // The knob sits at the end of the fill, so at the minimum it is still drawn, at the left end
    // of the track.
    glm::vec2 knob{track.x + fill.width, track.y + trackHeight * 0.5f};
    context.list.AddCircleFilled(knob, r.height * 0.45f, Color(0.95f, 0.95f, 0.95f, 1.0f) * tint);
}

// --- InputField ---

std::string InputField::Filter(std::string_view value) const {
    std::string out;
    size_t count = 0;
    size_t at = 0;
    while (at < value.size()) {
        // The start of each code point is kept so that its original bytes can be copied whole once
        // it passes the checks.
        size_t start = at;
        char32_t cp = NextCodePoint(value, at);
        if (cp == U'\n' || cp == U'\r') continue;
        if (contentType == ContentType::IntegerNumber) {
            bool digit = cp >= U'0' && cp <= U'9';
            // A minus is accepted only as the first kept character: "--5" becomes "-5" and "5-3"
            // becomes "53".
            bool sign = cp == U'-' && out.empty();
            if (!digit && !sign) continue;
        }
        // The limit comes after the filters, so dropped characters use up none of it: with a limit
        // of 3, integer input "1a234" gives "123".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        out.append(value.substr(start, at - start));
        ++count;
    }
    return out;
}

void InputField::SetText(std::string_view value) {
    std::string filtered = Filter(value);
    // The filtered text is compared, so typing only rejected characters raises no event.
    if (filtered == text) return;
    text = std::move(filtered);
    onValueChanged.Invoke(text);
}

bool InputField::IsFocused() const {
    World* world = World::Current();
    UISystem* ui = world ? world->GetSubsystem<UISystem>() : nullptr;
    return ui && ui->FocusedField() == this;
}

void InputField::Focus() {
    if (IsInteractable()) UISystem::Get().SetFocusedField(this);
}

void InputField::EndEdit() {
    if (!IsFocused()) return;
    // Focus is cleared before the event, so a listener that calls EndEdit again returns at the
    // check above instead of recursing.
    UISystem::Get().SetFocusedField(nullptr);
    onEndEdit.Invoke(text);
}

// The joined text is filtered as a whole, so the character limit and the leading minus rule apply
// to the full text and not just the new part.
void InputField::Type(std::string_view utf8) { SetText(text + std::string(utf8)); }

void InputField::Backspace() {
    if (text.empty()) return;
    size_t at = 0, last = 0;
    // Code points differ in byte length, so the walk runs from the front until `last` holds the
    // start of the final one: for "aé", 3 bytes in UTF-8, it ends at 1.
    while (at < text.size()) {
        last = at;
        NextCodePoint(text, at);
    }
    SetText(text.substr(0, last));
}

void InputField::OnPointerClick(PointerEventData& /*event*/) { Focus(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends the edit as usual, so onEndEdit still runs with the current
    // text.
    if (IsFocused()) EndEdit();
}

void InputField::DrawUI(const UIDrawContext& context) {
    const Rect& r = context.rect;
    Color tint = context.tint;
    tint.a *= context.alpha;
    context.list.AddRectFilled(r, backgroundColor * tint);
    if (IsFocused()) context.list.AddRect(r, Color(0.2f, 0.5f, 1.0f, 1.0f) * tint, 2.0f);
    TextItem item;
    bool showPlaceholder = text.empty();
    item.text = showPlaceholder ? placeholder : text;
    // The cursor follows the placeholder as well, so a focused field with no text and no
    // placeholder still draws something.
    if (IsFocused()) item.text += "|";
    if (item.text.empty()) return;
    // Canvas units become pixels here: size 28 at 1.5 pixels per unit and scale 1 gives 42. The
    // absolute value keeps the size positive under a flipped scale.
    item.fontSize = fontSize * context.frame.pixelsPerUnit * std::abs(context.frame.scale.y);
    item.color = (showPlaceholder ? Color(0.5f, 0.5f, 0.5f, 1.0f) : textColor) * tint;
    float pad = item.fontSize * 0.3f;
    item.rect = {r.x + pad, r.y, std::max(0.0f, r.width - 2 * pad), r.height};
    item.valign = VAlign::Middle;
    context.list.AddText(std::move(item));
}

}  // namespace engine
