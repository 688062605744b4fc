// The city HUD's battle flow: the battle button, the chosen location with its blink, the boss warning,
// the start of the battle and the way back; and the objects the flow uses.
#include "battle/EventLoader.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/ui/BattleStartPage.h"
#include "city/map/LocalMapCameraController.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/SelectBattleLocation.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/services/SoundController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/QuadVisual.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Selectable.h"

namespace {

// The blink of the battle area: a step every 0.05 s between these values.
constexpr float kBlinkStepSeconds = 0.05f;
constexpr float kBlinkStep = 0.005f;
constexpr float kBlinkLow = 0.2f;
constexpr float kBlinkHigh = 0.5f;
// The music of the boss warning.
constexpr const char* kBossWarningMusic = "bossMeet";
// Side of the tinted battle area in tiles.
constexpr int kBattleAreaSide = 5;
// The battle-zone marker lies just above the ground of the chosen road.
constexpr float kBattleZoneHeight = 0.05f;

LocalMapCameraController* CityCamera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject->GetComponent<LocalMapCameraController>() : nullptr;
}

void Show(engine::GameObject* object, bool show) {
    if (object) object->SetActive(show);
}

}  // namespace

void LocalMapUIViewController::TouchBtnBattleLocation() {
    Show(uIBtnGroup.Get(), false);
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->levelAffiPower = 1.0f;
        battle->levelAffiHealth = 1.0f;
        battle->isChallengeBattle = false;
    }
    if (BattleLocationCalculator::bossBattleCheck && BattleLocationCalculator::bossBattleCheck()) {
        StartRoutine(ShowWarningRoutine(false, 0));
        return;
    }
    if (BattleLocationCalculator* calculator = battleLocationCalculator.Get()) calculator->ShowRoadPeaceAverage();
}

void LocalMapUIViewController::SelectBattleLocation() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    Show(selectBattleLocation.Get(), false);
    Show(missionBoxObj.Get(), true);
    if (engine::GameObject* page = missionBoxObj.Get())
        if (engine::GameObject* start = page->FindChild("TouchBtnBattleStart"))
            if (auto* button = start->GetComponent<engine::Button>()) button->interactable = true;
    const MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) return;
    if (LocalMapCameraController* camera = CityCamera())
        camera->SetCameraToBattleLocation(battle->realBattleLocationVector);
    if (engine::GameObject* zone = battleZoneObj.Get()) {
        zone->SetActive(true);
        zone->transform.SetPosition(
            {battle->realBattleLocationVector.x, kBattleZoneHeight, battle->realBattleLocationVector.z});
    }
    if (engine::QuadVisual* marker = battleZoneSpr.Get()) marker->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
}

void LocalMapUIViewController::ChangeBuilidngColorBlink() {
    brightValue = 0.0f;
    sign = 1;
    StartRoutine(BlinkRoutine());
}

engine::Routine LocalMapUIViewController::BlinkRoutine() {
    for (;;) {
        co_await engine::Wait(kBlinkStepSeconds);
        brightValue += static_cast<float>(sign) * kBlinkStep;
        if (brightValue >= kBlinkHigh) {
            brightValue = kBlinkHigh;
            sign = -1;
        } else if (brightValue <= kBlinkLow) {
            brightValue = kBlinkLow;
            sign = 1;
        }
        if (LocalMapLoader* loader = LocalMapLoader::Instance())
            loader->SetColorBattleTile(kBattleAreaSide, true, engine::ColorFromHSV(0.0f, 1.0f, brightValue));
        if (engine::QuadVisual* marker = battleZoneSpr.Get()) marker->SetColor({1.0f, 1.0f, 1.0f, brightValue});
    }
}

void LocalMapUIViewController::TouchSelectVillain(int bossNum) {
    DisableBlur();
    // A hero challenge is never the story battle of the level, whatever the gauge shows.
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->isChallengeBattle = true;
        battle->isStoryBattle = false;
        battle->isBossBattle = false;
    }
    Show(uIBtnGroup.Get(), false);
    StartRoutine(ShowWarningRoutine(true, bossNum));
}

engine::Routine LocalMapUIViewController::ShowWarningRoutine(bool isHeroChallenge, int bossNum) {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    Show(warningGroup.Get(), true);
    if (SoundController::Instance()) SoundController::Instance()->PlayBGM(kBossWarningMusic, true);
    if (warningSpr) engine::DOFade(warningSpr.Get(), 1.0f, delay);
    if (redSpr) engine::DOFade(redSpr.Get(), 0.2f, delay);
    co_await engine::Wait(1.0);
    if (warningSpr) engine::DOFade(warningSpr.Get(), 0.0f, delay);
    if (redSpr) engine::DOFade(redSpr.Get(), 0.0f, delay);
    co_await engine::Wait(1.0);
    if (GameEventManager::Instance()) GameEventManager::Instance()->SaveBattleLocationStory(isHeroChallenge, bossNum);
    LocalMapLoader* loader = LocalMapLoader::Instance();
    Show(warningGroup.Get(), false);
    if (!loader || !loader->SetBattleLocationRandom()) {
        // No road to fight on: back to the map rather than a battle nowhere.
        TouchToMainForBattle();
        co_return;
    }
    SelectBattleLocation();
    ChangeBuilidngColorBlink();
}

void LocalMapUIViewController::TouchBtnBattleStart() {
    // A hero challenge starts as a challenge whatever set the story flags since it was chosen.
    if (MainBattleManager* battle = MainBattleManager::Instance(); battle && battle->isChallengeBattle) {
        battle->isStoryBattle = false;
        battle->isBossBattle = false;
    }
    if (EventLoader* loader = eventLoader.Get()) loader->CallEvent();
    else engine::Log::Error("EventLoader가 없어 전투를 시작하지 못했습니다");
}

void LocalMapUIViewController::TouchToMainForBattle() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
    // The boss warning's music ends with the way back; the city's music player takes over.
    if (SoundController* sound = SoundController::Instance()) sound->StopBGMIfPlaying(kBossWarningMusic);
    Show(uIBtnGroup.Get(), true);
    Show(missionBoxObj.Get(), false);
    if (LocalMapCameraController* camera = CityCamera()) camera->ResetCameraView();
    StopAllRoutines();
    if (engine::QuadVisual* marker = battleZoneSpr.Get()) engine::TweenSystem::Kill(marker);
    Show(battleZoneObj.Get(), false);
    if (LocalMapLoader* loader = LocalMapLoader::Instance())
        loader->SetColorBattleTile(kBattleAreaSide, false, engine::Colors::black);
}

// --- The flow's objects ---

namespace {

const engine::Color kPanelColor{0.08f, 0.10f, 0.16f, 0.88f};
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};

}  // namespace

void BuildBattleFlow(LocalMapUIViewController& hud) {
    engine::GameObject* canvas = hud.gameObject;

    // The picker: a banner over the map with its way back.
    engine::Image* picker =
        shellui::Panel(canvas, "SelectBattleLocation", kPanelColor, {0.5f, 1.0f}, {700.0f, 90.0f}, {0.0f, -130.0f});
    shellui::Label(picker->gameObject, "textGuide", "출동할 지역을 선택하세요", 30.0f, engine::Colors::white,
                   {0.5f, 0.5f}, {480.0f, 80.0f}, {-90.0f, 0.0f});
    auto* select = picker->gameObject->AddComponent<SelectBattleLocation>();
    select->lmuivc = &hud;
    engine::Ref<SelectBattleLocation> selectRef(select);
    shellui::MakeButton(picker->gameObject, "ReturnToMain", "돌아가기", kButtonColor, {1.0f, 0.5f}, {150.0f, 64.0f},
                        {-90.0f, 0.0f}, [selectRef] {
                            if (selectRef) selectRef->ReturnToMain();
                        });
    picker->gameObject->SetActive(false);
    hud.selectBattleLocation = picker->gameObject;

    auto* calculator = canvas->AddComponent<BattleLocationCalculator>();
    calculator->selectBattleLocationObj = picker->gameObject;
    hud.battleLocationCalculator = calculator;

    BattleStartPage::Build(hud);

    // The boss warning: a red wash and the warning band, both faded in and out.
    engine::GameObject* warning = engine::GameObject::Create("warningGroup", canvas);
    engine::RectTransform::Of(warning)->SetStretch();
    engine::Image* red = shellui::StretchPanel(warning, "redSpr", {1.0f, 0.0f, 0.0f, 0.0f});
    red->raycastTarget = false;
    engine::Image* band =
        shellui::Panel(warning, "warningSpr", {0.1f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, {1600.0f, 160.0f});
    band->raycastTarget = false;
    shellui::Label(band->gameObject, "textWarning", "WARNING", 72.0f, {1.0f, 0.85f, 0.2f, 1.0f}, {0.5f, 0.5f},
                   {800.0f, 140.0f})
        ->raycastTarget = false;
    warning->SetActive(false);
    hud.warningGroup = warning;
    hud.warningSpr = band;
    hud.redSpr = red;

    // The battle-zone marker over the map and the loader that starts the battle.
    engine::GameObject* zone = engine::GameObject::Create("battleZoneObj");
    auto* marker = zone->AddComponent<engine::QuadVisual>();
    marker->size = {kCellSize * 5.0f, kCellSize * 5.0f};
    marker->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    zone->SetActive(false);
    hud.battleZoneObj = zone;
    hud.battleZoneSpr = marker;
    hud.eventLoader = engine::GameObject::Create("EventLoader")->AddComponent<EventLoader>();
}
