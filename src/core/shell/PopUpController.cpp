// Modal popups over every scene: a one-button notice, a yes/no question and the injured-hero
// question, drawn from their templates over a blocking layer. Each button closes its own popup,
// then runs that popup's callback.
#include "core/shell/PopUpController.h"

#include <algorithm>
#include <exception>

#include "core/shell/Widgets.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
// Keeps the open popups in a list with the newest last, and leads each button press to its popup
// by id. Show adds the entry, builds its view from a registered template and points the public
// fields at it; Close takes the entry out, puts the shared state right and runs the callback last.
// The blocking layer and nowPopupShowing belong to all popups together: both stay on while one is
// open, and after the last close the layer goes at once and the flag a moment later.
constexpr float kFlagResetSeconds = 0.05f;  // touches stay blocked this long after a popup closes
constexpr const char* kBlockingLayerName = "BlockingLayer";

const engine::Color kPanelEdge{0.16f, 0.19f, 0.27f, 1.0f};
const engine::Color kPanelFace{0.95f, 0.94f, 0.9f, 1.0f};
const engine::Color kMessageColor{0.12f, 0.12f, 0.16f, 1.0f};
const engine::Color kNoTint{0.85f, 0.55f, 0.5f, 1.0f};

// The object's name matters beyond display: BuildView and PointAtTop find the buttons by "btnOK"
// and "btnNo", so a rename must be made there as well.
engine::GameObject* MakeButton(const char* name, engine::GameObject* parent, glm::vec2 position, const char* sprite,
                               engine::Color tint, const char* caption) {
    engine::GameObject* button = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(button)->SetFixed({0.5f, 0.5f}, {300.0f, 100.0f}, position);
    auto* image = button->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = tint;
    button->AddComponent<engine::Button>();
    engine::GameObject* text = engine::GameObject::Create("text", button);
    engine::RectTransform::Of(text)->SetStretch();
    shellui::AddLabel(text, caption, 38.0f, engine::Colors::white)->bold = true;
    return button;
}

// One popup: its own canvas with the panel as child 0, the message, and its buttons.
engine::GameObject* BuildPopup(engine::GameObject* parent, const char* name, bool withNo, bool withRemain) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(root)->SetStretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Only a starting order; BuildView replaces it with one above the popups already open.
    canvas->sortingOrder = PopUpController::kPopupOrder;
    canvas->matchWidthOrHeight = 1.0f;

    engine::GameObject* panel = engine::GameObject::Create("popupPanel", root);
    engine::RectTransform::Of(panel)->SetFixed({0.5f, 0.5f}, {980.0f, 480.0f});
    panel->AddComponent<engine::Image>()->color = kPanelEdge;
    engine::GameObject* face = engine::GameObject::Create("face", panel);
    engine::RectTransform::Of(face)->SetStretch(10.0f, 10.0f, 10.0f, 10.0f);
    face->AddComponent<engine::Image>()->color = kPanelFace;

    engine::GameObject* message = engine::GameObject::Create("textMessage", panel);
    // The larger margin makes room for the remaining-count line that the injured-hero form has
    // between message and buttons.
    engine::RectTransform::Of(message)->SetStretch(60.0f, withRemain ? 230.0f : 170.0f, 60.0f, 50.0f);
    shellui::AddLabel(message, "", 36.0f, kMessageColor);
    if (withRemain) {
        engine::GameObject* remain = engine::GameObject::Create("remainMessage", panel);
        engine::RectTransform::Of(remain)->SetFixed({0.5f, 0.5f}, {860.0f, 60.0f}, {0.0f, -25.0f});
        shellui::AddLabel(remain, "", 32.0f, {0.75f, 0.2f, 0.15f, 1.0f});
    }
    // With two buttons the centres lie at -180 and 180, and the width of 300 leaves a gap of 60
    // between them. A single OK sits in the middle.
    MakeButton("btnOK", panel, {withNo ? -180.0f : 0.0f, -150.0f}, "btnOK", engine::Colors::white, "확인");
    if (withNo) MakeButton("btnNo", panel, {180.0f, -150.0f}, "btnNo", kNoTint, "취소");
    return root;
}

// Gives null for a missing canvas, object or component alike, so callers can ask for a button that
// a template does not have.
engine::Button* ButtonOf(engine::GameObject* canvas, const char* name) {
    engine::GameObject* object = canvas ? canvas->FindDescendant(name) : nullptr;
    return object ? object->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

// A template already registered under a path is kept, so repeated calls change nothing and one
// registered earlier takes precedence.
void PopUpController::RegisterTemplates() {
    if (!engine::Prefabs::Has(kNoticeTemplate))
        engine::Prefabs::Register(kNoticeTemplate, [](engine::GameObject* parent) {
            return BuildPopup(parent, "NoticePopupCanvas", false, false);
        });
    if (!engine::Prefabs::Has(kSelectTemplate))
        engine::Prefabs::Register(kSelectTemplate, [](engine::GameObject* parent) {
            return BuildPopup(parent, "SelectPopupCanvas", true, false);
        });
    if (!engine::Prefabs::Has(kSelectADTemplate))
        engine::Prefabs::Register(kSelectADTemplate, [](engine::GameObject* parent) {
            return BuildPopup(parent, "SelectPopupCanvasAD", true, true);
        });
}

PopUpController* PopUpController::Create() {
    return engine::GameObject::Create("PopUpController")->AddComponent<PopUpController>();
}

void PopUpController::Awake() {
    // A second controller stops here, before it builds a blocking layer of its own.
    if (!ClaimInstance(this)) return;
    RegisterTemplates();
    if (!BlockingLayer()) {
        // A full-screen dim layer under the popups that takes every touch meant for the scene.
        engine::GameObject* layer = engine::GameObject::Create(kBlockingLayerName, gameObject);
        // The layer must stay the first child, because BlockingLayer looks at no other position.
        layer->SetSiblingIndex(0);
        engine::RectTransform::Of(layer)->SetStretch();
        auto* canvas = layer->AddComponent<engine::Canvas>();
        canvas->sortingOrder = kBlockingLayerOrder;
        canvas->matchWidthOrHeight = 1.0f;
        engine::GameObject* dim = engine::GameObject::Create("dim", layer);
        engine::RectTransform::Of(dim)->SetStretch();
        dim->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.55f};
        layer->SetActive(false);
    }
}

void PopUpController::OnDestroy() { ReleaseInstance(this); }

engine::GameObject* PopUpController::BlockingLayer() const {
    engine::GameObject* first = gameObject ? gameObject->Child(0) : nullptr;
    // The name is checked because the first child could be a popup when no layer has been made
    // yet, as in Awake.
    return first && first->name == kBlockingLayerName ? first : nullptr;
}

uint64_t PopUpController::Show(Popup popup) {
    nowPopupShowing = true;
    popup.id = nextId++;
    open.push_back(std::move(popup));
    // Works on the stored entry, since the parameter has been moved from and the canvas has to be
    // remembered in the list for Close to find.
    BuildView(open.back());
    PointAtTop();
    return open.back().id;
}

void PopUpController::BuildView(Popup& popup) {
    const char* path = popup.kind == Kind::Notice     ? kNoticeTemplate
                       : popup.kind == Kind::Question ? kSelectTemplate
                                                      : kSelectADTemplate;
    engine::GameObject* canvasObject = engine::Prefabs::Instantiate(path, gameObject);
    if (!canvasObject) {
        engine::Log::Errorf("팝업 템플릿 {} 을 만들 수 없습니다.", path);
        return;
    }
    popup.canvas = canvasObject;
    // Later popups stack above the earlier ones, and above the blocking layer, even when an earlier one
    // was lifted to the front.
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) canvas->sortingOrder = NextPopupOrder();
    if (engine::GameObject* layer = BlockingLayer()) layer->SetActive(true);

    if (engine::GameObject* text = canvasObject->FindDescendant("textMessage"))
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText(popup.message);
    // Only the injured-hero template has this line, so the lookup finds nothing for the other
    // kinds.
    if (engine::GameObject* text = canvasObject->FindDescendant("remainMessage"))
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText(popup.remainMessage);

    // The listeners keep the id and not a reference to the entry, which may move or be erased
    // while the button still exists. An id is not given out twice, so a late press cannot reach a
    // newer popup.
    const uint64_t id = popup.id;
    const bool notice = popup.kind == Kind::Notice;
    if (engine::Button* ok = ButtonOf(canvasObject, "btnOK")) {
        ok->OnClick().AddListener(this, [this, id, notice] {
            if (notice) SelectNo(id);
            else SelectYes(id);
        });
        // During the tutorial the OK of any popup also moves the tutorial on, after the popup's own work.
        if (MainManager::Instance() && MainManager::Instance()->isTutorial && tutorialOkNext)
            ok->OnClick().AddListener(this, [this] {
                // Tested again on the click, because the function may have been cleared since the
                // popup was built, even by the popup's own callback just before.
                if (tutorialOkNext) tutorialOkNext();
            });
    }
    if (engine::Button* no = ButtonOf(canvasObject, "btnNo"))
        no->OnClick().AddListener(this, [this, id] { SelectNo(id); });
}

// Run after each open and close, so the fields return to the popup underneath when the top one
// goes. For a notice btnNoObj becomes null, as its template has no such button.
void PopUpController::PointAtTop() {
    if (open.empty()) return;  // the fields keep naming the last popup opened
    engine::GameObject* canvas = open.back().canvas.Get();
    popupCanvas = canvas;
    btnYesObj = canvas ? canvas->FindDescendant("btnOK") : nullptr;
    btnNoObj = canvas ? canvas->FindDescendant("btnNo") : nullptr;
}

uint64_t PopUpController::ShowSinglePop(const std::string& maintext, Action aNoCallBack) {
    Popup p;
    p.kind = Kind::Notice;
    p.message = maintext;
    // Stored as the No callback because the notice's OK button is wired to SelectNo.
    p.noCallback = std::move(aNoCallBack);
    return Show(std::move(p));
}

uint64_t PopUpController::ShowPopUp(const std::string& maintext, Action aOkCallback, Action aNoCallBack) {
    Popup p;
    p.kind = Kind::Question;
    p.message = maintext;
    p.okCallback = std::move(aOkCallback);
    p.noCallback = std::move(aNoCallBack);
    return Show(std::move(p));
}

// No callback is set for No, so that button just closes the popup.
uint64_t PopUpController::ShowPopUpAD(Action aOkCallback, int remainAds) {
    Popup p;
    p.kind = Kind::InjuredHero;
    p.message = "부상을 입어서 전투를 할 수 없습니다.";
    p.remainMessage = "잔여 긴급 회복 횟수 : " + std::to_string(remainAds);
    p.okCallback = std::move(aOkCallback);
    return Show(std::move(p));
}

// Without an id the newest popup is meant, and with none open nothing happens. The kind is tested
// here too, so confirming a notice runs its No callback.
void PopUpController::SelectYes() {
    if (!open.empty()) Close(open.back().id, open.back().kind != Kind::Notice);
}

void PopUpController::SelectNo() {
    if (!open.empty()) Close(open.back().id, false);
}

void PopUpController::SelectYes(uint64_t popupId) {
    auto it = std::find_if(open.begin(), open.end(), [popupId](const Popup& p) { return p.id == popupId; });
    if (it != open.end()) Close(popupId, it->kind != Kind::Notice);  // a notice's only button acts as No
}

void PopUpController::SelectNo(uint64_t popupId) { Close(popupId, false); }

// The callback comes last, when list, layer and fields already describe the state without this
// popup. It can therefore open or close other popups itself.
void PopUpController::Close(uint64_t popupId, bool ok) {
    auto it = std::find_if(open.begin(), open.end(), [popupId](const Popup& p) { return p.id == popupId; });
    if (it == open.end()) return;  // already closed: a second press does nothing
    // The entry is moved out before it is erased, which keeps the callback alive while it runs
    // even if it changes the list.
    Popup closing = std::move(*it);
    open.erase(it);
    // Makes every earlier ResetFlag out of date, so only the one started for the latest close can
    // clear the flag.
    ++closeSerial;
    if (open.empty()) {
        // The flag outlasts the layer by 0.05 s. If the callback below opens a new popup, the list
        // is no longer empty when the wait ends and the flag stays set.
        StartRoutine(ResetFlag(closeSerial));
        if (engine::GameObject* layer = BlockingLayer()) layer->SetActive(false);
    }
    // Once no lifted popup is open the layer goes back to its own order, so a lifted popup leaves no
    // raised layer over the popups opened before or after it.
    const bool lifted = std::any_of(open.begin(), open.end(), [](const Popup& p) {
        const engine::GameObject* object = p.canvas.Get();
        const auto* canvas = object ? object->GetComponent<engine::Canvas>() : nullptr;
        return canvas && canvas->sortingOrder >= kSystemUIOrder;
    });
    if (engine::GameObject* layer = BlockingLayer(); layer && !lifted)
        if (auto* canvas = layer->GetComponent<engine::Canvas>()) canvas->sortingOrder = kBlockingLayerOrder;
    if (auto* canvas = closing.canvas.Get()) engine::Destroy(canvas);
    PointAtTop();
    const Action& callback = ok ? closing.okCallback : closing.noCallback;
    if (!callback) return;
    // A standard exception from the callback is logged and goes no further than this; the popup is
    // already closed by then.
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Errorf("팝업 콜백 실행 중 오류: {}", e.what());
    }
}

// If one close starts this with serial 5 and another popup opens and closes within the wait, the
// serial is 6: the first routine then does nothing and the second clears the flag.
engine::Routine PopUpController::ResetFlag(uint64_t serial) {
    co_await engine::Wait(kFlagResetSeconds);
    // Another popup opened (or closed) meanwhile keeps its own say over the flag.
    if (serial == closeSerial && open.empty()) nowPopupShowing = false;
}

// BuildView calls this with the new popup already listed and its canvas set, so the popup counts
// itself. With the templates built here the first one gets kPopupOrder + 1 and the second
// kPopupOrder + 2. If an open popup has been lifted to kSystemUIOrder, the next gets one more than
// that.
int PopUpController::NextPopupOrder() const {
    int order = kPopupOrder + static_cast<int>(open.size()) - 1;
    for (const Popup& popup : open)
        if (engine::GameObject* object = popup.canvas.Get())
            if (auto* canvas = object->GetComponent<engine::Canvas>())
                order = std::max(order, canvas->sortingOrder + 1);
    return order;
}

// Works on the last popup the fields named; once that canvas is destroyed the reference is empty
// and nothing happens. The layer follows to one order below, so it also covers popups that were
// not lifted, until Close lowers it again.
void PopUpController::SetPopUpFront() {
    engine::GameObject* canvasObject = popupCanvas.Get();
    if (!canvasObject) return;
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) canvas->sortingOrder = kSystemUIOrder;
    // The panel (child 0) draws inside its canvas, so lifting the canvas lifts it too.
    if (engine::GameObject* layer = BlockingLayer())
        if (auto* canvas = layer->GetComponent<engine::Canvas>()) canvas->sortingOrder = kSystemUIOrder - 1;
}

// Hides the layer and restores the buttons' look, but closes no popup and runs no callback:
// entries stay in the list. Raising the serial replaces a flag reset that is still waiting.
void PopUpController::SelectBlack() {
    if (engine::GameObject* layer = BlockingLayer()) layer->SetActive(false);
    ++closeSerial;
    StartRoutine(ResetFlag(closeSerial));  // clears the flag only once no popup is open
    if (engine::GameObject* yes = btnYesObj.Get())
        if (auto* image = yes->GetComponent<engine::Image>()) image->sprite = btnSpriteYes;
    if (engine::GameObject* no = btnNoObj.Get()) {
        if (auto* image = no->GetComponent<engine::Image>()) image->sprite = btnSpriteNo;
        if (auto* button = no->GetComponent<engine::Button>()) button->interactable = true;
    }
}

// Replaces the callback of the newest popup only, and is dropped when none is open. On a notice it
// has no effect, since its button runs the No callback.
void PopUpController::OKCallback(Action callback) {
    if (!open.empty()) open.back().okCallback = std::move(callback);
}

// On a notice this replaces what its single OK button does.
void PopUpController::NoCallback(Action callback) {
    if (!open.empty()) open.back().noCallback = std::move(callback);
}

// Puts the value into the sentence unchanged: "hp" with "50" gives "체력 50 증가", and the ratio keys
// add a percent sign. The match is exact, and an unknown key gives an empty string.
std::string PopUpController::itemDataKeyToDesc(const std::string& _key, const std::string& _value) {
    if (_key == "hp") return "체력 " + _value + " 증가";
    if (_key == "hpRatio") return "체력 " + _value + " % 증가";
    if (_key == "health") return "최대생명력 " + _value + " 증가";
    if (_key == "healthRatio") return "최대생명력 " + _value + " % 증가";
    return "";
}
