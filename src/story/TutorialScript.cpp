// The tutorial engine of the current scene: picks the tutorial the chain is at, lays each step of its
// table over the scene, and moves on by a tap, by a call from the game or when the step's condition holds.
#include "story/TutorialScript.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "battle/BattleMapLoader.h"
#include "battle/BattleUIController.h"
#include "city/growth/NextLevelChecker.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/SelectBattleLocation.h"
#include "combat/enemies/EnemyAction.h"
#include "core/events/EventManager.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/state/TutorialHook.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "items/GetItemScript.h"
#include "story/BattleMapTutorialChecker.h"
#include "story/StoryPictures.h"
#include "story/TutorialMethodControl.h"

namespace {

constexpr int kOverlayOrder = 800;  // over the pages and the HUD, under the loading page; raised over open popups
constexpr float kVeilReach = 5.0f;            // half the screen's height, in units
constexpr float kArrowBounce = -0.5f;         // the arrow's bounce, in units
constexpr float kArrowBounceSeconds = 0.5f;
constexpr const char* kGuideName = "lea";  // the guide Lea's portrait
constexpr glm::vec2 kIconSize{150.0f, 150.0f};     // pixels
constexpr glm::vec2 kTextBoxSize{600.0f, 170.0f};  // pixels

// What each tutorial's end sends and where it goes.
struct TutorialEnd {
    const char* name;
    const char* event;
    const char* scene;  // null: the scene stays
    const char* korean;
};
constexpr TutorialEnd kEnds[] = {
    {"tutorial_cityManagement", "Tutorial_Clear_CityManagement", "DialogueScene", "이 동  중"},
    {"tutorial_equipment", "Tutorial_Clear_Equipment", nullptr, ""},
    {"tutorial_battle", "Tutorial_Clear_Battle", "LocalMap", ""},
    {"tutorial_gameTarget", "Tutorial_Clear_GameTarget", "DialogueScene", ""},
};

// A plain child that turns the overlay's units back into canvas pixels, for pictures and texts.
engine::GameObject* PixelRoom(engine::GameObject* parent, const char* name) {
    engine::GameObject* room = engine::GameObject::Create(name, parent);
    room->transform.localScale = {1.0f / TutorialScript::kPixelsPerUnit, 1.0f / TutorialScript::kPixelsPerUnit, 1.0f};
    return room;
}

engine::Image* UnitPanel(engine::GameObject* parent, const char* name, engine::Color color) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f});
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

bool TaggedOK(engine::GameObject* object) {
    for (; object; object = object->Parent())
        if (object->tag == "tutorialOK") return true;
    return false;
}

// Switches off the scrolling of the list at `path`.
void LockScroll(const char* path) {
    engine::GameObject* object = engine::World::Get().Find(path, true);
    if (auto* scroll = object ? object->GetComponent<engine::ScrollView>() : nullptr) scroll->SetLocked(true);
    else engine::Log::Warning(std::string("튜토리얼: 잠글 스크롤 없음 ") + path);
}

}  // namespace

// --- the object and its overlay ---

TutorialScript* TutorialScript::Create(bool battleScene) {
    engine::GameObject* root = shellui::MakeCanvas("Tutorial", kOverlayOrder);
    auto* script = root->AddComponent<TutorialScript>();
    script->battleScene = battleScene;

    engine::GameObject* overlay = engine::GameObject::Create("TutorialCanvas", root);
    engine::RectTransform::Of(overlay)->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f});
    overlay->transform.localScale = {kPixelsPerUnit, kPixelsPerUnit, 1.0f};
    script->tutorialCanvasObj = overlay;

    engine::GameObject* veil = engine::GameObject::Create("blackSpr", overlay);
    for (const char* side : {"veilTop", "veilBottom", "veilLeft", "veilRight"})
        UnitPanel(veil, side, {0.0f, 0.0f, 0.0f, kVeilAlpha});
    script->blackSpr = veil;

    engine::GameObject* hole = engine::GameObject::Create("maskGroup", overlay);
    engine::RectTransform::Of(hole)->SetFixed({0.5f, 0.5f}, {1.0f, 1.0f});
    hole->transform.localScale = {0.0f, 0.0f, 0.0f};
    script->maskGroup = hole;
    engine::GameObject* target = engine::GameObject::Create("btnTarget", hole);
    engine::RectTransform::Of(target)->SetStretch();
    target->AddComponent<engine::Image>()->color = {1.0f, 1.0f, 1.0f, 0.0f};
    script->btnTarget = target->AddComponent<engine::Button>();

    engine::Image* full = UnitPanel(overlay, "noMaskColliderObj", {0.0f, 0.0f, 0.0f, 0.0f});
    // The full-screen target, sized to the screen with the veil each frame.
    full->gameObject->tag = "tutorialOK";
    script->noMaskColliderObj = full->gameObject;

    engine::GameObject* arrows = engine::GameObject::Create("maskArrowGroup", overlay);
    engine::GameObject* arrowParent = engine::GameObject::Create("arrowParent", arrows);
    engine::GameObject* arrow = engine::GameObject::Create("arrowObj", arrowParent);
    engine::GameObject* bounce = engine::GameObject::Create("arrowObjBounce", arrow);
    engine::GameObject* glyph = PixelRoom(bounce, "arrowGlyph");
    engine::Text* mark = shellui::Label(glyph, "arrowMark", "▲", 64.0f, {1.0f, 0.86f, 0.3f, 1.0f}, {0.5f, 0.5f},
                                        {90.0f, 90.0f});
    mark->SetOutline({0.0f, 0.0f, 0.0f, 1.0f});
    script->maskArrowGroup = arrows;
    script->arrowParent = arrowParent;
    script->arrowObj = arrow;
    script->arrowObjBounce = bounce;

    engine::GameObject* icon = engine::GameObject::Create("characterIcon", overlay);
    icon->transform.localPosition = {-8.0f, 3.4f, 0.0f};
    engine::GameObject* face = PixelRoom(icon, "face");
    engine::Image* portrait = shellui::Panel(face, "portrait", engine::Colors::white, {0.5f, 0.5f}, kIconSize);
    portrait->raycastTarget = false;
    StoryPictures::Register();
    StoryPictures::Show(portrait, StoryPictures::kCharacterFolder, kGuideName);
    script->characterIcon = icon;

    engine::GameObject* box = engine::GameObject::Create("textBox", overlay);
    box->transform.localPosition = {-2.8f, 3.4f, 0.0f};
    engine::GameObject* boxRoom = PixelRoom(box, "box");
    engine::Image* boxPanel =
        shellui::Panel(boxRoom, "panel", {0.06f, 0.07f, 0.12f, 0.92f}, {0.5f, 0.5f}, kTextBoxSize);
    boxPanel->raycastTarget = false;
    engine::GameObject* textObject = engine::GameObject::Create("tutorialText", boxPanel->gameObject);
    engine::RectTransform::Of(textObject)->SetStretch(24.0f, 16.0f, 24.0f, 16.0f);
    engine::Text* text = shellui::AddLabel(textObject, "", 28.0f, engine::Colors::white);
    text->lineSpacing = 1.2f;
    script->textBox = box;
    script->tutorialText = text;
    return script;
}

void TutorialScript::LayOutVeil() {
    if (!blackSpr || !maskGroup) return;
    glm::vec2 c{maskGroup->transform.localPosition.x, maskGroup->transform.localPosition.y};
    glm::vec2 half{std::abs(maskGroup->transform.localScale.x) * 0.5f,
                   std::abs(maskGroup->transform.localScale.y) * 0.5f};
    // The hole's edges on whole pixels, so the four panels meet without a seam of light between them.
    const auto pixel = [](float units) { return std::round(units * kPixelsPerUnit) / kPixelsPerUnit; };
    const glm::vec2 low{pixel(c.x - half.x), pixel(c.y - half.y)}, high{pixel(c.x + half.x), pixel(c.y + half.y)};
    c = (low + high) * 0.5f;
    half = (high - low) * 0.5f;
    // The veil ends just past the screen's edges (the drawing does not take rects far off the screen).
    const float X = kVeilReach * static_cast<float>(engine::Screen::width) / std::max(1, engine::Screen::height);
    const float Y = kVeilReach;
    // top, bottom, left, right of the hole: (centre, size) in units
    const glm::vec2 rects[4][2] = {
        {{0.0f, (c.y + half.y + Y) * 0.5f}, {2.0f * X, Y - (c.y + half.y)}},
        {{0.0f, (c.y - half.y - Y) * 0.5f}, {2.0f * X, Y + (c.y - half.y)}},
        {{(c.x - half.x - X) * 0.5f, c.y}, {X + (c.x - half.x), 2.0f * half.y}},
        {{(c.x + half.x + X) * 0.5f, c.y}, {X - (c.x + half.x), 2.0f * half.y}},
    };
    if (noMaskColliderObj) engine::RectTransform::Of(noMaskColliderObj.Get())->sizeDelta = {2.0f * X, 2.0f * Y};
    for (size_t i = 0; i < 4 && i < blackSpr->ChildCount(); ++i) {
        auto* rect = engine::RectTransform::Of(blackSpr->Child(i));
        rect->anchoredPosition = rects[i][0];
        rect->sizeDelta = glm::max(rects[i][1], glm::vec2(0.0f));
    }
}

void TutorialScript::LateUpdate() {
    HandlePointer();
    KeepOverPopups();
    LayOutVeil();
    // Our canvases do not turn their children, so the arrow's offset and bounce are turned here by
    // the arrow's rotation (the arrow itself is drawn pointing its way).
    if (arrowObjBounce && arrowObjBounce->ChildCount()) {
        const float turn = arrowParent ? glm::radians(arrowParent->transform.localEulerAngles.z) : 0.0f;
        const float bounce = arrowObjBounce->transform.localPosition.y;
        const glm::vec2 along{-std::sin(turn) * bounce, std::cos(turn) * bounce};
        arrowObjBounce->Child(0)->transform.localPosition = {along.x, along.y - bounce, 0.0f};
    }
}

// The veil covers the popups a step is about, so only the hole's OK can be tapped.
void TutorialScript::KeepOverPopups() {
    auto* canvas = gameObject->GetComponent<engine::Canvas>();
    if (!canvas) return;
    int order = kOverlayOrder;
    if (const PopUpController* popups = PopUpController::Instance())
        for (const PopUpController::Popup& popup : popups->OpenPopups())
            if (engine::GameObject* object = popup.canvas.Get())
                if (auto* popupCanvas = object->GetComponent<engine::Canvas>();
                    popupCanvas && popupCanvas->sortingOrder < PopUpController::kSystemUIOrder)
                    order = std::max(order, popupCanvas->sortingOrder + 1);
    canvas->sortingOrder = order;
}

// --- start and frame ---

void TutorialScript::Awake() {
    if (!ClaimFirst(this)) return;
    HookPopups(true);
    // The tutorial buttons of the pages below (TutorialHook) reach the tutorial through the bus.
    EventManager::Instance().Listen(
        TutorialHook::kNextStepEvent, this,
        [this](const std::string&, engine::Object*, const EventParam&) { SetOKNextTrue(); });
}

void TutorialScript::OnDestroy() {
    if (Instance() == this) HookPopups(false);
    ReleaseInstance(this);
}

// While this tutorial lives, the OK of every popup shown also moves it on (after the popup's own work).
void TutorialScript::HookPopups(bool on) {
    PopUpController* popups = PopUpController::Instance();
    if (!popups) return;
    if (!on) {
        popups->tutorialOkNext = nullptr;
        return;
    }
    engine::Ref<TutorialScript> self(this);
    popups->tutorialOkNext = [self] {
        if (self) self->SetOKNextTrue();
    };
}

void TutorialScript::TapHole() {
    // The last step a tutorial binds a button at, where its table ends (the city's: the research
    // page's way back).
    static constexpr std::pair<const char*, int> kLastBound[] = {{"tutorial_cityManagement", 64}};
    int lastBound = 0;
    for (const auto& [name, step] : kLastBound)
        if (tutorialName == name) lastBound = step;
    // The hole of a whole table's last row ends the tutorial as a tap on the last step does; a table
    // cut short of its bound steps ends without moving the chain on (SetOKNextTrue past the table).
    const int rows = static_cast<int>(tutorialData.size());
    if (!isEnd && currentStep == rows && rows >= lastBound && lastBound > 0) NextStep();
    else SetOKNextTrue();
}

void TutorialScript::Start() {
    // A debug start with a table of the scene's own plays that; otherwise the chain picks.
    const bool sceneTable = isDebug && !tutorialName.empty() && !tutorialData.empty();
    if (!sceneTable) {
        tutorialName = NextTutorialName(PlayerMarks::GetString("clearTutorial"));
        if (!tutorialName.empty() && IsBattleTutorial(tutorialName) != battleScene) {
            engine::Log::Warning("튜토리얼 " + tutorialName + " 은 이 씬의 튜토리얼이 아님: 끔");
            tutorialName.clear();
        }
    }
    if (!tutorialName.empty() && !sceneTable) {
        tutorialData = ParseTutorialSteps(SaveDataController::LoadCsvData("dataCSV/tutorial/" + tutorialName),
                                          tutorialName);
        if (tutorialData.empty()) {
            engine::Log::Error("튜토리얼 표 없음: dataCSV/tutorial/" + tutorialName + ". 튜토리얼을 끔");
            tutorialName.clear();
        }
    }
    if (tutorialName.empty()) {
        isEnd = true;
        gameObject->SetActive(false);
        return;
    }
    if (tutorialName == "tutorial_moratorium" && enemyGroup) enemyGroup->SetActive(false);
    if (!isDebug || currentStep < 1) currentStep = 1;
    if (!Step(currentStep)) {
        EndPastTable("시작");
        return;
    }
    StartRoutine(DelaySetTutorialRoutine(static_cast<float>(CheckDelay())));
    StartRoutine(ArrowAnimationRoutine());
    BindButtons();
}

void TutorialScript::Update() { CheckState(); }

// Taps are looked at after every Update and every button of the frame: a step already moved on by a
// button or by the tile picker this frame (SetTutorial clears pressCheck) is not moved on again by
// the same tap.
void TutorialScript::HandlePointer() {
    engine::Input& input = engine::Input::Get();
    const MainManager* main = MainManager::Instance();
    if (input.PointerDown() && !isEnd && !nowDelay && !(main && main->nowEscapeBtn)) {
        // A press in the frame a step was laid out began before that step showed (the third dash
        // of the battle tutorial lays out the next text): it is not a press on the new step.
        pressCheck = laidOutFrame != engine::Time::frameCount;
        CheckAction();
    }
    if (input.PointerUp() && !isEnd && !nowDelay) {
        const glm::vec2 point = input.PointerPosition();
        bool permitted = TaggedOK(engine::UISystem::Get().Raycast(point)) && !fullMask.empty();
        permitted = StepRestrict(permitted);
        const TutorialStep* step = Step(currentStep);
        if (step && step->wait) {
            StartWait();
        } else if (permitted && pressCheck && laidOutFrame != engine::Time::frameCount) {
            // (A step laid out this very frame was not what the finger was on.)
            NextStep();
        }
        pressCheck = false;
    }
}

const TutorialStep* TutorialScript::Step(int step) const {
    if (step < 1 || step > static_cast<int>(tutorialData.size())) return nullptr;
    return &tutorialData[static_cast<size_t>(step - 1)];
}

// --- moving on ---

void TutorialScript::NextStep() {
    ++currentStep;
    if (Step(currentStep)) {
        const int delay = CheckDelay();
        if (delay > 0) StartRoutine(DelaySetTutorialRoutine(static_cast<float>(delay)));
        else SetTutorial();
    } else {
        EndTutorial();
    }
    BindButtons();
}

void TutorialScript::EndTutorial() {
    isEnd = true;
    MarkCleared(tutorialName);
    // The tutorial is over: its veil does not stay over the scene (nor over the loading page). The
    // equipment tutorial ends on the pre-battle page, whose start the player then taps.
    if (tutorialCanvasObj) tutorialCanvasObj->SetActive(false);
    for (const TutorialEnd& end : kEnds) {
        if (tutorialName != end.name) continue;
        AnalyticsManager::SendSingle(end.event);
        if (end.scene) {
            if (LoadingPageScript* loading = LoadingPageScript::Instance())
                loading->StartLoading(end.scene, end.korean, "NOW MOVING");
            else engine::Log::Error(std::string("로딩 페이지 없음: ") + end.scene + " 으로 가지 못함");
        }
    }
    if (SaveDataController* save = SaveDataController::Instance()) save->ServerSave(false);
}

// A step asked for past the last row: the tutorial ends here, with the scene left to play and the
// chain where it was (the table, not the player, ran out).
void TutorialScript::EndPastTable(const char* how) {
    engine::Log::Warning("튜토리얼 " + tutorialName + ": " + how + " 로 " + std::to_string(currentStep) +
                       "단계를 찾았으나 표는 " + std::to_string(tutorialData.size()) + "단계까지. 튜토리얼을 끝냄");
    isEnd = true;
    nowDelay = false;
    nowActionCheck = false;
    if (tutorialCanvasObj) tutorialCanvasObj->SetActive(false);
}

void TutorialScript::BindButtons() {
    if (tutorialMethodControl) tutorialMethodControl->SetButtonListener(tutorialName, currentStep);
}

void TutorialScript::SetOKNextTrue() {
    if (!MainManager::Instance() || !MainManager::Instance()->isTutorial || isEnd || tutorialName.empty()) return;
    ++currentStep;
    if (!Step(currentStep)) {
        EndPastTable("SetOKNextTrue");
        return;
    }
    const int delay = CheckDelay();
    // Equipment step 36 hides the overlay while the upgrade plays; it comes back after the delay, as
    // it does when the step is reached by a tap.
    if (tutorialName == "tutorial_equipment" && currentStep == 36 && delay > 0)
        StartRoutine(DelaySetTutorialRoutine(static_cast<float>(delay)));
    else SetTutorial();
    BindButtons();
}

void TutorialScript::SetMessage(const std::string& text) {
    if (tutorialText) tutorialText->SetText(text);
}

bool TutorialScript::MarkCleared(const std::string& cleared) {
    const int now = TutorialChainRank(PlayerMarks::GetString("clearTutorial"));
    const int next = TutorialChainRank(cleared);
    if (next > 0 && next == now) return false;  // already written (a step that starts a battle writes it first)
    if (next <= 0 || (now >= 0 && next <= now)) {
        engine::Log::Warning("clearTutorial 은 앞으로만 감: " + PlayerMarks::GetString("clearTutorial") + " -> " + cleared +
                             " 쓰지 않음");
        return false;
    }
    PlayerMarks::SetString("clearTutorial", cleared);
    return true;
}

void TutorialScript::StartWait() {
    if (nowActionCheck) return;
    nowActionCheck = true;
    StartRoutine(WaitTutorialCheckRoutine());
}

// One wait at a time, for the step it was started at: when the step moves on some other way first,
// the wait ends without moving it again.
engine::Routine TutorialScript::WaitTutorialCheckRoutine() {
    const int step = currentStep;
    co_await engine::WaitUntil([this, step] { return isClear || step != currentStep || isEnd; });
    nowActionCheck = false;
    if (step != currentStep || isEnd) co_return;
    isClear = false;
    if (bmtc) bmtc->pressTime = 0.0f;
    ++currentStep;
    if (!Step(currentStep)) {
        EndPastTable("조건 충족");
        co_return;
    }
    SetTutorial();
}

engine::Routine TutorialScript::DelaySetTutorialRoutine(float seconds) {
    const int turn = ++delayTurn;
    if (tutorialCanvasObj) tutorialCanvasObj->SetActive(false);
    nowDelay = true;
    co_await engine::Wait(seconds);
    if (turn != delayTurn) co_return;
    if (tutorialCanvasObj && !holdHidden) tutorialCanvasObj->SetActive(true);
    SetTutorial();
}

void TutorialScript::ShowDelayedStepNow() {
    if (!nowDelay || isEnd) return;
    ++delayTurn;
    if (tutorialCanvasObj && !holdHidden) tutorialCanvasObj->SetActive(true);
    SetTutorial();
}

engine::Routine TutorialScript::DelayAction(float seconds) {
    holdHidden = true;
    if (tutorialCanvasObj) tutorialCanvasObj->SetActive(false);
    co_await engine::Wait(seconds);
    holdHidden = false;
    if (tutorialCanvasObj && !isEnd) tutorialCanvasObj->SetActive(true);
}

int TutorialScript::CheckDelay() {
    const TutorialStep* step = Step(currentStep);
    if (!step) return 0;
    if (tutorialName == "tutorial_equipment" && currentStep == 36 && tutorialCanvasObj)
        tutorialCanvasObj->SetActive(false);
    return TutorialStepDelay(tutorialName, currentStep, *step);
}

engine::Routine TutorialScript::ArrowAnimationRoutine() {
    while (true) {
        if (arrowObjBounce)
            engine::DOLocalMoveY(arrowObjBounce.Get(), kArrowBounce, kArrowBounceSeconds).SetEase(engine::Ease::OutCubic);
        co_await engine::Wait(kArrowBounceSeconds * 2.0f);
        if (arrowObjBounce)
            engine::DOLocalMoveY(arrowObjBounce.Get(), 0.0f, kArrowBounceSeconds).SetEase(engine::Ease::InCubic);
        co_await engine::Wait(kArrowBounceSeconds * 2.0f);
    }
}

// --- laying out a step ---

void TutorialScript::SetTutorial() {
    pressCheck = false;
    nowDelay = false;
    laidOutFrame = engine::Time::frameCount;
    const TutorialStep* step = Step(currentStep);
    if (!step) {
        EndPastTable("배치");
        return;
    }
    if (tutorialName == "tutorial_battle" && bmtc) bmtc->SetColliderAndButtonEnable(currentStep);
    fullMask = step->mask;
    const bool whole = fullMask == "true" || fullMask == "white";
    if (noMaskColliderObj) noMaskColliderObj->SetActive(whole);
    if (btnTarget) {
        btnTarget->gameObject->SetActive(!whole);
        if (auto* image = btnTarget->gameObject->GetComponent<engine::Image>()) image->raycastTarget = !MapStep();
    }
    LetTouchesThrough(PracticeStep());
    const float alpha = fullMask == "white" ? 0.0f : kVeilAlpha;
    if (blackSpr)
        for (size_t i = 0; i < blackSpr->ChildCount(); ++i)
            if (auto* image = blackSpr->Child(i)->GetComponent<engine::Image>()) image->SetAlpha(alpha);

    glm::vec2 centre{0.0f}, scale{0.0f};
    const bool readHole = (step->arrow != "none" && fullMask.empty()) || (step->arrow == "none" && !step->holeCentre.empty());
    if (readHole) {
        centre = ParseTutorialPair(step->holeCentre).value_or(glm::vec2(0.0f));
        scale = ParseTutorialPair(step->holeScale).value_or(glm::vec2(0.0f));
        if (arrowParent) arrowParent->SetActive(step->arrow != "none");
    }
    ShowTutorial(centre, scale, step->arrow, step->corner, step->text);
}

void TutorialScript::ShowTutorial(glm::vec2 centre, glm::vec2 scale, const std::string& arrow,
                                  const std::string& corner, const std::string& text) {
    StepSetting();
    if (maskGroup) {
        maskGroup->transform.localPosition = {centre.x, centre.y, 0.0f};
        maskGroup->transform.localScale = {scale.x, scale.y, 0.0f};
    }
    if (arrow != "none") {
        float turn = 0.0f;
        bool known = true;
        if (arrow == "up") turn = 0.0f;
        else if (arrow == "down") turn = 180.0f;
        else if (arrow == "left") turn = 90.0f;
        else if (arrow == "right") turn = -90.0f;
        else known = false;
        if (known) {
            if (maskArrowGroup) maskArrowGroup->SetActive(true);
            if (arrowParent) {
                arrowParent->transform.localPosition = {centre.x, centre.y, 0.0f};
                arrowParent->transform.localEulerAngles = {0.0f, 0.0f, turn};
            }
            const float reach = (arrow == "up" || arrow == "down") ? scale.y + 1.0f : scale.x + 1.0f;
            if (arrowObj) {
                // (0, -reach) in the arrow's own turned frame: below the hole for "up", above for "down".
                const float r = glm::radians(turn);
                arrowObj->transform.localPosition = {reach * std::sin(r), -reach * std::cos(r), 0.0f};
            }
            if (arrowObjBounce && arrowObjBounce->ChildCount())
                if (auto* mark = arrowObjBounce->Child(0)->GetComponentInChildren<engine::Text>(true))
                    mark->SetText(arrow == "up" ? "▲" : arrow == "down" ? "▼" : arrow == "left" ? "◀" : "▶");
        }
    } else if (maskArrowGroup) {
        maskArrowGroup->SetActive(!Step(currentStep)->holeCentre.empty());
    }
    struct Corner { const char* name; glm::vec2 icon, box; };
    static constexpr Corner kCorners[] = {{"leftUp", {-8.0f, 3.4f}, {-2.8f, 3.4f}},
                                          {"rightUp", {8.0f, 3.4f}, {2.8f, 3.4f}},
                                          {"leftDown", {-8.0f, -3.8f}, {-2.8f, -3.8f}},
                                          {"rightDown", {8.0f, -3.8f}, {2.8f, -3.8f}}};
    for (const Corner& c : kCorners) {
        if (corner != c.name) continue;
        if (characterIcon) characterIcon->transform.localPosition = {c.icon.x, c.icon.y, 0.0f};
        if (textBox) textBox->transform.localPosition = {c.box.x, c.box.y, 0.0f};
    }
    SetMessage(text);
    SpecialAction();
}

void TutorialScript::StepSetting() {
    const std::string& n = tutorialName;
    const int s = currentStep;
    if (n == "tutorial_cityManagement") {
        if (s == 13) Invoke("BlockConstPageScroll", kScrollBlockDelay);
        if ((s == 36 || s == 51) && sct) sct->rayBlock = true;
        if (s == 41) DelayAllowRay();
        if (s == 53) {
            DelayAllowRay();
            if (sct) sct->blockGround = true;
        }
    } else if (n == "tutorial_equipment") {
        if (s == 2) Invoke("BlockEquipPageScroll", kScrollBlockDelay);
        if (s == 17) Invoke("BlockStorePageScroll", kScrollBlockDelay);
        if (s == 46) {
            LocalMapLoader* map = LocalMapLoader::Instance();
            for (int column : {25, 24}) {
                engine::GameObject* tile = map ? map->TileObject(column, 14) : nullptr;
                auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
                if (building) building->AddInvadedBuiliding();
                else engine::Log::Warning("튜토리얼: 14행 " + std::to_string(column) + "열에 건물 없음");
            }
        }
        if (s == 50 && sbl) sbl->rayBlock = true;
        if (s == 52) DelayAllowRay();
    } else if (n == "tutorial_gameTarget") {
        if (s == 1) {
            if (GameManager* gm = GameManager::Instance()) {
                gm->dataJSON["ID"]["VILLAIN_GAUGE"] = 100.0f;
                if (nextLevelChecker) nextLevelChecker->SetVillainGauge(true);
                if (gm->inventoryJSON["CONSUMABLE"]["booster"].Count() == 0 && getItemScript)
                    getItemScript->GetStaticItem("CONSUMABLE", "atkBooster", 1, 1);
            }
        }
    } else if (n == "tutorial_moratorium") {
        if (s == 4 && enemyGroup) enemyGroup->SetActive(true);
    }
}

void TutorialScript::SpecialAction() {
    if (tutorialName == "tutorial_battle" && currentStep == 16) {
        if (bml) bml->LoadEnemy(1);
    } else if (tutorialName == "tutorial_moratorium" && currentStep == 4) {
        if (bml) bml->LoadEnemy(1);
        engine::GameObject* hud = engine::World::Get().Find("UICamera/UI", true);
        auto* ui = hud ? hud->GetComponent<BattleUIController>() : nullptr;
        engine::GameObject* first = enemyGroup && enemyGroup->ChildCount() ? enemyGroup->Child(0) : nullptr;
        auto* boss = first ? first->GetComponentInChildren<EnemyAction>() : nullptr;
        if (ui && boss) ui->SetEnemyGaugeBoss(boss);
    }
}

// --- taps, conditions and page locks ---

bool TutorialScript::MapStep() const {
    const int s = currentStep;
    if (tutorialName == "tutorial_cityManagement") return s == 15 || s == 27 || s == 41 || s == 53;
    if (tutorialName == "tutorial_equipment") return s == 52;
    return false;
}

bool TutorialScript::PracticeStep() const {
    const TutorialStep* step = Step(currentStep);
    return battleScene && step && step->wait;
}

void TutorialScript::LetTouchesThrough(bool through) {
    if (blackSpr)
        for (size_t i = 0; i < blackSpr->ChildCount(); ++i)
            if (auto* image = blackSpr->Child(i)->GetComponent<engine::Image>()) image->raycastTarget = !through;
    if (noMaskColliderObj)
        if (auto* image = noMaskColliderObj->GetComponent<engine::Image>()) image->raycastTarget = !through;
    if (through && btnTarget)
        if (auto* image = btnTarget->gameObject->GetComponent<engine::Image>()) image->raycastTarget = false;
}

bool TutorialScript::StepRestrict(bool permitted) {
    const std::string& n = tutorialName;
    const int s = currentStep;
    if (n == "tutorial_cityManagement") {
        // The map steps move on when the tile picker takes the tap and shows its OK box (which the
        // next step points at); a release it did not take (a drag, a tile it does not offer) leaves
        // the step where it is rather than moving on to a box that never showed.
        if (s == 15 || s == 27 || s == 41 || s == 53) return false;
        if (s == 58) return !(constPageObj && constPageObj->ActiveInHierarchy());
    } else if (n == "tutorial_equipment") {
        if (s == 35 && btnUpgradeOk) btnUpgradeOk->interactable = false;
        if (s == 36 && btnUpgradeOk) btnUpgradeOk->interactable = true;
        if (s == 39) return !(equipPageObj && equipPageObj->ActiveInHierarchy());
        // The tap on the map ends the tutorial only when it picked the battle's location (the picker
        // ran before this look at the tap, and its pick is a ray that met a road), so the player is
        // never left on the map without one.
        if (s == 52) {
            const GameManager* gm = GameManager::Instance();
            return gm && gm->tutorialAction == "ready";
        }
    } else if (n == "tutorial_gameTarget") {
        if (s == 11 || s == 12)
            for (const engine::Ref<engine::Button>& button : battleStartPageBtns)
                if (button) button->interactable = s == 12;
    }
    return permitted;
}

void TutorialScript::CheckState() {
    if (tutorialName == "tutorial_equipment" && currentStep == 52)
        if (const GameManager* gm = GameManager::Instance()) isClear = gm->tutorialAction == "ready";
}

void TutorialScript::CheckAction() {
    if (tutorialName == "tutorial_battle" && (currentStep == 3 || currentStep == 9)) {
        pressCheck = false;
        StartWait();
    }
}

void TutorialScript::DelayAllowRay() { Invoke("AllowRay", kAllowRayDelay); }

void TutorialScript::AllowRay() {
    if (sct) sct->rayBlock = false;
    if (sbl) sbl->rayBlock = false;
}

void TutorialScript::BlockConstPageScroll() {
    LockScroll("UICanvas/ConstPage/BuildingScroll");
    LockScroll("UICanvas/ConstPage/QueueBox/QueueScroll");
}
// Equipment step 2, with the store open: its list.
void TutorialScript::BlockEquipPageScroll() {
    LockScroll("UICanvas/StorePage/normalStore/itemList");
}
// Equipment step 17, with the inventory open: its list.
void TutorialScript::BlockStorePageScroll() {
    LockScroll("UICanvas/InventoryPage/itemList");
}

const engine::MethodTable<TutorialScript>& TutorialScript::Methods() {
    static const engine::MethodTable<TutorialScript> table{
        {"BlockConstPageScroll", &TutorialScript::BlockConstPageScroll},
        {"BlockEquipPageScroll", &TutorialScript::BlockEquipPageScroll},
        {"BlockStorePageScroll", &TutorialScript::BlockStorePageScroll},
        {"AllowRay", &TutorialScript::AllowRay},
    };
    return table;
}

bool TutorialScript::CallMethod(std::string_view name) { return Methods().Call(this, name); }
