// The title: terms acceptance, title music, the tutorial question and the way on to the city or
// the story scene; and the title scene itself, the city at night under the game's name.
#include "core/shell/TitleScript.h"

#include "core/save/PlayerMarks.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/SoundController.h"
#include "core/shell/AppServices.h"
#include "core/shell/PolicyPage.h"
#include "core/shell/PopUpController.h"
#include "core/shell/TitleEffect.h"
#include "core/shell/Widgets.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kFadeSeconds = 2.0f;
constexpr float kTitleMusicVolume = 0.5f;

engine::Platform& P() { return engine::Platform::Get(); }
}  // namespace

void TitleScript::Start() {
    MainManager* main = MainManager::Instance();
    if (main) main->letterCanvasCamera = engine::World::Get().Find("UICamera");

    if (main && main->isTryInit) main->InitializeGamedata();

    if (PlayerMarks::GetBool("policy") || (main && main->hasSavedGame)) {
        isAccecpt = true;
    } else {
        if (policyObj) policyObj->SetActive(true);
        isAccecpt = false;
    }

    if (fade) {
        engine::Ref<engine::Image> ref = fade;
        engine::DOFade(
            engine::Ref<engine::Object>(fade.Get()), [ref] { return ref ? ref->Alpha() : 0.0f; },
            [ref](const float& a) {
                if (ref) ref->SetAlpha(a);
            },
            0.0f, kFadeSeconds)
            .OnComplete([ref] {
                if (ref) ref->gameObject->SetActive(false);
            });
    }
    PlayMusic("titleBGM", true);

    if (isResetServerData) {
        P().cloud.Delete("SAVE_DB");
        P().cloud.Delete("HAS_SAVE_DB");
        PlayerMarks::SetString("clearTutorial", "");
        if (main) {
            main->loadedData.clear();
            main->hasSavedGame = false;
        }
    }

    // The title's own music volume, unless the player chose one on the settings page.
    SetMusicVolume(kTitleMusicVolume);
    if (SoundController::Instance()) SoundController::Instance()->ApplySavedVolumes();
    engine::Screen::targetFrameRate = 60;
}

void TitleScript::Update() {
    // A player whose city was read has accepted the terms already, whatever store lost the mark.
    if (!isAccecpt && MainManager::Instance() && MainManager::Instance()->hasSavedGame) {
        engine::Log::Warning("약관 동의 기록이 없지만 저장된 도시가 있어 동의한 것으로 봅니다");
        AcceptPolicy();
    }
    if (!engine::Input::Get().PointerDown() || touch) return;
    if (!MainManager::Instance() || !MainManager::Instance()->isLogin || !isAccecpt) return;
    // A press on a popup (the quit question) answers it and is not the title's tap.
    if (PopUpController::Instance() && PopUpController::Instance()->nowPopupShowing) return;
    // A quick tap presses and releases within one frame: the press that accepted the terms is not the title's tap.
    if (engine::Time::frameCount == acceptedFrame) return;
    TakeTap();
}

void TitleScript::TakeTap() {
    touch = true;
    std::string clearTutorial = PlayerMarks::GetString("clearTutorial");
    const bool hasSavedGame = MainManager::Instance() && MainManager::Instance()->hasSavedGame;
    // A mark held empty is a first tutorial begun and not finished (the game quit or killed in it): it is
    // offered again below. Only a mark that neither store holds was lost with them.
    if (clearTutorial.empty() && hasSavedGame && !PlayerMarks::Has("clearTutorial")) {
        // The tutorial mark was lost with a store, but the city was read: the new-player path stays shut.
        engine::Log::Warning("튜토리얼 기록이 없지만 저장된 도시가 있어 도시로 갑니다");
        PlayerMarks::SetString("clearTutorial", "tutorial_complete");
        clearTutorial = "tutorial_complete";
    }
    if (clearTutorial == "tutorial_complete") {
        StartSceneLoading("LocalMap", "이 동  중", "NOW MOVING");
        return;
    }
    if (!PopUpController::Instance()) {
        engine::Log::Error("팝업이 없어 튜토리얼 여부를 물을 수 없습니다");
        touch = false;
        return;
    }
    engine::Ref<TitleScript> self(this);
    PopUpController::Instance()->ShowPopUp(
        "튜토리얼을 진행하시겠습니까?\n진행한 튜토리얼이 있을 경우 이어서 진행됩니다.",
        [self, clearTutorial] {
            if (self) self->StartTutorial(clearTutorial);
        },
        [self] {
            if (self) self->DeclineTutorial();
        });
}

void TitleScript::StartTutorial(std::string clearTutorial) {
    AnalyticsManager::SendSingle(clearTutorial.empty() ? "Tutorial_start" : "Tutorial_resume");
    if (clearTutorial == "tutorial_battle" || clearTutorial == "tutorial_equipment") {
        clearTutorial = "tutorial_cityManagement";
        PlayerMarks::SetString("clearTutorial", clearTutorial);
    }
    if (clearTutorial.empty() && MainManager::Instance() && !MainManager::Instance()->hasSavedGame)
        MainManager::Instance()->loadedData.clear();
    // The first tutorial is marked begun, so that a start after a quit in it offers it again.
    if (clearTutorial.empty()) PlayerMarks::SetString("clearTutorial", "");
    StartSceneLoading("DialogueScene", "이 동  중", "NOW MOVING");
    if (MainManager::Instance()) MainManager::Instance()->isTutorial = true;
}

void TitleScript::DeclineTutorial() {
    // Only the settings page's reset starts a new game over a city that was read.
    if (MainManager::Instance() && !MainManager::Instance()->hasSavedGame) MainManager::Instance()->loadedData.clear();
    AnalyticsManager::SendSingle("Tutorial_No");
    StartSceneLoading("LocalMap", "이 동  중", "NOW MOVING");
    PlayerMarks::SetString("clearTutorial", "tutorial_complete");
}

void TitleScript::AcceptPolicy() {
    if (policyObj) policyObj->SetActive(false);
    isAccecpt = true;
    acceptedFrame = engine::Time::frameCount;
    PlayerMarks::SetBool("policy", true);
}

void TitleScript::ShowTerm() { P().browser.OpenLink("terms"); }

void TitleScript::ShowPolicy() { P().browser.OpenLink("privacy"); }

void TitleScript::SetResolution() {
    if (engine::Screen::qualityLevel != 0) engine::Screen::SetResolution(1920, 1080, true);
    else engine::Screen::SetResolution(1280, 720, true);
}

// --- The scene ---

namespace {

// A night city of blocks lit by windows, with one building on fire: what the mayor and the hero defend.
void BuildSkyline(engine::GameObject* parent) {
    engine::Random rng(20260101);
    const engine::Color bodies[] = {{0.42f, 0.48f, 0.66f, 1.0f},
                                    {0.50f, 0.52f, 0.70f, 1.0f},
                                    {0.36f, 0.42f, 0.58f, 1.0f},
                                    {0.56f, 0.54f, 0.68f, 1.0f}};
    int index = 0;
    for (int row = 0; row < 3; ++row) {
        float z = 4.0f + 5.0f * static_cast<float>(row);
        for (float x = -22.0f; x <= 22.0f; x += 2.6f + 0.4f * static_cast<float>(row)) {
            float height = rng.Range(2.0f, 5.5f + 2.5f * static_cast<float>(row));
            float width = rng.Range(1.6f, 2.4f);
            engine::GameObject* block = engine::GameObject::Create("Building" + std::to_string(index), parent);
            block->transform.localPosition = {x + rng.Range(-0.4f, 0.4f), 0.0f, z};
            auto* box = block->AddComponent<engine::BoxVisual>();
            box->size = {width, height, 2.0f};
            box->center = {0.0f, height * 0.5f, 0.0f};
            box->SetColor(bodies[index % 4]);
            box->topColor = engine::Color{0.62f, 0.66f, 0.82f, 1.0f};
            // A column of lit windows on the side facing the camera.
            if (row < 2 && index % 2 == 0) {
                for (float wy = 0.8f; wy < height - 0.5f; wy += 1.1f) {
                    engine::GameObject* window = engine::GameObject::Create("Window", block);
                    window->transform.localPosition = {0.0f, wy, -1.02f};
                    auto* pane = window->AddComponent<engine::BoxVisual>();
                    pane->size = {width * 0.55f, 0.45f, 0.05f};
                    pane->SetColor({1.0f, 0.85f, 0.45f, 1.0f});
                    pane->SetEmission({1.0f, 0.82f, 0.40f, 1.0f});
                }
            }
            ++index;
        }
    }
    engine::GameObject* ground = engine::GameObject::Create("Ground", parent);
    auto* groundBox = ground->AddComponent<engine::BoxVisual>();
    // Centred far back, so the painter draws it before the avenue and the blocks.
    groundBox->size = {160.0f, 0.2f, 120.0f};
    groundBox->center = {0.0f, -0.1f, 40.0f};
    groundBox->SetColor({0.22f, 0.24f, 0.32f, 1.0f});
    // The avenue in front of the blocks, with its centre line.
    auto* road = engine::GameObject::Create("Avenue", parent)->AddComponent<engine::BoxVisual>();
    road->size = {120.0f, 0.06f, 3.0f};
    road->center = {0.0f, 0.0f, 0.8f};
    road->SetColor({0.34f, 0.35f, 0.42f, 1.0f});
    for (float x = -30.0f; x <= 30.0f; x += 3.0f) {
        auto* dash = engine::GameObject::Create("LaneMark", parent)->AddComponent<engine::BoxVisual>();
        dash->size = {1.4f, 0.08f, 0.18f};
        dash->center = {x, 0.0f, 0.8f};
        dash->SetColor({0.95f, 0.80f, 0.30f, 1.0f});
        dash->SetEmission({0.6f, 0.5f, 0.15f, 1.0f});
    }
}

engine::Light* MakeLight(const char* name, engine::GameObject* parent, engine::LightType type, engine::Color color,
                         float intensity, float range, glm::vec3 position) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform.localPosition = position;
    auto* light = object->AddComponent<engine::Light>();
    light->type = type;
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    return light;
}

}  // namespace

void BuildTitleScene() {
    EnsureAppServices(true);
    engine::Json texts = LoadTitleTexts();

    // The camera hangs from a rig so that its drifts are small local moves around the view of the city.
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->transform.localPosition = {8.0f, 11.0f, -16.0f};
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", rig);
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {-8.0f, -6.0f, 0.0f};
    cameraObject->transform.localEulerAngles = {-6.0f, 0.0f, 0.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 50.0f;
    camera->backgroundColor = {0.05f, 0.07f, 0.16f, 1.0f};

    // The camera of the letterbox canvas: it draws no world of its own.
    auto* uiCamera = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    uiCamera->cullingMask = 0;
    uiCamera->clearFlags = engine::CameraClear::Nothing;
    uiCamera->depth = 10.0f;

    engine::GameObject* city = engine::GameObject::Create("TitleCity");
    BuildSkyline(city);
    engine::GameObject* lights = engine::GameObject::Create("Lights");
    engine::Light* mainLight = MakeLight("MainLight", lights, engine::LightType::Point, {0.14f, 0.14f, 0.17f, 1.0f},
                                         8.0f, 70.0f, {-2.0f, 15.0f, -6.0f});
    engine::Light* fire1 = MakeLight("FireLight1", lights, engine::LightType::Point, {1.0f, 0.45f, 0.1f, 1.0f}, 1.45f,
                                     9.0f, {9.0f, 3.0f, 2.5f});
    engine::Light* fire2 = MakeLight("FireLight2", lights, engine::LightType::Point, {0.08f, 0.035f, 0.01f, 1.0f},
                                     18.0f, 14.0f, {9.5f, 6.0f, 3.0f});
    engine::Light* red = MakeLight("PoliceLightRed", lights, engine::LightType::Point, {1.0f, 0.1f, 0.1f, 1.0f}, 0.0f,
                                   8.0f, {-40.0f, 15.0f, -17.0f});
    engine::Light* blue = MakeLight("PoliceLightBlue", lights, engine::LightType::Point, {0.1f, 0.3f, 1.0f, 1.0f}, 0.0f,
                                    8.0f, {-40.0f, 15.0f, -17.0f});
    // The burning building the fire lights play on: flames of three tongues over a dark block.
    engine::GameObject* fire = engine::GameObject::Create("Fire", city);
    fire->transform.localPosition = {9.0f, 0.0f, 3.0f};
    auto* burnt = fire->AddComponent<engine::BoxVisual>();
    burnt->size = {2.2f, 3.0f, 2.0f};
    burnt->center = {0.0f, 1.5f, 0.0f};
    burnt->SetColor({0.18f, 0.12f, 0.12f, 1.0f});
    const glm::vec4 tongues[] = {{-0.5f, 3.0f, 0.8f, 1.6f}, {0.2f, 3.0f, 0.9f, 2.3f}, {0.7f, 3.0f, 0.6f, 1.2f}};
    for (const glm::vec4& t : tongues) {
        auto* flame = engine::GameObject::Create("Flame", fire)->AddComponent<engine::BoxVisual>();
        flame->size = {t.z, t.w, t.z};
        flame->center = {t.x, t.y + t.w * 0.5f, 0.0f};
        flame->SetColor({1.0f, 0.45f, 0.08f, 1.0f});
        flame->SetEmission({1.0f, 0.40f + 0.1f * t.z, 0.06f, 1.0f});
    }

    engine::GameObject* canvas = shellui::MakeCanvas("UICanvas", 0);

    // The title picture: the game's name on a banner, gold with a dark outline.
    engine::Image* banner = shellui::Panel(canvas, "TitleBanner", {0.04f, 0.05f, 0.12f, 0.55f}, {0.5f, 1.0f},
                                           {980.0f, 250.0f}, {0.0f, -175.0f});
    banner->raycastTarget = false;
    engine::Image* stripe = shellui::Panel(banner->gameObject, "Stripe", {0.95f, 0.72f, 0.18f, 1.0f}, {0.5f, 0.0f},
                                           {760.0f, 6.0f}, {0.0f, 62.0f});
    stripe->raycastTarget = false;
    engine::Text* name = shellui::Label(banner->gameObject, "GameName", TitleText(texts, "gameName"), 120.0f,
                                        {1.0f, 0.84f, 0.28f, 1.0f}, {0.5f, 0.5f}, {980.0f, 160.0f}, {0.0f, 30.0f});
    name->bold = true;
    name->SetOutline({0.25f, 0.08f, 0.02f, 1.0f});
    name->outlineWidth = 4.0f;
    shellui::Label(banner->gameObject, "Subtitle", TitleText(texts, "subtitle"), 34.0f, {0.86f, 0.90f, 1.0f, 1.0f},
                   {0.5f, 0.0f}, {980.0f, 50.0f}, {0.0f, 32.0f});

    engine::Text* prompt = shellui::Label(canvas, "TouchToStart", TitleText(texts, "touchPrompt"), 34.0f,
                                          {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 0.0f}, {900.0f, 60.0f}, {0.0f, 90.0f});
    prompt->SetOutline({0.0f, 0.0f, 0.0f, 0.8f});

    auto* title = engine::GameObject::Create("TitleScript")->AddComponent<TitleScript>();
    title->policyObj = BuildPolicyPage(canvas, title, texts);
    // The fade covers everything while the title comes up, and lets touches through.
    engine::Image* fade = shellui::StretchPanel(canvas, "fade", engine::Colors::black);
    fade->raycastTarget = false;
    title->fade = fade;

    auto* effect = engine::GameObject::Create("TitleEffect")->AddComponent<TitleEffect>();
    effect->cameraObj = cameraObject;
    effect->mainLight = mainLight->gameObject;
    effect->mainLightCompo = mainLight;
    effect->touchSpr = prompt;
    effect->fireLight1 = fire1;
    effect->fireLight2 = fire2;
    effect->poiceLightRed = red->gameObject;
    effect->poiceLightBlue = blue->gameObject;
}
