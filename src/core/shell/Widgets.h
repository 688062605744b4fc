// Small builders for the UI of the splash and the title: a canvas, plain panels, labels and buttons.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Image;
class Text;
class Button;
}  // namespace engine

namespace shellui {

// A screen canvas of the game's reference resolution (1600 x 720).
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder);
// A plain panel stretched over its parent with insets (left, bottom, right, top).
engine::Image* StretchPanel(engine::GameObject* parent, const std::string& name, engine::Color color,
                            glm::vec4 insets = glm::vec4(0.0f));
// A panel of fixed size anchored at `anchor` of its parent.
engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Color color, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
// A centred label added to an existing object.
engine::Text* AddLabel(engine::GameObject* object, const std::string& text, float fontSize, engine::Color color);
// A label of fixed size, centred.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                    engine::Color color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
// A button with a caption; `onClick` runs on each tap.
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Color color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position,
                           std::function<void()> onClick);

}  // namespace shellui
