// The splash: logo in, logo out, wait for the cloud store, then load the title with a progress bar.
#include "core/shell/SplashScript.h"

#include <algorithm>

#include "core/shell/AppServices.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
// Each new bar target is reached over this time, so the bar glides between progress readings
// instead of jumping.
constexpr float kBarTweenSeconds = 0.1f;
constexpr float kActivationProgress = 0.9f;  // a background load holds here until it may activate

engine::Platform& P() { return engine::Platform::Get(); }

// Turns a share of 0 to 1 into text: 0.456 becomes 45.6, then "46 %".
std::string Percent(float share) { return std::to_string(RoundHalfEven(share * 100.0f)) + " %"; }
}  // namespace

void SplashScript::OnEnable() {
    engine::Ref<SplashScript> self(this);
    // The callback only raises flags, and Run polls them once a frame. It holds a checked
    // reference because the store may answer after this component is gone.
    initListener = P().cloud.AddInitializedListener([self](bool ok) {
        if (!self) return;
        if (ok) {
            self->isLoadSuccess = true;
            engine::Log::Info("-------------서버 연동 성공!--------------");
            // The game-service sign-in follows from the store's start.
            P().gameService.SignIn();
        } else {
            self->startFailed = true;
        }
    });
}

void SplashScript::OnDisable() {
    if (initListener) P().cloud.RemoveListener(initListener);
    // Zero stands for "no listener", so disabling twice does not remove the same one again.
    initListener = 0;
}

void SplashScript::Start() { StartRoutine(Run()); }

void SplashScript::Update() {
    // The number is read from the bar's current scale, not from the load, so text and bar agree
    // while a tween is under way. It also keeps counting up to 100 after Run's loading loop has
    // ended.
    if (nowLoading && textPercentage && loadingBar)
        textPercentage->SetText(Percent(loadingBar->transform.localScale.x));
}

// Fades from the group's present alpha to `to` and returns when the tween ends. Without a logo it
// returns at once, so Run carries on with its plain waits.
engine::Routine SplashScript::FadeSplash(float to, float seconds) {
    if (!splash) co_return;
    engine::CanvasGroup* group = splash.Get();
    engine::Ref<engine::CanvasGroup> ref(group);
    co_await engine::DOFade(
        engine::Ref<engine::Object>(group), [ref] { return ref ? ref->alpha : 0.0f; },
        [ref](const float& a) {
            if (ref) ref->alpha = a;
        },
        to, seconds);
}

// The whole splash in order: start the store, show and hide the logo, wait for the store or the
// player's choice of local data, then load the title. The store starts first so that its work
// overlaps the roughly four seconds of logo.
engine::Routine SplashScript::Run() {
    P().cloud.Initialize();

    co_await FadeSplash(1.0f, 1.0f);
    co_await engine::Wait(2.0f);
    co_await FadeSplash(0.0f, 1.0f);
    if (textMessage) textMessage->SetText("서버 데이터 연동 중");
    if (textPercentage) textPercentage->gameObject->SetActive(true);
    co_await engine::Wait(1.0f);

    // A store that failed to start would leave the splash waiting for ever: ask the player instead.
    while (!P().cloud.IsInitialized() && !playLocal) {
        if (startFailed) {
            // Cleared before asking, so one failure opens one question. A retry that fails raises
            // the flag again, and this loop, still running, asks again.
            startFailed = false;
            AskAfterFailedStart();
        }
        co_await engine::NextFrame();
    }
    if (textMessage) textMessage->SetText("게임 데이터 로딩 중");
    // The loop above ends on the store's own state, while this waits for the listener's report,
    // which also triggers the sign-in. With local play chosen it passes at once.
    co_await engine::WaitUntil([this] { return isLoadSuccess || playLocal; });

    titleLoad = engine::World::Get().LoadSceneAsync("Title");
    // Keeps the title from taking over while the bar is still filling; it is released at the end
    // of this routine.
    titleLoad->allowSceneActivation = false;
    nowLoading = true;
    // With activation held back the progress stops at 0.9, so waiting here for 1 would never end.
    while (titleLoad->progress < kActivationProgress) {
        ShowLoadProgress(titleLoad->progress);
        co_await engine::NextFrame();
    }
    // The last reading shown in the loop lies below the threshold, so the bar is sent to its full
    // width here.
    if (loadingBar) engine::DOScaleX(loadingBar.Get(), 1.0f, kBarTweenSeconds);
    if (textMessage) textMessage->SetText("데이터 로딩 완료");
    titleLoad->allowSceneActivation = true;
}

void SplashScript::ShowLoadProgress(float progress) {
    // Stretches the load's 0 to 0.9 over the whole bar: a progress of 0.45 gives 0.5, half the bar
    // and "50 %". The clamp keeps the scale within the track.
    float shown = std::clamp(progress / kActivationProgress, 0.0f, 1.0f);
    if (textPercentage) textPercentage->SetText(Percent(shown));
    if (loadingBar) engine::DOScaleX(loadingBar.Get(), shown, kBarTweenSeconds);
}

// Two popups in a row: a notice, then from its callback the choice between local play and a retry.
// Run keeps polling meanwhile, and the answers reach it through `playLocal` or through the store's
// listener.
void SplashScript::AskAfterFailedStart() {
    engine::Log::Error("클라우드 저장소를 시작하지 못해 플레이어에게 재시도 여부를 묻습니다");
    // With no popups nobody can be asked, so the game goes on locally rather than waiting without
    // end.
    if (!PopUpController::Instance()) {
        playLocal = true;
        return;
    }
    engine::Ref<SplashScript> self(this);
    PopUpController::Instance()->ShowSinglePop("서버 데이터를 가져오지 못했습니다.", [self] {
        // The notice may be answered much later, so both the splash and the popups are checked
        // again.
        if (!self || !PopUpController::Instance()) return;
        PopUpController::Instance()->ShowPopUp(
            "확인을 누르면 로컬 데이터로 플레이합니다.\n취소를 누르면 서버 연결을 재시도 합니다.",
            [self] {
                if (!self) return;
                engine::Log::Info("클라우드 없이 로컬 데이터로 플레이합니다");
                // Run's waiting loop sees this at its next check and moves on to loading.
                self->playLocal = true;
                // The game service may still answer without the cloud store.
                if (!P().gameService.IsSignedIn()) P().gameService.SignIn();
            },
            [self] {
                if (self) self->RetryCloudStart();
            });
    });
}

// Returns without a result: success or failure arrives through the listener added in OnEnable,
// just as for the first start.
void SplashScript::RetryCloudStart() {
    engine::Log::Info("클라우드 저장소 연결을 재시도합니다");
    P().cloud.Initialize();
}

void BuildSplashScene() {
    EnsureAppServices(false);

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.04f, 0.05f, 0.09f, 1.0f};

    engine::GameObject* canvas = shellui::MakeCanvas("UICanvas", 0);

    // The studio's logo: an emblem and the team's name, faded as one.
    engine::GameObject* logo = engine::GameObject::Create("splash", canvas);
    engine::RectTransform::Of(logo)->SetFixed({0.5f, 0.5f}, {640.0f, 300.0f}, {0.0f, 40.0f});
    auto* group = logo->AddComponent<engine::CanvasGroup>();
    // Starts invisible, since the first fade runs from the current alpha up to 1.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    shellui::Panel(logo, "Emblem", {0.95f, 0.72f, 0.18f, 1.0f}, {0.5f, 0.5f}, {120.0f, 120.0f}, {0.0f, 70.0f});
    shellui::Panel(logo, "EmblemInner", {0.10f, 0.12f, 0.22f, 1.0f}, {0.5f, 0.5f}, {76.0f, 76.0f}, {0.0f, 70.0f});
    shellui::Panel(logo, "EmblemCore", {0.95f, 0.72f, 0.18f, 1.0f}, {0.5f, 0.5f}, {30.0f, 30.0f}, {0.0f, 70.0f});
    engine::Text* team = shellui::Label(logo, "TeamName", "MAYOR & HERO", 64.0f, engine::Colors::white, {0.5f, 0.5f},
                                        {640.0f, 90.0f}, {0.0f, -40.0f});
    team->bold = true;
    shellui::Label(logo, "Presents", "시장과 영웅 제작팀", 28.0f, {0.75f, 0.78f, 0.85f, 1.0f}, {0.5f, 0.5f},
                   {640.0f, 50.0f}, {0.0f, -110.0f});

    engine::Text* message = shellui::Label(canvas, "textMessage", "", 28.0f, {0.85f, 0.88f, 0.95f, 1.0f}, {0.5f, 0.0f},
                                           {900.0f, 48.0f}, {0.0f, 120.0f});
    engine::Text* percentage = shellui::Label(canvas, "textPercentage", "0 %", 26.0f, {0.95f, 0.72f, 0.18f, 1.0f},
                                              {0.5f, 0.0f}, {200.0f, 40.0f}, {0.0f, 40.0f});
    // Stays hidden during the logo; Run shows it when the wait for the server data begins.
    percentage->gameObject->SetActive(false);

    shellui::Panel(canvas, "loadingBarBack", {0.16f, 0.18f, 0.26f, 1.0f}, {0.5f, 0.0f}, {1000.0f, 18.0f},
                   {0.0f, 80.0f});
    engine::Image* bar = shellui::Panel(canvas, "loadingBar", {0.95f, 0.72f, 0.18f, 1.0f}, {0.5f, 0.0f},
                                        {1000.0f, 18.0f}, {0.0f, 80.0f});
    engine::RectTransform* barRect = engine::RectTransform::Of(bar->gameObject);
    // With the pivot on the left edge, scaling x makes the bar grow to the right instead of from
    // its middle.
    barRect->pivot = {0.0f, 0.5f};
    // The track is 1000 wide and centred, so its left edge lies at -500, where the bar's pivot has
    // to sit.
    barRect->anchoredPosition = {-500.0f, 80.0f};
    bar->gameObject->transform.localScale = {0.0f, 1.0f, 1.0f};

    auto* script = engine::GameObject::Create("SplashScript")->AddComponent<SplashScript>();
    // OnEnable uses none of these references, so they can be filled in after AddComponent. They
    // must be set before Run reads them, because a missing one is silently skipped.
    script->splash = group;
    script->textMessage = message;
    script->textPercentage = percentage;
    script->loadingBar = bar->gameObject;
}
