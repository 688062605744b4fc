// The loading page that carries every scene change: covers the screen, shows a tip and a progress
// bar while the next scene loads in the background, and is closed by the scene it brought in.
#include "core/shell/LoadingPageScript.h"

#include <algorithm>

#include "core/save/SaveDataController.h"
#include "core/services/SoundController.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
// Runs a scene change as two coroutines over one page: LoadingRoutine covers the screen and drives
// the background load, and ClosingRoutine uncovers it later. StartLoading checks the request and
// resets the page before it starts the first; the second starts when EndLoading is called, so the
// page stays up and keeps touches blocked until then. Both work on the same alphas, touch switches
// and nowLoading flag, which is why starting a load first stops a close in progress. The bar's
// horizontal scale is the displayed progress: ScaleBar tweens it and Update turns it into the
// percentage text.
constexpr float kLoadReadyProgress = 0.9f;  // a held background load stops here until allowed
constexpr float kBarStart = 0.2f;           // the bar's first step once the page is up
constexpr float kBarStepSeconds = 0.1f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kLoadStartDelay = 2.0f;    // the page shows its tip this long before loading
constexpr float kCloseHoldSeconds = 3.0f;  // the page still covers the new scene this long
constexpr const char* kDefaultTitle = "로 딩 중";

engine::GameObject* MakeUI(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // Called for its effect on the new object, as the result is dropped; callers then lay out the
    // same object through Of.
    engine::RectTransform::Of(object);
    return object;
}

engine::Text* MakeLabel(const char* name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 position, float fontSize, engine::Text::Anchor align) {
    engine::GameObject* object = MakeUI(name, parent);
    engine::RectTransform::Of(object)->SetFixed(anchor, size, position);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = align;
    text->color = engine::Colors::white;
    text->SetOutline({0.0f, 0.0f, 0.0f, 0.7f});
    return text;
}

// Pictures are made as no touch target, so decoration does not take taps; BlockTouches later turns
// the black cover alone into one.
engine::Image* MakeImage(const char* name, engine::GameObject* parent, engine::Color color) {
    engine::GameObject* object = MakeUI(name, parent);
    auto* image = object->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

// A night skyline of simple blocks with lit windows, behind the page's texts.
void BuildSkyline(engine::GameObject* parent) {
    struct Block {
        float x, width, height;
    };
    static const Block blocks[] = {{-760, 150, 250}, {-600, 110, 340}, {-480, 170, 200}, {-300, 120, 400},
                                   {-170, 160, 280}, {0, 130, 360},    {140, 180, 230},  {330, 120, 420},
                                   {460, 150, 300},  {620, 130, 220},  {740, 140, 330}};
    for (const Block& b : blocks) {
        engine::Image* block = MakeImage("skyline", parent, {0.09f, 0.11f, 0.2f, 1.0f});
        engine::RectTransform::Of(block->gameObject)
            ->SetFixed({0.5f, 0.0f}, {b.width, b.height}, {b.x, b.height * 0.5f});
        // Windows stand on a 60 by 40 grid inside the block's margins. The first block, 150 wide
        // and 250 high, gets rows at 40, 100 and 160 and columns at -50, -10 and 30.
        for (float wy = 40.0f; wy < b.height - 30.0f; wy += 60.0f)
            for (float wx = -b.width * 0.5f + 25.0f; wx < b.width * 0.5f - 20.0f; wx += 40.0f) {
                // The choice depends on position alone, so the skyline looks the same each time.
                // In the first block the cell at (-50, 40) gives -350 + 120 - 760 = -990,
                // divisible by 3 and dark; at (-10, 40) it gives -710 and is lit.
                if (static_cast<int>(wx * 7 + wy * 3 + b.x) % 3 == 0) continue;  // some windows dark
                engine::Image* window = MakeImage("window", block->gameObject, {1.0f, 0.85f, 0.45f, 0.85f});
                engine::RectTransform::Of(window->gameObject)->SetFixed({0.5f, 0.0f}, {16.0f, 22.0f}, {wx + 8.0f, wy});
            }
    }
}
}  // namespace

// The page is built invisible and lets touches through: the texts' group, the background, the bar
// and the cover all start at alpha 0. LoadingRoutine has to raise each of them, since the
// background lies outside the group and the bar has an alpha of its own besides the group's.
LoadingPageScript* LoadingPageScript::Create() {
    engine::GameObject* root = engine::GameObject::Create("LoadingPage");
    engine::RectTransform::Of(root)->SetStretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kPageOrder;
    canvas->matchWidthOrHeight = 1.0f;
    root->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    auto* page = root->AddComponent<LoadingPageScript>();

    engine::Image* backgroundImage = MakeImage("background", root, {0.16f, 0.22f, 0.4f, 0.0f});
    engine::RectTransform::Of(backgroundImage->gameObject)->SetStretch();
    page->background = backgroundImage;

    engine::GameObject* groupObject = MakeUI("canvasGroup", root);
    engine::RectTransform::Of(groupObject)->SetStretch();
    auto* group = groupObject->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    page->canvasGroup = group;
    BuildSkyline(groupObject);
    // A dark band under the bar and the tip keeps them readable over the windows.
    engine::Image* band = MakeImage("tipBand", groupObject, {0.02f, 0.03f, 0.07f, 0.72f});
    engine::RectTransform::Of(band->gameObject)->SetFixed({0.5f, 0.0f}, {1600.0f, 270.0f}, {0.0f, 135.0f});

    page->textloading = MakeLabel("textloading", groupObject, {0.5f, 0.5f}, {1200.0f, 120.0f}, {0.0f, 200.0f}, 72.0f,
                                  engine::Text::Anchor::MiddleCenter);
    page->textloading->bold = true;
    page->textloading->SetText(kDefaultTitle);
    // StartLoading finds this label by the name "textloadingEng" under the title, so name and
    // parent must stay in step with it. As a child of the title it is also hidden and shown
    // together with it.
    engine::Text* english = MakeLabel("textloadingEng", page->textloading->gameObject, {0.5f, 0.0f}, {1200.0f, 50.0f},
                                      {0.0f, -20.0f}, 28.0f, engine::Text::Anchor::MiddleCenter);
    english->color = {0.75f, 0.82f, 1.0f, 1.0f};

    page->tipText = MakeLabel("tipText", groupObject, {0.5f, 0.0f}, {1400.0f, 70.0f}, {0.0f, 90.0f}, 34.0f,
                              engine::Text::Anchor::MiddleCenter);

    engine::Image* track = MakeImage("loadingBarTrack", groupObject, {0.1f, 0.12f, 0.2f, 1.0f});
    engine::RectTransform::Of(track->gameObject)->SetFixed({0.5f, 0.0f}, {1200.0f, 34.0f}, {0.0f, 170.0f});
    engine::Image* bar = MakeImage("loadingBar", track->gameObject, {0.35f, 0.8f, 1.0f, 0.0f});
    auto* barRect = engine::RectTransform::Of(bar->gameObject);
    // Anchored and pivoted at the left edge, the bar grows to the right when its x scale rises.
    // Its 1192 width at offset 4 leaves 4 units free at each end of the 1200 track, and the -8
    // makes it 26 high in the 34 high track.
    barRect->anchorMin = {0.0f, 0.0f};
    barRect->anchorMax = {0.0f, 1.0f};
    barRect->pivot = {0.0f, 0.5f};
    barRect->sizeDelta = {1192.0f, -8.0f};
    barRect->anchoredPosition = {4.0f, 0.0f};
    bar->gameObject->transform.localScale.x = 0.0f;
    page->loadingBar = bar;
    page->textPercentage = MakeLabel("textPercentage", groupObject, {0.5f, 0.0f}, {300.0f, 50.0f}, {0.0f, 220.0f},
                                     34.0f, engine::Text::Anchor::MiddleCenter);
    page->textPercentage->SetText("0 %");

    // Created after the other children of the root so that it lies over the whole page, which lets
    // one fade hide or reveal everything beneath it.
    engine::Image* cover = MakeImage("black", root, {0.0f, 0.0f, 0.0f, 0.0f});
    engine::RectTransform::Of(cover->gameObject)->SetStretch();
    page->black = cover;
    return page;
}

void LoadingPageScript::Awake() { ClaimInstance(this); }

void LoadingPageScript::OnDestroy() { ReleaseInstance(this); }

// The list is built on the first call and kept for the whole run, so an empty result from a
// missing table or column is kept too and is not read again.
const std::vector<std::string>& LoadingPageScript::Tips() {
    static const std::vector<std::string> tips = [] {
        std::vector<std::string> lines;
        const CsvTable table = SaveDataController::LoadCsvData("dataCSV/loadingTips");
        if (table.empty()) return lines;
        const auto& header = table[0];
        const auto column = std::find(header.begin(), header.end(), "TIP");
        if (column == header.end()) {
            engine::Log::Error("dataCSV/loadingTips 에 TIP 열이 없습니다.");
            return lines;
        }
        const size_t index = static_cast<size_t>(column - header.begin());
        // Row 0 is the header. Rows too short to reach the column and rows with a blank tip are
        // skipped, so an entry in the list always has text.
        for (size_t row = 1; row < table.size(); ++row)
            if (index < table[row].size() && !table[row][index].empty()) lines.push_back(table[row][index]);
        return lines;
    }();
    return tips;
}

float LoadingPageScript::BarScale() const {
    engine::Image* bar = loadingBar.Get();
    return bar ? bar->gameObject->transform.localScale.x : 0.0f;
}

// Moves the bar from its present scale to `to`. During a load this may be called every frame, each
// call replacing the step before, so the bar trails the real progress slightly instead of jumping.
void LoadingPageScript::ScaleBar(float to) {
    barTween.Kill();  // the newest step drives the bar
    if (engine::Image* bar = loadingBar.Get()) barTween = engine::DOScaleX(bar->gameObject, to, kBarStepSeconds);
}

// The skyline, the band and the bar's track are not switched here; they depend on the alpha of
// canvasGroup, which the black-only form does not raise. Passing true also brings back the parts
// that an earlier black-only change had switched off.
void LoadingPageScript::SetPageShown(bool shown) {
    auto show = [shown](engine::Component* part) {
        if (part) part->gameObject->SetActive(shown);
    };
    show(textloading.Get());
    show(loadingBar.Get());
    show(tipText.Get());
    show(background.Get());
    show(textPercentage.Get());
}

// The two switches go together: the root's group lets the page take touches at all, and the
// full-screen cover is the picture that catches them.
void LoadingPageScript::BlockTouches(bool on) {
    if (auto* group = gameObject->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = on;
    if (engine::Image* cover = black.Get()) cover->raycastTarget = on;
}

void LoadingPageScript::StartLoading(const std::string& _sceneName, const std::string& loadingTextKor,
                                     const std::string& loadingTextEng) {
    // Both refusals come before any change, so a rejected call leaves the page, the bar and a
    // running close as they were.
    if (!engine::SceneRegistry::Find(_sceneName)) {
        engine::Log::Errorf("씬 {} 을 찾을 수 없어 이동하지 않습니다.", _sceneName);
        return;
    }
    if (loading.Running()) {
        engine::Log::Warningf("이미 씬을 불러오는 중이라 {} 로의 이동은 무시합니다.", _sceneName);
        return;
    }
    // A close still in its hold would otherwise clear nowLoading and release the touches in the
    // middle of the new load.
    closing.Stop();
    if (GameManager::Instance()) GameManager::Instance()->SaveExitTime();

    if (engine::Image* bar = loadingBar.Get()) {
        // The running step is killed first, or its next update would overwrite the zero.
        barTween.Kill();
        bar->gameObject->transform.localScale.x = 0.0f;
    }
    const std::vector<std::string>& tips = Tips();
    if (engine::Text* tip = tipText.Get())
        tip->SetText(tips.empty() ? std::string()
                                  : tips[engine::Random::Cosmetic().Range(0, static_cast<int>(tips.size()))]);
    // The marker itself is not shown as a caption: the title falls back to the default text, and
    // SetPageShown(false) hides it anyway.
    const bool blackOnly = loadingTextKor == kBlackOnly;
    if (engine::Text* title = textloading.Get()) {
        title->SetText(loadingTextKor.empty() || blackOnly ? kDefaultTitle : loadingTextKor);
        if (engine::GameObject* english = title->gameObject->FindChild("textloadingEng"))
            if (auto* text = english->GetComponent<engine::Text>()) text->SetText(loadingTextEng);
    }
    loading = StartRoutine(LoadingRoutine(_sceneName, blackOnly));
}

// The name is taken by value because the coroutine goes on after StartLoading has returned and its
// reference may be gone. The cover turns black in the first second and, in the full form, clears
// in the next; the bar then takes its first step, and the load begins 4 s after the start.
engine::Routine LoadingPageScript::LoadingRoutine(std::string sceneName, bool blackOnly) {
    BlockTouches(true);
    SetPageShown(!blackOnly);
    if (engine::Image* cover = black.Get())
        engine::DOFade(
            cover, [cover] { return cover->Alpha(); }, [cover](const float& a) { cover->SetAlpha(a); }, 1.0f,
            kFadeSeconds);
    co_await engine::Wait(kFadeSeconds);

    // The page's parts are made opaque at once while the cover is still black, so they appear only
    // as it clears. In the black-only form the cover stays opaque, and the wait below still runs,
    // so both forms reach the load at the same time.
    if (!blackOnly) {
        if (engine::Image* cover = black.Get())
            engine::DOFade(
                cover, [cover] { return cover->Alpha(); }, [cover](const float& a) { cover->SetAlpha(a); }, 0.0f,
                kFadeSeconds);
        if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.0f;
        if (engine::Image* picture = background.Get()) picture->SetAlpha(1.0f);
        if (engine::Image* bar = loadingBar.Get()) bar->SetAlpha(1.0f);
    }
    co_await engine::Wait(kFadeSeconds);

    ScaleBar(kBarStart);
    nowLoading = true;
    co_await engine::Wait(kLoadStartDelay);

    std::shared_ptr<engine::AsyncSceneLoad> load = engine::World::Get().LoadSceneAsync(sceneName);
    // The hold keeps the new scene from replacing the old one until the loop has seen the load
    // ready. Lifting it is the last act of the routine, after which StartLoading accepts another
    // request.
    load->allowSceneActivation = false;
    while (!ShowLoadProgress(load->progress)) co_await engine::NextFrame();
    load->allowSceneActivation = true;
}

bool LoadingPageScript::ShowLoadProgress(float progress) {
    if (progress >= kLoadReadyProgress) {
        ScaleBar(1.0f);
        return true;
    }
    // Rescales 0 to 0.9 onto 0 to 1: progress 0.45 sends the bar to 0.5. Progress 0.09 gives 0.1,
    // below the first step of 0.2, and is ignored so the bar does not move backwards.
    const float p = std::clamp(progress / kLoadReadyProgress, 0.0f, 1.0f);
    if (p > kBarStart) ScaleBar(p);
    return false;
}

// The text is taken from the tweened bar and not from the load, so number and picture agree: a
// scale of 0.5 shows "50 %".
void LoadingPageScript::Update() {
    if (!nowLoading) return;
    if (engine::Text* percentage = textPercentage.Get())
        percentage->SetText(std::to_string(RoundHalfEven(BarScale() * 100.0f)) + " %");
}

void LoadingPageScript::EndLoading() {
    if (SoundController::Instance()) SoundController::Instance()->StopBGM();
    // A repeated call starts the hold again from zero instead of letting two closes run side by
    // side.
    closing.Stop();
    closing = StartRoutine(ClosingRoutine());
}

engine::Routine LoadingPageScript::ClosingRoutine() {
    co_await engine::Wait(kCloseHoldSeconds);
    nowLoading = false;
    // From here on the player sees the new scene through the fading page: its taps are the scene's.
    BlockTouches(false);
    auto fadeImage = [](engine::Image* image) {
        if (image)
            engine::DOFade(
                image, [image] { return image->Alpha(); }, [image](const float& a) { image->SetAlpha(a); }, 0.0f,
                kFadeSeconds);
    };
    // In the black-only form this fade is what reveals the new scene; in the full form the cover
    // is already clear and the others do the work.
    fadeImage(black.Get());
    fadeImage(background.Get());
    fadeImage(loadingBar.Get());
    if (engine::CanvasGroup* group = canvasGroup.Get())
        engine::DOFade(
            group, [group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f, kFadeSeconds);
    co_await engine::Wait(kFadeSeconds);
    // Reset after the fade, so the player does not see the figure drop. Update no longer writes
    // the text by then, because nowLoading is false.
    if (engine::Text* percentage = textPercentage.Get()) percentage->SetText("0 %");
}

// Without a camera of that name the page keeps its present place.
void LoadingPageScript::SetCameraPosition() {
    engine::GameObject* camera = engine::World::Get().Find("MainCamera");
    if (!camera) return;
    transform().SetPosition(camera->transform.Position());
    transform().SetRotation(camera->transform.Rotation());
}
