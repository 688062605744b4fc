// Modal popups over every scene: a one-button notice, a yes/no question and the injured-hero
// question. Each button closes its own popup, then runs that popup's callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class PopUpController : public engine::Component {
public:
    static PopUpController* instance;
    using Action = std::function<void()>;

    enum class Kind { Notice, Question, InjuredHero };
    struct Popup {
        uint64_t id = 0;
        Kind kind = Kind::Notice;
        std::string message;
        std::string remainMessage;  // the injured-hero question's second line
        Action okCallback;
        Action noCallback;
        engine::Ref<engine::GameObject> canvas;  // the popup's objects, when drawn
    };

    // True while a popup is open and for 0.05 s after the last one closed.
    bool nowPopupShowing = false;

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

    // The open popups, bottom first.
    const std::vector<Popup>& OpenPopups() const { return open; }
    const Popup* Top() const { return open.empty() ? nullptr : &open.back(); }

    // Builds the objects that show a popup; set by the popup view (none: logic only).
    std::function<engine::GameObject*(PopUpController&, Popup&)> buildView;

private:
    uint64_t Show(Popup popup);
    void Close(uint64_t popupId, bool ok);
    engine::Routine ResetFlag(uint64_t closeSerial);
    std::vector<Popup> open;
    uint64_t nextId = 1;
    uint64_t closeSerial = 0;
};
