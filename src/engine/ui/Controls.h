// The other controls: `Toggle` (on or off), `Slider` (a value dragged along a track) and
// `InputField` (a line of typed text).
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public UIElement {
public:
    UIEvent<bool> onValueChanged;
    // Shown while on, hidden while off (the check mark); when unset the toggle draws its own box.
    Ref<GameObject> checkmark;
    bool drawDefaultLook = true;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);  // runs onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);

    bool HandlesClick() const override { return true; }
    void OnPointerClick(PointerEventData& event) override;
    void DrawUI(const UIDrawContext& context) override;
    bool IsRaycastTarget() const override { return drawDefaultLook; }
    void Start() override { ShowCheckmark(); }

private:
    void ShowCheckmark();
    bool isOn = false;
};

class Slider : public Selectable, public UIElement {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;
    bool drawDefaultLook = true;
    Color fillColor{0.3f, 0.7f, 1.0f, 1.0f};

    float Value() const { return value; }
    // Clamped (and rounded when whole numbers); runs onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;

    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void DrawUI(const UIDrawContext& context) override;
    bool IsRaycastTarget() const override { return drawDefaultLook; }

private:
    void SetFromPointer(glm::vec2 screen);
    float Clamp(float v) const;
    float value = 0.0f;
};

class InputField : public Selectable, public UIElement {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points; 0 is no limit
    std::string placeholder;
    float fontSize = 28.0f;  // canvas units
    Color textColor = Colors::black;
    Color backgroundColor = Colors::white;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    // Sets the text (filtered and cut as typing would be); runs onValueChanged when it changes.
    void SetText(std::string_view value);
    bool IsFocused() const;
    // Starts or ends typing into this field.
    void Focus();
    void EndEdit();
    // Typed text and editing keys, as the UI hands them to the focused field.
    void Type(std::string_view utf8);
    void Backspace();

    bool HandlesClick() const override { return true; }
    void OnPointerClick(PointerEventData& event) override;
    void DrawUI(const UIDrawContext& context) override;
    bool IsRaycastTarget() const override { return true; }
    void OnDisable() override;

private:
    std::string Filter(std::string_view value) const;
    std::string text;
};

}  // namespace engine
