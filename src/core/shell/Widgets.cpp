// Small builders for the UI of the splash and the title.
#include "core/shell/Widgets.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace shellui {

// Creates UI objects from code, to be restyled or wired by the caller. MakeCanvas returns the root
// object that the others can be parented to. The panel and label builders place an object through
// its RectTransform, add the graphic and return that component, so the object is reached through
// its gameObject. MakeButton is assembled from Panel and Label, and Label hands its object to
// AddLabel, which keeps the text settings in one place.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1600.0f, 720.0f};
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = sortingOrder;
    engine::RectTransform::Of(root);
    return root;
}

engine::Image* StretchPanel(engine::GameObject* parent, const std::string& name, engine::Color color,
                            glm::vec4 insets) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // The vector is unpacked in the order left, bottom, right, top, so x and z are the horizontal
    // insets. The default of zero covers the whole parent.
    engine::RectTransform::Of(object)->SetStretch(insets.x, insets.y, insets.z, insets.w);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Color color, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetFixed(anchor, size, position);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                    engine::Color color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetFixed(anchor, size, position);
    return AddLabel(object, text, fontSize, color);
}

engine::Text* AddLabel(engine::GameObject* object, const std::string& text, float fontSize, engine::Color color) {
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::Text::Anchor::MiddleCenter;
    return label;
}

engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Color color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                           std::function<void()> onClick) {
    engine::Image* face = Panel(parent, name, color, anchor, size, position);
    auto* button = face->gameObject->AddComponent<engine::Button>();
    // An empty function is not registered, so a button can be made without an action and given its
    // listener later through the returned pointer.
    if (onClick) button->OnClick().AddListener(std::move(onClick));
    // The caption is a child of the face with the same size and a centred anchor, so it covers the
    // face and moves with it.
    engine::Text* text = Label(face->gameObject, "Text", caption, 28.0f, engine::Colors::white, {0.5f, 0.5f}, size);
    text->bold = true;
    return button;
}

}  // namespace shellui
