// The city's settings page and its full data reset.
#include "city/ui/SettingPage.h"

#include "city/growth/InvestController.h"
#include "city/map/LocalMapCameraController.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/services/SoundController.h"
#include "core/shell/AppServices.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
// Keeps the settings controls, the stored preferences and the running game in step, and carries
// out the full reset. Opening the page copies the current state into the controls silently; after
// that each control changes MainManager or SoundController, and closing the page saves the
// preferences. Post-processing has its live value in MainManager's enablePP, which
// ShowPostprocessing spreads to the preference, the button and the camera. The reset asks twice,
// then replaces the game state, deletes the cloud entries and loads the title scene. Build creates
// the page hidden and wires its controls to these methods.
engine::Platform& P() { return engine::Platform::Get(); }

const engine::Color kPageColor{0.07f, 0.09f, 0.14f, 0.94f};
const engine::Color kBoxColor{0.13f, 0.16f, 0.24f, 1.0f};
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kDangerColor{0.70f, 0.20f, 0.20f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kSwitchOnColor{0.18f, 0.55f, 0.30f, 1.0f};  // the post-processing button while it is on
}  // namespace

// --- Showing the page ---

void SettingPage::OnEnable() {
    // This order matters: the live enablePP is written to the preference first, and
    // ShowGraphicToggles then reads that preference back. The other way round, an older stored
    // value would overwrite the live one.
    ShowPostprocessing();
    ShowGraphicToggles();
    if (SoundController* sound = SoundController::Instance()) {
        // The sliders take their position from what is playing now. Setting it silently keeps
        // ChangeBGMVolume and ChangeSFXVolume from running just because the page opened.
        if (sliderBGM) sliderBGM->SetValueWithoutNotify(sound->BGMSource().Volume());
        if (sliderSFX) sliderSFX->SetValueWithoutNotify(sound->sfxSource().Volume());
    }
}

// The controls only set preferences while the page is open, the sliders at every move, so the save
// is done once, on closing.
void SettingPage::OnDisable() { P().prefs.Save(); }

void SettingPage::ShowPostprocessing() {
    // Without a MainManager post-processing counts as off, and the preference, button and caption
    // all follow that.
    const bool on = MainManager::Instance() && MainManager::Instance()->enablePP;
    P().prefs.SetInt("postprocessing", on ? 1 : 0);
    // The button keeps its white caption readable: green while on, the page's blue while off.
    if (imageGraphicPostprocessingBtn) imageGraphicPostprocessingBtn->color = on ? kSwitchOnColor : kButtonColor;
    if (textPostprocessing) textPostprocessing->SetText(on ? "켜짐" : "꺼짐");
    // The camera rig joins the scene after the pages are built: found on first use.
    if (!lmcc)
        if (engine::GameObject* camera = engine::World::Get().Find("MainCamera"))
            lmcc = camera->GetComponent<LocalMapCameraController>();
    // The camera is told last, after enablePP has been stored and shown. If no rig has been found,
    // this step is left out and the next call looks for it again.
    if (LocalMapCameraController* camera = lmcc.Get()) camera->SetPostProcessing();
}

void SettingPage::ShowGraphicToggles() {
    // An unset preference reads as 0, so a new player sees the low setting chosen. Both toggles
    // are set silently, as showing the choice must not apply it again.
    const bool high = P().prefs.GetInt("graphic", 0) != 0;
    if (toggleGraphicHigh) toggleGraphicHigh->SetIsOnWithoutNotify(high);
    if (toggleGraphicLow) toggleGraphicLow->SetIsOnWithoutNotify(!high);
    // Goes from the preference to the live value, the opposite direction to ShowPostprocessing,
    // which follows at once to bring the button and camera in line.
    if (MainManager::Instance()) MainManager::Instance()->enablePP = P().prefs.GetInt("postprocessing", 0) == 1;
    ShowPostprocessing();
}

// --- The controls ---

void SettingPage::SetGraphicLow() {
    if (MainManager::Instance()) MainManager::Instance()->SetGraphicLow();
}

void SettingPage::SetGraphicHigh() {
    if (MainManager::Instance()) MainManager::Instance()->SetGraphicHigh();
}

void SettingPage::TogglePostprocessing() {
    // Only the live value is flipped here; ShowPostprocessing stores it and updates the button,
    // caption and camera.
    if (MainManager::Instance()) MainManager::Instance()->enablePP = !MainManager::Instance()->enablePP;
    ShowPostprocessing();
}

void SettingPage::ChangeBGMVolume() {
    if (!sliderBGM) return;
    // The value is read from the slider itself, as the listener drops the number it is given. It
    // is stored even when there is no SoundController to apply it to.
    const float volume = sliderBGM->Value();
    if (SoundController::Instance()) SoundController::Instance()->BGMSource().SetVolume(volume);
    P().prefs.SetFloat("BGMVolume", volume);
}

void SettingPage::ChangeSFXVolume() {
    if (!sliderSFX) return;
    const float volume = sliderSFX->Value();
    if (SoundController::Instance()) SoundController::Instance()->sfxSource().SetVolume(volume);
    P().prefs.SetFloat("SFXVolume", volume);
}

void SettingPage::TouchBack() {
    if (GameManager* gm = GameManager::Instance()) {
        // Closing the page lets news messages appear and the city scroll again.
        NewsQueue::Instance()->canShowMessage = true;
        gm->blockCityScroll = false;
    }
    // Hiding the page also brings on OnDisable, which saves the preferences changed while it was
    // open.
    gameObject->SetActive(false);
    // The HUD hid its buttons when it opened the page: its way back brings them again.
    if (LocalMapUIViewController* hud = LocalMapUIViewController::Instance()) hud->TouchToMain();
}

void SettingPage::ShowInformation() {
    if (boxInformation) boxInformation->SetActive(true);
}

void SettingPage::HideInformation() {
    if (boxInformation) boxInformation->SetActive(false);
}

// The three links are passed to the browser by name; the page itself holds no address.
void SettingPage::linkCafe() { P().browser.OpenLink("cafe"); }
void SettingPage::ShowTerm() { P().browser.OpenLink("terms"); }
void SettingPage::ShowPolicy() { P().browser.OpenLink("privacy"); }

// --- Full data reset ---

void SettingPage::BtnInitialize() {
    PopUpController* popups = PopUpController::Instance();
    // With no way to ask, the button logs an error and leaves the data alone rather than resetting
    // unasked.
    if (!popups) {
        engine::Log::Error("팝업이 없어 데이터 초기화를 물을 수 없습니다");
        return;
    }
    engine::Ref<SettingPage> self(this);
    // The second question is opened from the first one's OK, so both must be accepted in turn;
    // refusing either runs an empty callback and changes nothing.
    popups->ShowPopUp(kResetFirstQuestion,
                      [self] {
                          // Checked anew, since the answer comes later and the page or the popup
                          // controller may be gone by then.
                          if (!self || !PopUpController::Instance()) return;
                          PopUpController::Instance()->ShowPopUp(kResetSecondQuestion,
                                                                 [self] {
                                                                     if (self) self->InitializeAllData();
                                                                 },
                                                                 {});
                      },
                      {});
}

void SettingPage::InitializeAllData() {
    GameManager* gm = GameManager::Instance();
    // Tested before anything is touched, so a missing game state leaves the marks, the city and
    // the cloud entries as they were.
    if (!gm) {
        engine::Log::Error("게임 상태가 없어 데이터를 초기화할 수 없습니다");
        return;
    }
    auto& cloud = P().cloud;
    // The tutorial mark is kept through PlayerMarks, so it is cleared here on its own.
    PlayerMarks::SetString("clearTutorial", "");

    // A truly new game: the first map with its seeded peace as the first start makes it, every other
    // part from its template (the build queue and the hero challenge too), the money counters from the
    // new record and the investment levels of a new game, so no closing save or "getMoney" brings any
    // of the old game back.
    engine::Json firstMap = GameManager::EmptyPart("MapData");
    // The blank map serves only when no loader exists; otherwise the loader's first start takes
    // its place.
    if (LocalMapLoader* loader = LocalMapLoader::Instance()) firstMap = loader->FirstStart();
    else engine::Log::Warning("도시 지도가 없어 첫 지도를 평화 값 없이 만듭니다");
    gm->ReplaceWithNewGame(firstMap);
    InvestController::ResetLevels();

    // The cloud entries go after the state in memory has been replaced, so a save made from here
    // on would write the new game.
    cloud.Delete("SAVE_DB");
    cloud.Delete("HAS_SAVE_DB");
    // The flags are changed before the title scene is requested, so code running there does not
    // meet the values of the old city.
    if (MainManager* main = MainManager::Instance()) {
        main->isDataExist = false;
        main->hasSavedGame = false;  // the one way to a new game over a city that was read
        main->isTryInit = true;
    }
    engine::Log::Info("모든 데이터를 초기화했습니다");
    StartSceneLoading("Title", "", "");
}

// --- The page's objects ---

namespace {


engine::Button* PageButton(engine::GameObject* parent, SettingPage* page, const std::string& name,
                           const std::string& caption, engine::Color color, glm::vec2 size, glm::vec2 position,
                           void (SettingPage::*operation)()) {
    // No callback is given to MakeButton; the click is added below with the page as the listener's
    // owner and calls whichever member function was passed in. Positions count from the centre of
    // the parent.
    engine::Button* button = shellui::MakeButton(parent, name, caption, color, {0.5f, 0.5f}, size, position, nullptr);
    button->OnClick().AddListener(page, [page, operation] { (page->*operation)(); });
    return button;
}

engine::Toggle* GraphicToggle(engine::GameObject* parent, SettingPage* page, const std::string& name,
                              const std::string& caption, glm::vec2 position, void (SettingPage::*operation)()) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetFixed({0.5f, 0.5f}, {56.0f, 56.0f}, position);
    auto* toggle = object->AddComponent<engine::Toggle>();
    // The two toggles are one choice: turning one on turns the other off, and the one that is on
    // stays on when tapped again.
    toggle->onValueChanged.AddListener(page, [page, toggle, operation](bool on) {
        // The partner is looked up at each change, not when the toggle is built: Build stores a
        // toggle in the page only after this function returns, and the low one is made before the
        // high one exists.
        engine::Toggle* other =
            toggle == page->toggleGraphicLow.Get() ? page->toggleGraphicHigh.Get() : page->toggleGraphicLow.Get();
        if (on) {
            // Tapping high while low is on arrives here with on true: low goes off silently, so
            // its own listener does not run, and then SetGraphicHigh is called.
            if (other) other->SetIsOnWithoutNotify(false);
            (page->*operation)();
        } else if (!other || !other->IsOn()) {
            // Tapping high again arrives with on false while low is off too, so high is put back
            // on silently and the graphics setting is not applied a second time.
            toggle->SetIsOnWithoutNotify(true);
        }
    });
    // The caption is centred 96 to the right: for a toggle at -240 the box ends at -212 and the
    // caption, 120 wide, starts at -204.
    shellui::Label(parent, name + "Caption", caption, 26.0f, engine::Colors::white, {0.5f, 0.5f}, {120.0f, 56.0f},
                   position + glm::vec2(96.0f, 0.0f));
    return toggle;
}

engine::Slider* VolumeSlider(engine::GameObject* parent, SettingPage* page, const std::string& name,
                             const std::string& caption, glm::vec2 position, void (SettingPage::*operation)()) {
    // The caption is centred 260 to the left: with the slider at 40 and 360 wide, its left edge
    // and the caption's right edge meet at -140.
    shellui::Label(parent, name + "Caption", caption, 26.0f, engine::Colors::white, {0.5f, 0.5f}, {160.0f, 48.0f},
                   position - glm::vec2(260.0f, 0.0f));
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(object)->SetFixed({0.5f, 0.5f}, {360.0f, 36.0f}, position);
    auto* slider = object->AddComponent<engine::Slider>();
    // The range is that of the volume itself, so the value goes to the sound source and the
    // preference without conversion.
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    // The operation reads the slider through the page. Until Build has stored the slider there, a
    // change finds a null reference and does nothing.
    slider->onValueChanged.AddListener(page, [page, operation](float) { (page->*operation)(); });
    return slider;
}

}  // namespace

SettingPage* SettingPage::Build(LocalMapUIViewController& hud) {
    engine::GameObject* root = engine::GameObject::Create("SettingPage", hud.gameObject);
    // Hidden before the component is added, so that OnEnable has its controls in place when the
    // HUD first shows the page.
    root->SetActive(false);
    engine::RectTransform::Of(root)->SetStretch();
    auto* back = root->AddComponent<engine::Image>();
    back->color = kPageColor;
    auto* page = root->AddComponent<SettingPage>();

    engine::Text* title =
        shellui::Label(root, "Title", "설정", 40.0f, kGold, {0.5f, 1.0f}, {400.0f, 70.0f}, {0.0f, -60.0f});
    title->bold = true;
    PageButton(root, page, "TouchBack", "닫기", kButtonColor, {140.0f, 64.0f}, {680.0f, 300.0f},
               &SettingPage::TouchBack);

    // Graphics and post-processing.
    shellui::Label(root, "GraphicCaption", "그래픽", 28.0f, kGold, {0.5f, 0.5f}, {160.0f, 48.0f}, {-420.0f, 180.0f});
    page->toggleGraphicLow =
        GraphicToggle(root, page, "SetGraphicLow", "낮음", {-240.0f, 180.0f}, &SettingPage::SetGraphicLow);
    page->toggleGraphicHigh =
        GraphicToggle(root, page, "SetGraphicHigh", "높음", {0.0f, 180.0f}, &SettingPage::SetGraphicHigh);
    engine::Button* pp = PageButton(root, page, "TogglePostprocessing", "후처리", kButtonColor, {200.0f, 60.0f},
                                    {300.0f, 180.0f}, &SettingPage::TogglePostprocessing);
    // The button's own image is kept because ShowPostprocessing recolours it. The caption made
    // below starts as off and is rewritten on the first showing.
    page->imageGraphicPostprocessingBtn = pp->gameObject->GetComponent<engine::Image>();
    page->textPostprocessing = shellui::Label(root, "textPostprocessing", "꺼짐", 26.0f, kGold, {0.5f, 0.5f},
                                              {100.0f, 60.0f}, {460.0f, 180.0f});

    // Volumes.
    page->sliderBGM =
        VolumeSlider(root, page, "ChangeBGMVolume", "배경음", {40.0f, 80.0f}, &SettingPage::ChangeBGMVolume);
    page->sliderSFX =
        VolumeSlider(root, page, "ChangeSFXVolume", "효과음", {40.0f, 10.0f}, &SettingPage::ChangeSFXVolume);

    // Information, links and the reset.
    const float row = -110.0f;
    PageButton(root, page, "ShowInformation", "정보", kButtonColor, {180.0f, 64.0f}, {-500.0f, row},
               &SettingPage::ShowInformation);
    PageButton(root, page, "linkCafe", "커뮤니티", kButtonColor, {180.0f, 64.0f}, {-300.0f, row},
               &SettingPage::linkCafe);
    PageButton(root, page, "ShowTerm", "이용약관", kButtonColor, {180.0f, 64.0f}, {-100.0f, row},
               &SettingPage::ShowTerm);
    PageButton(root, page, "ShowPolicy", "개인정보 처리방침", kButtonColor, {280.0f, 64.0f}, {150.0f, row},
               &SettingPage::ShowPolicy);
    PageButton(root, page, "BtnInitialize", "데이터 초기화", kDangerColor, {220.0f, 64.0f}, {420.0f, row},
               &SettingPage::BtnInitialize);

    engine::Image* box = shellui::Panel(root, "boxInformation", kBoxColor, {0.5f, 0.5f}, {760.0f, 360.0f});
    engine::Text* info = shellui::Label(box->gameObject, "Text", "시장과 영웅\n도시를 세우고 빌런으로부터 지켜 주세요.",
                                        28.0f, engine::Colors::white, {0.5f, 0.5f}, {700.0f, 220.0f}, {0.0f, 40.0f});
    info->wrap = true;
    // The OK button is a child of the box, so it disappears together with it.
    PageButton(box->gameObject, page, "HideInformation", "확인", kButtonColor, {160.0f, 60.0f}, {0.0f, -130.0f},
               &SettingPage::HideInformation);
    page->boxInformation = box->gameObject;
    box->gameObject->SetActive(false);

    // The HUD is given the root, which is the object it has to switch on; TouchBack switches the
    // same object off.
    hud.settingPageObj = root;
    return page;
}
