// Small builders for UI tests: a world with a canvas, and controls placed in canvas units.
#pragma once

#include <string>

#include "engine/core/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"

namespace uitest {

// Sets the screen size for one test and puts it back afterwards.
struct ScreenSize {
    int oldWidth = engine::Screen::width, oldHeight = engine::Screen::height;
    ScreenSize(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
    ~ScreenSize() {
        engine::Screen::width = oldWidth;
        engine::Screen::height = oldHeight;
    }
};

inline engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::RectTransform::Of(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1600.0f, 720.0f};
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

// A UI object under `parent` with a fixed size, centred on `position` from the parent's centre.
inline engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                                    glm::vec2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetFixed({0.5f, 0.5f}, size, position);
    return object;
}

inline engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 position,
                                  glm::vec2 size = {200.0f, 80.0f}) {
    engine::GameObject* object = MakeRect(name, parent, position, size);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

// A full-screen image (a blocking layer or a backdrop).
inline engine::GameObject* MakeCover(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetStretch();
    object->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.5f};
    return object;
}

inline void Frame(engine::World& world) { world.Step(1.0f / 60.0f); }

}  // namespace uitest
