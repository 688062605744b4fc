// App-wide flags and helpers: click sound, back key and exit question, graphics presets, count-up,
// and the removal of the game-state managers after a full data reset.
#include "core/state/MainManager.h"

#include <algorithm>
#include "core/state/GameModes.h"
#include "core/state/GameStateHolders.h"
#include "core/tables/SpriteDictionary.h"

#include "core/clock/TimeController.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/shell/AppServices.h"
#include "core/shell/NumberCountUp.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace {
constexpr int kLowPresetLines = 720;
constexpr int kHighPresetLines = 1080;
}  // namespace

void MainManager::Awake() { ClaimInstance(this); }

void MainManager::OnDestroy() { ReleaseInstance(this); }

void MainManager::Start() {
    if (Instance() != this) return;
    auto& prefs = engine::Platform::Get().prefs;
    if (prefs.GetInt("graphic", 0) == 0) SetGraphicLow();
    else SetGraphicHigh();
    enablePP = prefs.GetInt("postprocessing", 0) == 1;
}

void MainManager::OnApplicationQuit() {
    if (Instance() != this) return;
    // The exit time goes into the quit save; the game state's own quit handler runs only after this one.
    if (GameManager::Instance()) GameManager::Instance()->SaveExitTime();
    if (SaveDataController::Instance()) SaveDataController::Instance()->ServerSave(false);
}

void MainManager::Update() {
    if (Instance() != this) return;
    engine::Input& input = engine::Input::Get();

    // Every button clicks, except the tutorial's blockers and anything during a battle.
    if (input.PointerUp()) {
        engine::GameObject* selected = engine::EventSystem::CurrentSelected();
        bool inBattle = GameModes::nowBattle;
        if (selected && selected->name != "block" && selected->tag != "tutorialBlock" && !inBattle)
            PlayEffectSound("clickBtn");
    }

    // The back key (Escape on the desktop) acts once per press, however long it is held.
    if (input.KeyDown(engine::Key::Escape)) BackBtn();
}

void MainManager::BackBtn() {
    PopUpController* popups = PopUpController::Instance();
    // While the quit question is open the back key answers it "no"; otherwise it asks.
    if (backBtnToggle && popups) {
        const auto& open = popups->OpenPopups();
        if (std::any_of(open.begin(), open.end(), [this](const auto& p) { return p.id == exitQuestionId; })) {
            popups->SelectNo(exitQuestionId);
            return;
        }
    }
    backBtnToggle = false;
    if (!popups) return;
    nowEscapeBtn = true;
    backBtnToggle = true;
    engine::Ref<MainManager> self(this);
    exitQuestionId = popups->ShowPopUp(
        "게임을 종료하시겠습니까?",
        [self] {
            if (self) self->ExitGame();
        },
        [self] {
            if (self) self->CancelExit();
        });
    BringPopupToFront();
}

void MainManager::ExitGame() {
    backBtnToggle = false;
    nowEscapeBtn = false;
    engine::Log::Info("게임을 종료합니다");
    if (engine::World* world = engine::World::Current()) world->RequestQuit();
}

void MainManager::CancelExit() {
    nowEscapeBtn = false;
    backBtnToggle = false;
}

void MainManager::CheckTutorialCleared() {
    if (PlayerMarks::GetString("clearTutorial") == "tutorial_complete") isTutorial = false;
}

void MainManager::InitializeGamedata() {
    isTryInit = false;
    EndSceneLoading();
    RemoveObject();
}

void MainManager::RemoveObject() {
    auto destroy = [](engine::Component* c) {
        if (c) engine::Destroy(c->gameObject);
    };
    destroy(TimeController::Instance());
    destroy(GameManager::Instance());
    // The battle state, the construction singleton and the battle set-up, then the sprite tables.
    DestroyGameStateHolders();
    destroy(SpriteDictionary::Instance());
}

// --- Graphics ---

void MainManager::SetGraphicLow() { ApplyGraphicPreset(0, kLowPresetLines); }

void MainManager::SetGraphicHigh() { ApplyGraphicPreset(4, kHighPresetLines); }

void MainManager::ApplyGraphicPreset(int qualityLevel, int lines) {
    engine::Screen::qualityLevel = qualityLevel;
    auto& prefs = engine::Platform::Get().prefs;
    prefs.SetInt("graphic", qualityLevel);
    float aspect = engine::Screen::displayHeight > 0 ? static_cast<float>(engine::Screen::displayWidth) /
                                                           static_cast<float>(engine::Screen::displayHeight)
                                                     : 16.0f / 9.0f;
    engine::Screen::SetResolution(RoundHalfEven(aspect * static_cast<float>(lines)), lines, true);
}

// --- Count-up ---

std::string MainManager::NumberFormat(int32_t number) { return ::NumberFormat(number); }

void MainManager::CountUpDownNumber(engine::Text* uiText, int32_t toNumber) {
    if (!uiText) return;
    StartRoutine(CountUp(engine::Ref<engine::Text>(uiText), toNumber));
}

engine::Routine MainManager::CountUp(engine::Ref<engine::Text> label, int32_t toNumber) {
    if (!label) co_return;
    const int32_t from = ShownNumber(label->GetText());
    float timer = 0.0f;
    while (timer < kCountUpSeconds) {
        if (label) label->SetText(NumberFormat(CountUpValue(from, toNumber, timer)));
        co_await engine::NextFrame();
        timer += engine::Time::deltaTime;
    }
    // Several count-ups on one label run side by side; the last to finish writes last.
    if (label) label->SetText(NumberFormat(toNumber));
}
