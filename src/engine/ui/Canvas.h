// Canvases (screen overlays scaled from a reference resolution, drawn by sorting order) and canvas
// groups (alpha, interactable and touch blocking for a whole subtree).
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class RenderMode { ScreenSpaceOverlay };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1600.0f, 720.0f};
    // 0 follows the screen width, 1 the height, between blends them (in log space).
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order draw over lower ones and get touches first.
    int sortingOrder = 0;

    // Pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas's size in its own units.
    glm::vec2 Size() const;
    // True when no canvas sits above this one (nested canvases only group their children).
    bool IsRootCanvas() const;
    // The frame covering the whole screen.
    UIFrame RootFrame() const;

    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // multiplies the alpha of everything below
    bool interactable = true;    // false: controls below do not react (they still take touches)
    bool blocksRaycasts = true;  // false: touches pass through everything below
    bool ignoreParentGroups = false;

    // The combined group state of an object and its parents.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Of(const GameObject* object);
};

}  // namespace engine
