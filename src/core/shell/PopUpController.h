// Modal popups over every scene: a one-button notice, a yes/no question and the injured-hero
// question, drawn from their templates over a blocking layer. Each button closes its own popup,
// then runs that popup's callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class PopUpController : public engine::Component, public engine::Singleton<PopUpController> {
public:
    using Action = std::function<void()>;

    // Template paths of the three popups.
    static constexpr const char* kNoticeTemplate = "Templates/PopupCanvas/NoticePopupCanvas";
    static constexpr const char* kSelectTemplate = "Templates/PopupCanvas/SelectPopupCanvas";
    static constexpr const char* kSelectADTemplate = "Templates/PopupCanvas/SelectPopupCanvasAD";
    // Canvas orders: the blocking layer, the first popup (later ones stack above) and "SystemUI".
    static constexpr int kBlockingLayerOrder = 1000;
    static constexpr int kPopupOrder = 1001;
    static constexpr int kSystemUIOrder = 30000;

    enum class Kind { Notice, Question, InjuredHero };
    struct Popup {
        uint64_t id = 0;
        Kind kind = Kind::Notice;
        std::string message;
        std::string remainMessage;  // the injured-hero question's second line
        Action okCallback;
        Action noCallback;
        engine::Ref<engine::GameObject> canvas;  // the popup's objects
    };

    // Makes the persistent "PopUpController" object (the blocking layer comes with its Awake).
    static PopUpController* Create();
    // Registers the three popup templates with engine::Prefabs (once).
    static void RegisterTemplates();

    // True while a popup is open and for 0.05 s after the last one closed.
    bool nowPopupShowing = false;
    // The popup now open (the last one opened, when several are) and its buttons.
    engine::Ref<engine::GameObject> popupCanvas;
    engine::Ref<engine::GameObject> btnYesObj;
    engine::Ref<engine::GameObject> btnNoObj;
    // The normal look of the two buttons, given back by SelectBlack.
    std::string btnSpriteYes = "btnOK";
    std::string btnSpriteNo = "btnNo";
    // Set by the tutorial while it runs: advances it one step after a popup's OK did its own work.
    Action tutorialOkNext;

    void Awake() override;
    void OnDestroy() override;

    // One-button notice; its button closes it and runs `aNoCallBack`.
    uint64_t ShowSinglePop(const std::string& maintext, Action aNoCallBack = {});
    // Yes/no question.
    uint64_t ShowPopUp(const std::string& maintext, Action aOkCallback, Action aNoCallBack);
    // The injured hero cannot fight: OK runs `aOkCallback` (a rewarded video), No only closes.
    uint64_t ShowPopUpAD(Action aOkCallback, int remainAds);

    // OK and No of the topmost popup.
    void SelectYes();
    void SelectNo();
    // OK and No of one popup, whatever opened since.
    void SelectYes(uint64_t popupId);
    void SelectNo(uint64_t popupId);

    // Lifts the open popup (its canvas and the sprite of its child 0) onto "SystemUI", over everything.
    void SetPopUpFront();
    // The blocking layer's own control: hides the layer, lets the flag reset as after a close and
    // gives the buttons their normal look back; the popup stays and no callback runs.
    void SelectBlack();
    // Replace the callbacks of the popup now open.
    void OKCallback(Action callback);
    void NoCallback(Action callback);

    // An item stat as a line of text ("hp", "7" -> "체력 7 증가"); empty for other stats.
    static std::string itemDataKeyToDesc(const std::string& _key, const std::string& _value);

    // The full-screen layer under every popup (child 0 of this object).
    engine::GameObject* BlockingLayer() const;

    // The open popups, bottom first.
    const std::vector<Popup>& OpenPopups() const { return open; }
    const Popup* Top() const { return open.empty() ? nullptr : &open.back(); }

private:
    uint64_t Show(Popup popup);
    void BuildView(Popup& popup);
    void PointAtTop();
    // The canvas order of a popup opening now: above every open popup.
    int NextPopupOrder() const;
    void Close(uint64_t popupId, bool ok);
    engine::Routine ResetFlag(uint64_t closeSerial);
    std::vector<Popup> open;
    uint64_t nextId = 1;
    uint64_t closeSerial = 0;
};
