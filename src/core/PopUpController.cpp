// Modal popups over every scene: a one-button notice, a yes/no question and the injured-hero
// question. Each button closes its own popup, then runs that popup's callback.
#include "core/PopUpController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

PopUpController* PopUpController::instance = nullptr;

namespace {
constexpr float kFlagResetSeconds = 0.05f;  // touches stay blocked this long after a popup closes
}

void PopUpController::Awake() { engine::KeepFirstInstance(instance, this); }

void PopUpController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

uint64_t PopUpController::Show(Popup popup) {
    nowPopupShowing = true;
    popup.id = nextId++;
    open.push_back(std::move(popup));
    Popup& shown = open.back();
    if (buildView) shown.canvas = buildView(*this, shown);
    return shown.id;
}

uint64_t PopUpController::ShowSinglePop(const std::string& maintext, Action aNoCallBack) {
    Popup p;
    p.kind = Kind::Notice;
    p.message = maintext;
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

uint64_t PopUpController::ShowPopUpAD(Action aOkCallback, int remainAds) {
    Popup p;
    p.kind = Kind::InjuredHero;
    p.message = "부상을 입어서 전투를 할 수 없습니다.";
    p.remainMessage = "잔여 긴급 회복 횟수 : " + std::to_string(remainAds);
    p.okCallback = std::move(aOkCallback);
    return Show(std::move(p));
}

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

void PopUpController::Close(uint64_t popupId, bool ok) {
    auto it = std::find_if(open.begin(), open.end(), [popupId](const Popup& p) { return p.id == popupId; });
    if (it == open.end()) return;  // already closed: a second press does nothing
    Popup closing = std::move(*it);
    open.erase(it);
    ++closeSerial;
    if (open.empty()) StartRoutine(ResetFlag(closeSerial));
    if (auto* canvas = closing.canvas.Get()) engine::Destroy(canvas);
    const Action& callback = ok ? closing.okCallback : closing.noCallback;
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Errorf("팝업 콜백 실행 중 오류: {}", e.what());
    }
}

engine::Routine PopUpController::ResetFlag(uint64_t serial) {
    co_await engine::Wait(kFlagResetSeconds);
    // Another popup opened (or closed) meanwhile keeps its own say over the flag.
    if (serial == closeSerial && open.empty()) nowPopupShowing = false;
}
