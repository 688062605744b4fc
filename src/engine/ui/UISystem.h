// The UI service of the loop: turns the frame's pointer events into presses, drags and clicks on
// the topmost control, keeps the last tapped control and the focused input field, and draws every
// canvas after the 3D pass (with the screen-space blur veil when it is on).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class InputField;

// The control the player tapped last; name and sibling index stay readable after it is gone.
struct TappedControl {
    Ref<GameObject> object;
    std::string name;
    int siblingIndex = -1;
    bool IsSet() const { return siblingIndex >= 0; }
};

class UISystem : public Subsystem, public DrawContributor {
public:
    UISystem();
    ~UISystem() override;

    // The UI of the running world; added to it (after its Input) on first use.
    static UISystem& Get();

    void BeginFrame() override;
    void Draw(DrawList& list, int screenWidth, int screenHeight) override;
    int SortOrder() const override { return 100; }

    // Screen-space blur behind the pages: a translucent veil over the 3D pass, under the canvases.
    void SetBlur(bool on) { blur = on; }
    bool Blur() const { return blur; }
    Color blurColor{0.06f, 0.07f, 0.1f, 0.55f};

    // The object of the topmost graphic that takes touches at a screen point, or null.
    GameObject* Raycast(glm::vec2 screen) const;
    // The pointer is over some UI that takes touches (city touch handlers ignore such taps).
    bool IsPointerOverUI() const;

    const TappedControl& LastTapped() const { return lastTapped; }
    // The control that took the last press (null after a press on nothing selectable).
    GameObject* CurrentSelected() const { return selected.Get(); }
    void SetSelected(GameObject* object) { selected = object; }

    InputField* FocusedField() const;
    void SetFocusedField(InputField* field);

    // Pixels a press must move before it becomes a drag (and no longer a click).
    float dragThreshold = 10.0f;

    // Canvases register themselves while enabled.
    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Root canvases in drawing order: sorting order, then hierarchy order.
    std::vector<Canvas*> CanvasesInOrder() const;

    // One drawable element of the UI pass, in drawing order.
    struct Element {
        UIElement* element;
        Component* component;
        GameObject* object;
        UIFrame frame;
        Rect rect;
        std::optional<Rect> clip;
        float alpha;
        bool blocksRaycasts;
        Color tint;
    };
    // Every element now visible, in drawing order (bottom first).
    std::vector<Element> CollectElements() const;

private:
    struct Target {
        Ref<Component> owner;
        PointerTarget* handler = nullptr;
        PointerTarget* Get() const { return owner ? handler : nullptr; }
        bool operator==(const Target& other) const { return owner == other.owner && handler == other.handler; }
    };
    enum class Need { Press, Drag, Click };
    static Target FindTarget(GameObject* hit, Need need);
    void CollectTree(GameObject* object, const UIFrame& frame, std::optional<Rect> clip, float alpha, bool blocks,
                     std::vector<Element>& out) const;
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void FeedFocusedField();
    template <typename F>
    void Guarded(F&& call);

    std::vector<Ref<Canvas>> canvases;
    bool blur = false;
    TappedControl lastTapped;
    Ref<GameObject> selected;
    Ref<Component> focusedField;
    bool pressing = false;
    PointerEventData eventData;
    Target pressTarget, dragTarget, clickTarget;
};

// The UI's event state, reached from anywhere (the running world's UISystem).
class EventSystem {
public:
    static const TappedControl& LastTapped() { return UISystem::Get().LastTapped(); }
    static GameObject* CurrentSelected() { return UISystem::Get().CurrentSelected(); }
    static void SetSelected(GameObject* object) { UISystem::Get().SetSelected(object); }
    static bool IsPointerOverUI() { return UISystem::Get().IsPointerOverUI(); }
};

}  // namespace engine
