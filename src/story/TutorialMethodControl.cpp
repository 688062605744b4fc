// The tutorial's reach into the controls of the scene: the hole's button acts as the real button a
// step is about. The steps of each tutorial are bound in TutorialBindings*.cpp.
#include "story/TutorialMethodControl.h"

#include "core/shell/PopUpController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "story/TutorialScript.h"

void TutorialMethodControl::SetButtonListener(const std::string& tutorialName, int step) {
    lastTutorial = tutorialName;
    lastStep = step;
    const int turn = ++startedTurn;
    if (tutorialName == "tutorial_cityManagement") StartRoutine(BindCityManagement(step, turn));
    else if (tutorialName == "tutorial_equipment") StartRoutine(BindEquipment(step, turn));
    else if (tutorialName == "tutorial_gameTarget") StartRoutine(BindGameTarget(step, turn));
}

void TutorialMethodControl::Take(engine::Button* button) {
    if (!button) return;
    taken = button;
    engine::Button* hole = btnTarget.Get();
    if (!hole) return;
    // The hole keeps one handler of its own; it reaches whichever button is taken at the tap.
    hole->OnClick().RemoveAllListeners();
    hole->OnClick().AddListener(this, [this] { OnHoleTapped(); });
}

void TutorialMethodControl::OnHoleTapped() {
    engine::Button* button = taken.Get();
    TutorialScript* tutorial = tutorialScript.Get();
    // A control that is switched off, hidden or gone does nothing when its hole is tapped, as it
    // would do nothing when tapped itself.
    if (!button || !button->IsInteractable()) return;
    const int step = tutorial ? tutorial->currentStep : 0;
    const bool ended = tutorial ? tutorial->isEnd : true;
    button->OnClick().Invoke();
    // A button without the tutorial's own listener (the HUD's, the pages' fixed buttons) moves the
    // tutorial on here; one that has it already moved it.
    if (tutorial && !ended && !tutorial->isEnd && tutorial->currentStep == step) tutorial->TapHole();
}

engine::Button* TutorialMethodControl::ButtonAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* object = root ? root->FindChild(path) : nullptr;
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button)
        engine::Log::Warning("튜토리얼: 버튼을 찾지 못함 " + (root ? root->name : std::string("(없음)")) + "/" +
                             std::string(path));
    return button;
}

engine::Button* TutorialMethodControl::EntryAt(engine::GameObject* root, std::string_view contentPath, size_t index,
                                               std::string_view child) {
    engine::GameObject* content = root ? root->FindChild(contentPath) : nullptr;
    engine::GameObject* entry = content ? content->Child(index) : nullptr;
    if (entry && !child.empty()) entry = entry->FindChild(child);
    return entry ? entry->GetComponent<engine::Button>() : nullptr;
}

engine::Button* TutorialMethodControl::PopupOK() {
    const PopUpController* popups = PopUpController::Instance();
    const PopUpController::Popup* top = popups ? popups->Top() : nullptr;
    engine::GameObject* canvas = top ? top->canvas.Get() : nullptr;
    engine::GameObject* ok = canvas ? canvas->FindDescendant("btnOK") : nullptr;
    return ok ? ok->GetComponent<engine::Button>() : nullptr;
}

void TutorialMethodControl::SwitchButton(engine::GameObject* root, std::string_view path, bool on) {
    if (engine::Button* button = ButtonAt(root, path)) button->interactable = on;
}

engine::Routine TutorialMethodControl::TakeEntryWhenListed(engine::GameObject* root, std::string contentPath,
                                                           size_t index, std::string child, int turn) {
    engine::Ref<engine::GameObject> list(root);
    co_await engine::WaitUntil([&] { return !list || EntryAt(list.Get(), contentPath, index, child); });
    if (!list || !StillMine(turn)) co_return;
    Take(EntryAt(list.Get(), contentPath, index, child));
    Finish(turn);
}
