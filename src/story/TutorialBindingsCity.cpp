// The city-management tutorial's bindings: which real button the hole acts as at each step.
//
// step                              button taken (root, path)
// 4                                 btnUIGroup   "TouchBtnInformation"            the HUD's information button
// 10                                informationPage "TouchToMain"                 the information page's way back
// 11                                btnUIGroup   "TouchBtnConstPage"              the HUD's construction button
// 13, 25                            constructionPage "BuildingScroll/BuildingList", entry 0 (the road: the
//                                                                                 only entry of the first class)
// 14, 22, 26, 30, 35, 44, 50, 57, 63  the open popup's "btnOK"
// 16, 28, 42, 54                    uiCanvas     "boxConstPop/BoxBtnOK"           the tile picker's OK box
// 20, 29, 43, 56                    constructionPage "QueueBox/QueueScroll/QueueList", entry 0's
//                                   "TouchImmediComplete" (instant completion), once the queue lists it
// 33, 47                            constructionPage "leftBtnGroup/TouchCategoryBtn1"  the residential class tab
// 34                                constructionPage "BuildingScroll/BuildingList", entry 0 (the small house)
// 48                                constructionPage "boxBtnGroup/TouchBoxBtn1"     the medium size tab
// 49                                the building list's entry 0 (the medium house)
// (list entries are taken once the list shows them)
// 58                                constructionPage "TouchToMain"                 the construction page's way back
// 59                                btnUIGroup   "TouchBtnResearchPage"           the HUD's research button
// 62                                uiCanvas     "ResearchPage/TouchBtn2"         the third research line
// 64                                uiCanvas     "ResearchPage/TouchToMain"       the research page's way back
//
// Steps 15, 27, 41 and 53 are taps on the map, which the tile picker takes itself.
#include "story/TutorialMethodControl.h"

namespace {

constexpr const char* kBuildingList = "BuildingScroll/BuildingList";
constexpr const char* kQueueList = "QueueBox/QueueScroll/QueueList";
constexpr const char* kInstantComplete = "TouchImmediComplete";

}  // namespace

engine::Routine TutorialMethodControl::BindCityManagement(int step, int turn) {
    co_await engine::NextFrame();
    if (!StillMine(turn)) co_return;
    engine::GameObject* hud = btnUIGroup.Get();
    engine::GameObject* construction = constructionPage.Get();
    engine::GameObject* ui = uiCanvas.Get();
    engine::Button* button = nullptr;
    switch (step) {
        case 4: button = ButtonAt(hud, "TouchBtnInformation"); break;
        case 10: button = ButtonAt(informationPage.Get(), "TouchToMain"); break;
        case 11: button = ButtonAt(hud, "TouchBtnConstPage"); break;
        case 13:
        case 25:
        case 34:
        case 49: co_await TakeEntryWhenListed(construction, kBuildingList, 0, {}, turn); co_return;
        case 14:
        case 22:
        case 26:
        case 30:
        case 35:
        case 44:
        case 50:
        case 57:
        case 63: button = PopupOK(); break;
        case 16:
        case 28:
        case 42:
        case 54: button = ButtonAt(ui, "boxConstPop/BoxBtnOK"); break;
        case 20:
        case 29:
        case 43:
        case 56: co_await TakeEntryWhenListed(construction, kQueueList, 0, kInstantComplete, turn); co_return;
        case 33:
        case 47: button = ButtonAt(construction, "leftBtnGroup/TouchCategoryBtn1"); break;
        case 48: button = ButtonAt(construction, "boxBtnGroup/TouchBoxBtn1"); break;
        case 58: button = ButtonAt(construction, "TouchToMain"); break;
        case 59: button = ButtonAt(hud, "TouchBtnResearchPage"); break;
        case 62: button = ButtonAt(ui, "ResearchPage/TouchBtn2"); break;
        case 64: button = ButtonAt(ui, "ResearchPage/TouchToMain"); break;
        default: break;  // steps not listed keep the binding they had
    }
    if (button) Take(button);
    Finish(turn);
}
