// The tutorial's reach into the controls of the scene: per tutorial and step it finds the real
// button a step is about (by its path under the page, waiting first where the button sits in a list
// that is still filling) and makes the button in the tutorial's hole act as that button.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

class TutorialScript;

class TutorialMethodControl : public engine::Component {
public:
    engine::Ref<TutorialScript> tutorialScript;
    engine::Ref<engine::Button> btnTarget;  // the button in the hole
    // The scene's parts the bindings look under.
    engine::Ref<engine::GameObject> uiCanvas;    // the city's interface root
    engine::Ref<engine::GameObject> btnUIGroup;  // the city's main buttons
    engine::Ref<engine::GameObject> informationPage, constructionPage, storePage, inventoryPage, battleStartPage;

    std::string lastTutorial;  // the tutorial and step of the last call
    int lastStep = 0;
    engine::Ref<engine::Button> taken;  // the button the hole acts as now, if any

    // Binds the controls of `step` of `tutorialName`: starts that tutorial's binding routine (the
    // battle's tutorials bind nothing).
    void SetButtonListener(const std::string& tutorialName, int step);

    // Makes a tap on the hole's button run `button`'s click, as a tap on the button itself would: only
    // while the button is interactable and shown. When its click has not moved the tutorial on (a
    // button with no tutorial listener), the tap moves it on by one step. Null keeps the binding.
    void Take(engine::Button* button);
    // The button at `path` under `root`; null, with a Korean log line naming `what`, when there is none.
    static engine::Button* ButtonAt(engine::GameObject* root, std::string_view path);
    // The `index`th entry (from 0) of the list content at `contentPath` under `root`, or its child
    // `child`; null when the list has no such entry yet.
    static engine::Button* EntryAt(engine::GameObject* root, std::string_view contentPath, size_t index,
                                   std::string_view child = {});
    // The open popup's OK button, or null.
    static engine::Button* PopupOK();
    // Switches a button's taps off or on (its button component, not its look).
    static void SwitchButton(engine::GameObject* root, std::string_view path, bool on);

    // Waits until the list at `contentPath` under `root` has entry `index`, then takes it (or its
    // child). Part of a binding routine: the binding's turn is checked again after the wait.
    engine::Routine TakeEntryWhenListed(engine::GameObject* root, std::string contentPath, size_t index,
                                        std::string child, int turn);
    // Whether the binding started as `turn` is still the one to set the button (a later routine that
    // has finished already set its own).
    bool StillMine(int turn) const { return turn > finishedTurn; }
    void Finish(int turn) { finishedTurn = std::max(finishedTurn, turn); }

private:
    engine::Routine BindCityManagement(int step, int turn);
    engine::Routine BindEquipment(int step, int turn);
    engine::Routine BindGameTarget(int step, int turn);
    void OnHoleTapped();

    int startedTurn = 0;   // bindings started
    int finishedTurn = 0;  // the latest binding that set the button
};
