// The UI service of the loop: pointer events to controls, and drawing of the canvases.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Position of an object in the hierarchy, for ordering canvases that share a sorting order.
std::vector<int> HierarchyKey(const GameObject* object) {
    // The walk up collects sibling indices from the object to its root and the reversal puts the
    // root first, so comparing two keys entry by entry gives hierarchy order. Child 2 of root 5
    // gets {0, 5, 2}; its own first child gets {0, 5, 2, 0} and sorts after it. The leading 1 of
    // the persistent scene puts its canvases behind those of other scenes.
    std::vector<int> key;
    for (const GameObject* o = object; o; o = o->Parent()) key.push_back(o->SiblingIndex());
    const World* world = World::Current();
    bool persistent = world && object && object->OwnerScene() == &const_cast<World*>(world)->PersistentScene();
    key.push_back(persistent ? 1 : 0);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

UISystem::UISystem() { Render::AddContributor(this); }
UISystem::~UISystem() = default;  // the contributor base unregisters

UISystem& UISystem::Get() {
    World& world = World::Get();
    if (UISystem* ui = world.GetSubsystem<UISystem>()) return *ui;
    Input::Get();  // input first, so it latches before the UI reads it
    return *world.AddSubsystem<UISystem>();
}

// --- Canvases ---

void UISystem::RegisterCanvas(Canvas* canvas) {
    // A second registration is ignored; two entries would make CanvasesInOrder list the canvas
    // twice and draw it twice.
    for (const auto& c : canvases)
        if (c.Get() == canvas) return;
    canvases.emplace_back(canvas);
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    // Entries whose canvas is already gone are dropped on the same pass.
    std::erase_if(canvases, [canvas](const Ref<Canvas>& c) { return !c || c.Get() == canvas; });
}

std::vector<Canvas*> UISystem::CanvasesInOrder() const {
    // The keys are built once before sorting, so the comparison does not walk the hierarchy again.
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (const auto& ref : canvases) {
        Canvas* c = ref.Get();
        // Nested canvases are left out because CollectTree reaches them through their root canvas;
        // listing them here too would draw them twice.
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        entries.push_back({c, HierarchyKey(c->gameObject)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

// --- The elements of the UI pass ---

std::vector<UISystem::Element> UISystem::CollectElements() const {
    std::vector<Element> out;
    for (Canvas* canvas : CanvasesInOrder()) {
        // The state of the canvas object's groups is taken here as the starting alpha and
        // blocking, which is why CollectTree skips the groups on a root canvas.
        CanvasGroup::State group = CanvasGroup::Of(canvas->gameObject);
        CollectTree(canvas->gameObject, canvas->RootFrame(), std::nullopt, group.alpha, group.blocksRaycasts, out);
    }
    return out;
}

void UISystem::CollectTree(GameObject* object, const UIFrame& frame, std::optional<Rect> clip, float alpha, bool blocks,
                           std::vector<Element>& out) const {
    // Elements go out parent first, then the children in sibling order, so later entries lie on
    // top. Draw reads the list forwards and Raycast backwards, and both depend on this order. The
    // clip, alpha and blocking are passed by value: a change here reaches the subtree but not the
    // siblings.
    if (object->IsDestroying()) return;
    // Groups on this object (the canvas's own were counted by the caller).
    if (!object->GetComponent<Canvas>() || !object->GetComponent<Canvas>()->IsRootCanvas())
        for (CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // Such a group replaces everything gathered so far, including earlier groups on the
            // same object. Under an alpha of 0.5, a group of 0.4 gives 0.2 normally and 0.4 when
            // it ignores its parents.
            if (group->ignoreParentGroups) {
                alpha = group->alpha;
                blocks = group->blocksRaycasts;
            } else {
                alpha *= group->alpha;
                blocks = blocks && group->blocksRaycasts;
            }
        }
    Rect rect = frame.ScreenRect();
    const Selectable* control = object->GetComponent<Selectable>();
    for (const auto& c : object->Components()) {
        auto* element = dynamic_cast<UIElement*>(c.get());
        // Enabled is enough here, as the walk enters active objects only.
        if (!element || c->IsDestroying() || !c->Enabled()) continue;
        Color tint = Colors::white;
        // A graphic is tinted by the control on its own object. A control that draws itself uses
        // its own state, with disabled tested before pressed; anything else stays white.
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && control) tint = control->TintFor(graphic);
        else if (auto* own = dynamic_cast<Selectable*>(c.get()))
            tint = !own->IsInteractable() ? own->disabledColor
                   : own->IsPressed()     ? own->pressedColor
                                          : own->normalColor;
        out.push_back({element, c.get(), object, frame, rect, clip, alpha, blocks, tint});
    }
    // The clip changes after this object's own elements were added, so the viewport cuts the
    // children but not the scroll view itself. Nested scroll views narrow the clip further.
    if (const ScrollView* scroll = object->GetComponent<ScrollView>(); scroll && scroll->clipContent) {
        Rect view = scroll->ViewportFrame().ScreenRect();
        clip = clip ? clip->Intersect(view) : view;
    }
    for (size_t i = 0; i < object->ChildCount(); ++i) {
        GameObject* child = object->Child(i);
        // An inactive child takes its whole subtree out of drawing and hit testing.
        if (!child || !child->ActiveSelf()) continue;
        CollectTree(child, frame.Child(*child, child->GetComponent<RectTransform>()), clip, alpha, blocks, out);
    }
}

GameObject* UISystem::Raycast(glm::vec2 screen) const {
    std::vector<Element> elements = CollectElements();
    // The last element drawn is the topmost, so the first match from the back wins. Elements that
    // take no touches let the point through to what lies below. Alpha is not tested: an invisible
    // element can still be hit while its group blocks.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->blocksRaycasts || !it->element->IsRaycastTarget()) continue;
        if (!it->rect.Contains(screen)) continue;
        // Content scrolled out of its viewport cannot be hit, even where its rect still covers the
        // point.
        if (it->clip && !it->clip->Contains(screen)) continue;
        return it->object;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI() const {
    // The input is looked up without being added; with no world or no input the answer is false.
    World* world = World::Current();
    Input* input = world ? world->GetSubsystem<Input>() : nullptr;
    return input && Raycast(input->PointerPosition()) != nullptr;
}

// --- Pointer events ---

UISystem::Target UISystem::FindTarget(GameObject* hit, Need need) {
    // The nearest object up the parents with a fitting component wins, so a press on a child can
    // be handled by its parent. Each need is searched on its own: the press may go to one object
    // and the drag to another further up.
    for (GameObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components()) {
            if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
            auto* t = dynamic_cast<PointerTarget*>(c.get());
            if (!t) continue;
            bool handles = need == Need::Press  ? t->HandlesPress()
                           : need == Need::Drag ? t->HandlesDrag()
                                                : t->HandlesClick();
            if (handles) return {Ref<Component>(c.get()), t};
        }
    return {};
}

template <typename F>
void UISystem::Guarded(F&& call) {
    // An exception ends this one handler call and is logged; the remaining events of the frame
    // still run.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Errorf("UI 이벤트 처리 중 오류가 났습니다: {}", e.what());
    } catch (...) {
        Log::Error("UI 이벤트 처리 중 알 수 없는 오류가 났습니다");
    }
}

void UISystem::BeginFrame() {
    Input& input = Input::Get();
    // The input is latched before its events are read. They are replayed in order, so a press and
    // release within one frame still make a click, and typing comes last, reaching the field that
    // has the focus after those events.
    input.LatchFrame();
    for (const PointerEventRecord& e : input.PointerEvents()) {
        switch (e.kind) {
            case PointerEventRecord::Kind::Down: PointerDown(e.position); break;
            case PointerEventRecord::Kind::Move: PointerMove(e.position); break;
            case PointerEventRecord::Kind::Up: PointerUp(e.position); break;
        }
    }
    FeedFocusedField();
}

void UISystem::PointerDown(glm::vec2 position) {
    // A second press without a release first ends the old one at its last position, so its targets
    // get their release and drag end.
    if (pressing) PointerUp(eventData.position);
    GameObject* hit = Raycast(position);
    // Starting from fresh data matters: no line here sets eligibleForClick back to true, so a new
    // press relies on the defaults.
    eventData = PointerEventData{};
    eventData.position = eventData.pressPosition = position;
    eventData.pointerPress = hit;
    eventData.pointerCurrent = hit;
    pressing = true;
    // The three targets are fixed for the whole press; a drag stays with its target after the
    // pointer has left it.
    pressTarget = FindTarget(hit, Need::Press);
    dragTarget = FindTarget(hit, Need::Drag);
    clickTarget = FindTarget(hit, Need::Click);

    // The selected control: the first interactable one from the hit up.
    GameObject* newSelected = nullptr;
    for (GameObject* o = hit; o && !newSelected; o = o->Parent())
        if (auto* s = o->GetComponent<Selectable>(); s && s->IsInteractable()) newSelected = o;
    // Stored before the handlers run, so one that reads CurrentSelected sees the new selection.
    selected = newSelected;

    // A press outside the focused field ends its editing before the new target hears of the press.
    if (InputField* field = FocusedField(); field && field->gameObject != newSelected)
        Guarded([&] { field->EndEdit(); });

    if (PointerTarget* t = pressTarget.Get()) Guarded([&] { t->OnPointerDown(eventData); });
    // Targets without a threshold start dragging at once but can still be clicked until the
    // pointer moves. The target is read again because OnPointerDown may have destroyed it.
    if (PointerTarget* t = dragTarget.Get(); t && !t->UsesDragThreshold()) {
        eventData.dragging = true;
        Guarded([&] { t->OnBeginDrag(eventData); });
    }
}

void UISystem::PointerMove(glm::vec2 position) {
    // The position is kept up to date without a press too, so the delta is the step since the last
    // event.
    eventData.delta = position - eventData.position;
    eventData.position = position;
    if (!pressing || eventData.delta == glm::vec2(0.0f)) return;
    eventData.pointerCurrent = Raycast(position);
    PointerTarget* drag = dragTarget.Get();
    // With no drag target the press stays eligible for a click however far it moves; PointerUp
    // then judges by where it ends.
    if (!drag) return;
    // The straight distance from the press point counts, not the path. At the default of 10, a
    // press at (100, 100) becomes a drag at (106, 108) but not at (105, 105).
    if (!eventData.dragging && glm::length(position - eventData.pressPosition) >= dragThreshold) {
        eventData.dragging = true;
        eventData.eligibleForClick = false;
        Guarded([&] { drag->OnBeginDrag(eventData); });
    }
    if (eventData.dragging) {
        eventData.eligibleForClick = false;
        // Read again, since OnBeginDrag may have destroyed the target. The move that starts a drag
        // also delivers its first OnDrag.
        if ((drag = dragTarget.Get())) Guarded([&] { drag->OnDrag(eventData); });
    }
}

void UISystem::PointerUp(glm::vec2 position) {
    if (!pressing) return;
    // A release at a new point counts as a move first, so the drag gets its last step and may
    // still cancel the click.
    if (position != eventData.position) PointerMove(position);
    pressing = false;
    eventData.delta = glm::vec2(0.0f);
    GameObject* over = Raycast(position);
    eventData.pointerCurrent = over;
    if (PointerTarget* t = pressTarget.Get()) Guarded([&] { t->OnPointerUp(eventData); });

    // A click needs a press that did not become a drag and a release that resolves to the same
    // target. Sliding off a button cancels it; moving between two children of one button does not.
    if (eventData.eligibleForClick && clickTarget.Get() && FindTarget(over, Need::Click) == clickTarget) {
        Component* owner = clickTarget.owner.Get();
        auto* control = dynamic_cast<Selectable*>(owner);
        // The tap is recorded before the click handler, which may destroy the object. Disabled
        // controls are not recorded; click targets that are no Selectable are.
        if (!control || control->IsInteractable()) {
            lastTapped.object = owner->gameObject;
            lastTapped.name = owner->gameObject->name;
            lastTapped.siblingIndex = owner->gameObject->SiblingIndex();
        }
        if (PointerTarget* t = clickTarget.Get()) Guarded([&] { t->OnPointerClick(eventData); });
    }
    // The drag end comes after the release and the click, and dragging is still true while it
    // runs.
    if (eventData.dragging)
        if (PointerTarget* t = dragTarget.Get()) Guarded([&] { t->OnEndDrag(eventData); });
    eventData.dragging = false;
    pressTarget = dragTarget = clickTarget = Target{};
}

// --- Typing ---

InputField* UISystem::FocusedField() const { return dynamic_cast<InputField*>(focusedField.Get()); }

// This only moves the focus; EndEdit is not called on the field that had it.
void UISystem::SetFocusedField(InputField* field) { focusedField = field; }

void UISystem::FeedFocusedField() {
    InputField* field = FocusedField();
    if (!field) return;
    // A field that is going away or was disabled loses the focus without EndEdit.
    if (field->IsDestroying() || !field->IsInteractable()) {
        focusedField.Reset();
        return;
    }
    Input& input = Input::Get();
    Guarded([&] {
        // Enter comes last so that text typed in the same frame is in the field before editing
        // ends.
        if (input.KeyDown(Key::Backspace)) field->Backspace();
        if (!input.TypedText().empty()) field->Type(input.TypedText());
        if (input.KeyDown(Key::Enter)) field->EndEdit();
    });
}

// --- Drawing ---

void UISystem::Draw(DrawList& list, int screenWidth, int screenHeight) {
    // Added before any element, so the veil lies under all canvases.
    if (blur)
        list.AddRectFilled({0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, blurColor);
    for (const Element& e : CollectElements()) {
        if (e.alpha <= 0.0f) continue;
        if (e.clip) {
            // Empty clips are skipped before PushClip, which keeps every push paired with its pop.
            if (e.clip->width <= 0.0f || e.clip->height <= 0.0f) continue;
            list.PushClip(*e.clip);
        }
        e.element->DrawUI({list, e.frame, e.rect, e.alpha, e.tint});
        if (e.clip) list.PopClip();
    }
}

}  // namespace engine
