// The city HUD: displays, the page hub and its way back, the sub story offer, HP recovery for a
// rewarded video and the "new" marks of looked-at items.
#include "city/ui/LocalMapUIViewController.h"

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapCameraController.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/CityPages.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/SelectBattleLocation.h"
#include "combat/state/MainBattleManager.h"
#include "core/clock/TimeController.h"
#include "core/events/EventManager.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/CheckNetwork.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "core/state/ModelTint.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "items/HeroStats.h"

// Keeps the city HUD in step with the game's state and lets one page at a time take over the map.
// Bus events and the first display refresh the counters, while every frame works out the current
// mode from which objects are active, publishes it and fades the HUD's boxes to match. The buttons
// built here run their operation through FromMap, so a tap counts only while nothing else is open.
// OpenPage hides the bottom buttons and holds scrolling and news; TouchToMain gives all of that
// back. BuildCityHudAndPages makes the HUD first, since the pages are built onto it.
std::string RecoverTimeText(int remainTime) { return fmt::format("{:02}:{:02}", remainTime / 60, remainTime % 60); }

// The points are rounded to a whole number before they are shown: a ratio of 0.333 with a health
// of 50 is 16.65, shown as 17 of 50.
std::string HpText(float hpRatio, float health) {
    const float hp = static_cast<float>(RoundHalfEven(hpRatio * health));
    return fmt::format("{} / {}", hp, health);
}

// Gives 0 to 100 for a ratio of 0 to 1. It starts from the same rounded points as HpText, so bar
// and text agree: 0.333 of 50 rounds to 17, which gives 34 rather than 33.3. A health of 0 returns
// an empty bar instead of dividing by it.
float HpGaugeScale(float hpRatio, float health) {
    if (health == 0.0f) return 0.0f;
    const float hp = static_cast<float>(RoundHalfEven(hpRatio * health));
    return hp / health * 100.0f;
}

void LocalMapUIViewController::Awake() { ClaimFirst(this); }

// The instance is compared before it is released, since afterwards the test could no longer tell
// whether this HUD held the mode. A HUD that is not the instance leaves the shared mode alone.
void LocalMapUIViewController::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
    if (Instance() == this) GameModes::cityMode = GameModes::CityMode::Map;
    ReleaseInstance(this);
}

void LocalMapUIViewController::OnEnable() {
    // Listens whenever it is enabled, so a HUD disabled and enabled again still follows the money and
    // the hours; what changed while it was off shows at once.
    EventManager& bus = EventManager::Instance();
    // Dropping this HUD's own listeners first keeps one handler for each event, however often it
    // is enabled.
    bus.UnlistenAll(this);
    bus.Listen("changeTime", this, [this](const std::string&, engine::Object*, const EventParam&) {
        SetPopulation();
        SetCityLevel();
    });
    bus.Listen("getMoney", this,
               [this](const std::string&, engine::Object*, const EventParam&) { SetCashMaterialCrystal(); });
    // The side story's reward was taken: its button goes, so the reward is paid once.
    bus.Listen(kIlsangStoryRewardedEvent, this,
               [this](const std::string&, engine::Object*, const EventParam&) { CheckShowIlsangStoryBtn(); });
    // Still false on the enable that comes before Start, which does the first display itself.
    if (started) {
        SetCashMaterialCrystal();
        SetPopulation();
        SetCityLevel();
    }
}

void LocalMapUIViewController::OnDisable() { EventManager::Instance().UnlistenAll(this); }

// The flag is set first, so that later enables refresh the counters. HP is not shown here but a
// moment later, in LateDisplay.
void LocalMapUIViewController::Start() {
    started = true;
    SetCashMaterialCrystal();
    SetPopulation();
    SetCityLevel();
    StartRoutine(LateDisplay());
    CheckShowIlsangStoryBtn();
    CheckShowHeroChallenge(false);
}

// The first display of the HP, just after Start. Population and level are read a second time, so a
// value set during the short wait shows without waiting for the next "changeTime".
engine::Routine LocalMapUIViewController::LateDisplay() {
    co_await engine::Wait(0.01);
    SetRemainHP();
    SetPopulation();
    SetCityLevel();
}

// Without a clock the labels keep their last text.
void LocalMapUIViewController::Update() {
    const TimeController* clock = TimeController::Instance();
    if (!clock) return;
    if (textTime) textTime->SetText(fmt::format("{:02}:{:02}", clock->timeHour, clock->timeMinute));
    if (textAMPM) textAMPM->SetText(clock->isAM ? "AM" : "PM");
}

// The mode is derived anew each frame from what is open, so code that opens or closes a page need
// not report it. Only the registered instance writes the shared mode, but each HUD covers its own
// boxes by the mode it found itself.
void LocalMapUIViewController::LateUpdate() {
    const GameModes::CityMode mode = CurrentMode();
    if (Instance() == this) GameModes::cityMode = mode;
    CoverBoxes(mode);
}

// --- One mode at a time ---

namespace {

// Looks at the object's own active flag and not at its parents'. An unset reference counts as
// closed.
bool Open(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

}  // namespace

// The first match wins, so the order of the tests is a ranking: a construction pick is reported
// even while the construction page is active, and an inspected building even while a page is.
GameModes::CityMode LocalMapUIViewController::CurrentMode() const {
    using Mode = GameModes::CityMode;
    if (const ConstPageController* page = ConstPageController::Instance())
        if (page->tileSelect && page->tileSelect->gameObject->ActiveSelf()) return Mode::ConstructionPick;
    if (Open(buildingInfo)) return Mode::BuildingInspect;
    if (Open(selectBattleLocation) || Open(missionBoxObj) || Open(warningGroup)) return Mode::BattleLocation;
    // A page missing from these tests would count as the bare map: the HUD's buttons would still
    // answer behind it and the side boxes would stay visible.
    for (const engine::Ref<engine::GameObject>* page :
         {&informationObj, &storePageObj, &inventoryPageObj, &constPageObj, &boxConstPage, &researchPageObj,
          &settingPageObj, &mayorBonusObj, &investPageObj, &heroChallengeObj, &villainPageObj, &noticePageObj})
        if (Open(*page)) return Mode::Page;
    if (Open(boxRecoveryPage) || Open(lotteryObj)) return Mode::Page;
    return Mode::Map;
}

// The mode is worked out at the tap, not read from the value stored by the last LateUpdate. Of two
// page buttons tapped in the same frame, the second therefore finds the first one's page open and
// does nothing.
void LocalMapUIViewController::FromMap(void (LocalMapUIViewController::*operation)()) {
    if (CurrentMode() == GameModes::CityMode::Map) (this->*operation)();
}

// Gives the box a CanvasGroup if it has none, because CoverBoxes works through that group and
// passes over a box without one. With pagesOnly the box gives way to pages alone; a null box is
// ignored.
void LocalMapUIViewController::AddCoveredBox(engine::GameObject* box, bool pagesOnly) {
    if (!box) return;
    if (!box->GetComponent<engine::CanvasGroup>()) box->AddComponent<engine::CanvasGroup>();
    coveredBoxes.push_back({box, pagesOnly});
}

void LocalMapUIViewController::CoverBoxes(GameModes::CityMode mode) {
    // A popup covers the boxes too, though the mode under it goes on.
    const PopUpController* popups = PopUpController::Instance();
    // Asked once for all boxes. Without a popup controller no popup counts as open.
    const bool popupOpen = popups && !popups->OpenPopups().empty();
    for (const CoveredBox& entry : coveredBoxes) {
        engine::GameObject* box = entry.box.Get();
        auto* group = box ? box->GetComponent<engine::CanvasGroup>() : nullptr;
        if (!group) continue;
        // The popup test belongs to the second branch only. With a popup over the bare map, a
        // pagesOnly box such as the top bar stays and the side buttons go; during a battle
        // location pick it is the same, as that mode is neither Page nor Map.
        const bool covered = entry.pagesOnly ? mode == GameModes::CityMode::Page
                                             : mode != GameModes::CityMode::Map || popupOpen;
        // Covering changes the group and never the box's active flag, so a box that other code has
        // switched off, as TouchBtnConst does with sideUI, is not switched on again by uncovering.
        // An invisible box must also stop taking taps, hence the other two settings.
        group->alpha = covered ? 0.0f : 1.0f;
        group->blocksRaycasts = !covered;
        group->interactable = !covered;
    }
}

// --- Displays ---

namespace {

// Relies on CurrencyButton making the amount before the caption; with the two swapped, the number
// would overwrite the caption. A missing button or label gives null, which CountTo accepts.
engine::Text* AmountLabel(engine::GameObject* button) {
    engine::GameObject* label = button ? button->Child(0) : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

// With no MainManager to run the count, the number is written at once.
void CountTo(engine::Text* label, int value) {
    if (!label) return;
    if (MainManager* main = MainManager::Instance()) main->CountUpDownNumber(label, value);
    else label->SetText(MainManager::NumberFormat(value));
}

}  // namespace

void LocalMapUIViewController::SetCashMaterialCrystal() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    CountTo(AmountLabel(btnMoney.Get()), gm->nowGold);
    CountTo(AmountLabel(btnMaterial.Get()), gm->nowMaterial);
    CountTo(AmountLabel(btnCrystal.Get()), gm->nowCrystal);
    engine::Json record = gm->dataJSON["ID"];
    record["CASH"] = gm->nowGold;
    record["MATERIAL"] = gm->nowMaterial;
    record["CRYSTAL"] = gm->nowCrystal;
}

// Without an economy the label keeps its last number.
void LocalMapUIViewController::SetPopulation() {
    if (const CityEconomy* economy = CityEconomy::Instance())
        CountTo(textPopulation.Get(), economy->currentCityPopulation);
}

void LocalMapUIViewController::SetCityLevel() {
    GameManager* gm = GameManager::Instance();
    if (gm && textCityLevel) textCityLevel->SetText(std::to_string(gm->dataJSON["ID"]["CITY_LEVEL"].AsInt()));
}

// HP is stored as a share of the health stat, so the points follow a change of that stat while the
// ratio stays. A ratio of 0.5 with a health of 200 shows 100 of 200 and a gauge scale of 50.
void LocalMapUIViewController::SetRemainHP() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const float health = HeroStats::Instance()->finalStat.Get("health");
    const float ratio = gm->dataJSON["ID"]["HPRATIO"].AsFloat();
    if (textHp) textHp->SetText(HpText(ratio, health));
    // The text changes at once, while the bar slides to its new width over a second.
    if (hpGauge) engine::DOScaleX(hpGauge.Get(), HpGaugeScale(ratio, health), 1.0f);
}

// The battle and recovery buttons share one place on the right side, so one is shown exactly when
// the other is hidden. The challenge button is hidden in both directions; showing it is left to
// CheckShowHeroChallenge.
void LocalMapUIViewController::EnterFullRecover(bool isEnterRecover) {
    if (btnBattleStart) btnBattleStart->SetActive(!isEnterRecover);
    if (btnFullRecover) btnFullRecover->SetActive(isEnterRecover);
    if (heroChallengeBtnObj) heroChallengeBtnObj->SetActive(false);
    // The countdown is over: no time left stays on the HUD.
    if (!isEnterRecover && textRemainRecoverTime) textRemainRecoverTime->SetText("");
}

void LocalMapUIViewController::ChangeRemainRecoverTime(int remainTime) {
    // Minutes are not carried into hours: 125 shows as 02:05 and 3700 as 61:40.
    if (textRemainRecoverTime) textRemainRecoverTime->SetText(RecoverTimeText(remainTime));
}

namespace {

// With no MainManager no tutorial is taken to run.
bool TutorialRuns() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }

}  // namespace

// The challenge needs at least one cleared boss and is withheld during the tutorial and while the
// hero recovers.
void LocalMapUIViewController::CheckShowHeroChallenge(bool nowRecover) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !heroChallengeBtnObj) return;
    heroChallengeBtnObj->SetActive(gm->dataJSON["ID"]["CLEAR_BOSS"].AsInt() > 0 && !TutorialRuns() && !nowRecover);
}

// Each cleared boss allows one more side story. With NORMAL_EVENT 2 and CLEAR_BOSS 2 the button
// shows and TouchSubStory offers chapter 3; once NORMAL_EVENT is 3, it stays hidden until
// CLEAR_BOSS reaches 3.
void LocalMapUIViewController::CheckShowIlsangStoryBtn() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !btnSubStory) return;
    const engine::Json record = gm->dataJSON["ID"];
    btnSubStory->SetActive(record["NORMAL_EVENT"].AsInt() <= record["CLEAR_BOSS"].AsInt() && !TutorialRuns());
}

// --- Page hub ---

void LocalMapUIViewController::ShowPage(engine::GameObject* page, bool show) {
    if (page) page->SetActive(show);
}

// A page that was not built gives a notice and false before any state is touched, so the map stays
// usable. The result lets a caller tie further state to a page that really opened.
bool LocalMapUIViewController::OpenPage(engine::GameObject* page, bool blur) {
    if (!page) {
        if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(kPageNotReadyNotice);
        return false;
    }
    // Both are held until the way back; TouchToMain reverses them together with the blur and the
    // hidden buttons.
    if (GameManager* gm = GameManager::Instance()) {
        NewsQueue::Instance()->canShowMessage = false;
        gm->blockCityScroll = true;
    }
    if (blur) engine::UISystem::Get().SetBlur(true);
    // Only the bottom buttons are hidden by hand. The top bar and side buttons fade in CoverBoxes
    // once the mode is Page.
    ShowPage(uIBtnGroup.Get(), false);
    page->SetActive(true);
    return true;
}

void LocalMapUIViewController::TouchBtnInformation() { OpenPage(informationObj.Get()); }
void LocalMapUIViewController::TouchBtnStorePage() { OpenPage(storePageObj.Get()); }
void LocalMapUIViewController::TouchBtnInventoryPage() {
    // Arms the wait in ClearNewMarkOnReturn, and only if the bag opened, since the flag is raised
    // again by TouchToMain.
    if (OpenPage(inventoryPageObj.Get())) returnMain = false;
}
void LocalMapUIViewController::TouchBtnConstPage() { OpenPage(constPageObj.Get()); }
void LocalMapUIViewController::TouchBtnResearchPage() { OpenPage(researchPageObj.Get()); }
// Opened without the blur, unlike the other pages here.
void LocalMapUIViewController::TouchBtnSettingPage() { OpenPage(settingPageObj.Get(), false); }
void LocalMapUIViewController::TouchBtnMayorBonusPage() { OpenPage(mayorBonusObj.Get()); }
void LocalMapUIViewController::TouchBtnInvestPage() { OpenPage(investPageObj.Get()); }
void LocalMapUIViewController::TouchHeroChallengePage() { OpenPage(heroChallengeObj.Get()); }
void LocalMapUIViewController::TouchVillainPage() { OpenPage(villainPageObj.Get()); }

// A box rather than a full page: the bottom buttons stay and there is no blur, but scrolling stops
// and the side buttons go. CurrentMode still reports Page while it is open, so buttons that pass
// through FromMap do not answer.
void LocalMapUIViewController::TouchBtnConst() {
    if (!boxConstPage) {
        if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(kPageNotReadyNotice);
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    boxConstPage->SetActive(true);
    ShowPage(sideUI.Get(), false);
}

// Leaves scrolling and news as they are and uses no blur, so the map stays in view behind the
// building's details.
void LocalMapUIViewController::TouchBuildingInfoBtn() {
    if (!buildingInfo) {
        if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(kPageNotReadyNotice);
        return;
    }
    ShowPage(uIBtnGroup.Get(), false);
    buildingInfo->SetActive(true);
}

// A toggle. The detail box is not part of CurrentMode, so the map mode goes on and the same button
// can close it again.
void LocalMapUIViewController::TouchBtnPopulation() {
    if (boxPopulationDetail) boxPopulationDetail->SetActive(!boxPopulationDetail->ActiveSelf());
}

void LocalMapUIViewController::TouchBtnCityEconomy() {
    if (boxCityDetail) boxCityDetail->SetActive(!boxCityDetail->ActiveSelf());
}

// The shared way back, which may be called whatever is open. The two picks are ended first because
// their tests ask whether their objects are still active, and the loop below switches the battle
// picker off.
void LocalMapUIViewController::TouchToMain() {
    // Releases the routines that wait to clear "new" marks.
    returnMain = true;
    // A construction pick ends with its box and preview before the page closes.
    if (ConstPageController* page = ConstPageController::Instance())
        if (page->tileSelect && page->tileSelect->gameObject->ActiveSelf()) page->ExitConstMode();
    // So does a battle location pick, with the glow of its roads.
    if (selectBattleLocation && selectBattleLocation->ActiveSelf()) ::SelectBattleLocation::ResetRoadColor();
    // Undoes what OpenPage held; the blur and the bottom buttons follow.
    if (GameManager* gm = GameManager::Instance()) {
        NewsQueue::Instance()->canShowMessage = true;
        gm->blockCityScroll = false;
    }
    engine::UISystem::Get().SetBlur(false);
    ShowPage(uIBtnGroup.Get(), true);
    for (engine::GameObject* page :
         {storePageObj.Get(), inventoryPageObj.Get(), missionBoxObj.Get(), constPageObj.Get(), informationObj.Get(),
          villainPageObj.Get(), buildingInfo.Get(), selectBattleLocation.Get(), researchPageObj.Get(),
          settingPageObj.Get(), mayorBonusObj.Get(), investPageObj.Get(), heroChallengeObj.Get(), noticePageObj.Get()})
        ShowPage(page, false);
    // A lottery card still open goes with the page; its prize is already held.
    if (engine::GameObject* card = lotteryObj.Get()) engine::Destroy(card);
    // With the reference cleared, CurrentMode stops counting the card at once, whenever the object
    // itself goes.
    lotteryObj = nullptr;
    // Drops the challenge chosen in TouchSelectVillain, so leaving it does not mark a later battle
    // as one.
    if (MainBattleManager::Instance()) MainBattleManager::Instance()->isChallengeBattle = false;
}

void LocalMapUIViewController::ShowLottery() {
    engine::GameObject* card = engine::Prefabs::Instantiate(lotteryTemplate, gameObject);
    // Checked before anything is hidden, so a failed template leaves the bag open and usable.
    if (!card) {
        engine::Log::Error("복권 화면을 만들 수 없습니다: " + lotteryTemplate);
        return;
    }
    card->name = "Lottery";
    card->transform.localScale = glm::vec3(0.01f);
    // With the bag hidden below, this reference is what keeps the mode at Page while the card
    // shows.
    lotteryObj = card;
    ShowPage(uIBtnGroup.Get(), false);
    ShowPage(inventoryPageObj.Get(), false);
    if (GameManager* gm = GameManager::Instance()) {
        NewsQueue::Instance()->canShowMessage = false;
        gm->blockCityScroll = true;
    }
}

// Only forgets the card; destroying it is not done here. The flag showAdballoon decides where the
// player lands.
void LocalMapUIViewController::CloseLottery() {
    lotteryObj = nullptr;
    // Back to the map, so the buttons, news and scrolling that ShowLottery took away return.
    if (showAdballoon) {
        ShowPage(uIBtnGroup.Get(), true);
        if (GameManager* gm = GameManager::Instance()) {
            NewsQueue::Instance()->canShowMessage = true;
            gm->blockCityScroll = false;
        }
    } else {
        // Back to the bag, which is itself a page: the bottom buttons stay hidden and the holds
        // stay on until TouchToMain.
        ShowPage(inventoryPageObj.Get(), true);
    }
}

// From a tinted map back to the information page. Blur and scroll block are set again because a
// page needs both and DisableBlur lifts them; the tint is removed so that it does not remain on
// the map afterwards.
void LocalMapUIViewController::TouchBackBtnInformation() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    engine::UISystem::Get().SetBlur(true);
    ShowPage(informationObj.Get(), true);
    ShowPage(buildingInfo.Get(), false);
    ResetBuilidngColor();
}

// Frees the view without going back to the map: the bottom buttons stay hidden and news stays
// held, which only TouchToMain or CloseLottery release.
void LocalMapUIViewController::DisableBlur() {
    engine::UISystem::Get().SetBlur(false);
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
}

// Undoes an overlay of the information page on each building tile.
void LocalMapUIViewController::ResetBuilidngColor() {
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        // Tiles without the script and these two classes are passed over and keep their look.
        if (!gts || gts->m_tileClass == "w" || gts->m_tileClass == "e") return;
        ModelTint::TintTile(tile, 0, false);
        engine::GameObject* model = tile->Child(0);
        engine::GameObject* part = model ? model->Child(0) : nullptr;
        // The collider sits two levels down, on the first child of the tile's model. Turning it
        // off ends the tapping that an overlay allows; a tile lacking any of these levels is only
        // untinted.
        if (auto* box = part ? part->GetComponent<engine::BoxCollider>() : nullptr) box->SetEnabled(false);
    });
}

// --- Sub story ---

void LocalMapUIViewController::TouchSubStory() {
    GameManager* gm = GameManager::Instance();
    PopUpController* popups = PopUpController::Instance();
    if (!gm || !popups) return;
    // The offer is for the chapter after the count in NORMAL_EVENT: a count of 0 offers chapter 1.
    const int chapter = gm->dataJSON["ID"]["NORMAL_EVENT"].AsInt() + 1;
    popups->ShowPopUp("챕터 " + std::to_string(chapter) + "의 서브 스토리를 보시겠습니까?",
                      [] {
                          // Set before loading starts, so the flag is already true when
                          // DialogueScene comes up. The managers are looked up again here because
                          // the answer may come long after the popup was made.
                          if (GameManager::Instance()) GameManager::Instance()->isIlsangStory = true;
                          if (LoadingPageScript::Instance())
                              LoadingPageScript::Instance()->StartLoading("DialogueScene", "시 나 리 오", "SCENARIO");
                      },
                      {});
}

// --- HP recovery for a rewarded video ---

void LocalMapUIViewController::NeedRestore() {
    auto& platform = engine::Platform::Get();
    const int64_t now = engine::Clock::Current().EpochSeconds();
    // Once the window since the stored time has passed, the allowance is full again. The stored
    // time is not moved here but by the first video completed afterwards, so a refill that is not
    // used does not start a new window.
    if (now - platform.prefs.GetLong("restoreFirstAdsTime") > kRestoreAdsWindowSeconds) {
        platform.prefs.SetInt("remainRestoreAds", kRestoreAdsPerWindow);
        platform.prefs.Save();
    }
    PopUpController* popups = PopUpController::Instance();
    if (!popups) return;
    const int remain = platform.prefs.GetInt("remainRestoreAds");
    // The allowance is spent, and the player is pointed to a recovery item instead.
    if (remain <= 0) {
        popups->ShowSinglePop("현재 회복 중입니다.\n즉시 회복하려면 회복약을 사용해주세요.");
        return;
    }
    // The popup and the video answer later, when the HUD may be gone. The reference can be tested
    // then, which a plain pointer could not.
    engine::Ref<LocalMapUIViewController> self(this);
    popups->ShowPopUpAD(
        [self] {
            // Asked when the video is accepted, not when the popup opens. Without a CheckNetwork
            // object the video is tried anyway.
            if (CheckNetwork::Instance() && !CheckNetwork::Instance()->CheckNetworkConnection()) return;
            engine::Platform::Get().rewardedVideo.Show([self](engine::RewardedVideo::Result result) {
                if (self) self->OnRestoreVideoEnd(result == engine::RewardedVideo::Result::Completed);
            });
        },
        remain);
}

// A video that was not completed costs nothing: it returns before the allowance and the stored
// time are touched.
void LocalMapUIViewController::OnRestoreVideoEnd(bool completed) {
    if (!completed) {
        engine::Log::Info("광고 시청 실패");
        return;
    }
    auto& platform = engine::Platform::Get();
    AnalyticsManager::SendSingle("Ads_Recovery");
    AnalyticsManager::SendSingle("Ads_Complete");
    // This is the whole reward here; HP and buttons are left alone.
    if (GameManager* gm = GameManager::Instance()) gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"] = 0;
    const int remain = platform.prefs.GetInt("remainRestoreAds");
    // Must be tested before the decrement below: only at a full allowance is this the first video
    // of the window, which then starts now. With an allowance of 3, the first video stores the
    // time and leaves 2; the next leaves 1 and keeps that time.
    if (remain == kRestoreAdsPerWindow)
        platform.prefs.SetLong("restoreFirstAdsTime", engine::Clock::Current().EpochSeconds());
    platform.prefs.SetInt("remainRestoreAds", remain - 1);
    platform.prefs.Save();
    engine::Log::Info("광고 시청 성공");
}

// --- "New" marks ---

void LocalMapUIViewController::RemoveNewMark(engine::Json item) { StartRoutine(ClearNewMarkOnReturn(item)); }

// The mark stays while the player is still in the bag and is cleared on return to the map. The
// item is taken by value because the routine outlives the call that started it. If returnMain is
// already true, there is nothing to wait for.
engine::Routine LocalMapUIViewController::ClearNewMarkOnReturn(engine::Json item) {
    co_await engine::WaitUntil([this] { return returnMain; });
    item["ISNEW"] = false;
}

// --- The HUD's objects ---

namespace {

const engine::Color kBarColor{0.08f, 0.10f, 0.16f, 0.82f};
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};

// A currency button: a coloured face, the amount as its first child, a short caption beside it.
engine::GameObject* CurrencyButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                   engine::Color tint, float x) {
    engine::Image* face = shellui::Panel(parent, name, kBarColor, {0.0f, 1.0f}, {220.0f, 52.0f}, {x, -34.0f});
    face->gameObject->AddComponent<engine::Button>();
    // The amount spans 10 left to 105 right of the face's middle and the caption ends 15 left of
    // it, so a long number keeps clear of the caption.
    engine::Text* amount = shellui::Label(face->gameObject, "Amount", "0", 26.0f, engine::Colors::white, {0.5f, 0.5f},
                                          {115.0f, 48.0f}, {47.5f, 0.0f});
    amount->alignment = engine::Text::Anchor::MiddleRight;
    engine::Text* label =
        shellui::Label(face->gameObject, "Caption", caption, 22.0f, tint, {0.0f, 0.5f}, {92.0f, 48.0f}, {49.0f, 0.0f});
    label->bold = true;
    return face->gameObject;
}

}  // namespace

// The order of building matters: whatever hangs on the root when the loop below runs is covered as
// part of the top bar. A page made before it would be faded out by its own opening.
LocalMapUIViewController* LocalMapUIViewController::Build() {
    engine::GameObject* root = shellui::MakeCanvas("UICanvas", 10);
    auto* hud = root->AddComponent<LocalMapUIViewController>();

    // Top bar: the three currencies, the clock, the level and the population.
    shellui::Panel(root, "TopBar", kBarColor, {0.5f, 1.0f}, {1600.0f, 68.0f}, {0.0f, -34.0f})->raycastTarget = false;
    hud->btnMoney = CurrencyButton(root, "btnMoney", "골드", kGold, 130.0f);
    hud->btnMaterial = CurrencyButton(root, "btnMaterial", "자재", {0.75f, 0.85f, 0.95f, 1.0f}, 360.0f);
    hud->btnCrystal = CurrencyButton(root, "btnCrystal", "크리스탈", {0.6f, 0.9f, 1.0f, 1.0f}, 590.0f);
    hud->textTime = shellui::Label(root, "textTime", "00:00", 34.0f, engine::Colors::white, {0.5f, 1.0f},
                                   {120.0f, 56.0f}, {0.0f, -34.0f});
    hud->textAMPM = shellui::Label(root, "textAMPM", "AM", 24.0f, kGold, {0.5f, 1.0f}, {60.0f, 56.0f}, {88.0f, -34.0f});
    shellui::Label(root, "LevelCaption", "도시 레벨", 22.0f, kGold, {1.0f, 1.0f}, {110.0f, 56.0f}, {-440.0f, -34.0f});
    hud->textCityLevel = shellui::Label(root, "textCityLevel", "0", 30.0f, engine::Colors::white, {1.0f, 1.0f},
                                        {60.0f, 56.0f}, {-370.0f, -34.0f});
    engine::Button* population = shellui::MakeButton(root, "TouchBtnPopulation", "", kBarColor, {1.0f, 1.0f},
                                                     {300.0f, 56.0f}, {-170.0f, -34.0f}, nullptr);
    population->OnClick().AddListener(hud, [hud] { hud->FromMap(&LocalMapUIViewController::TouchBtnPopulation); });
    shellui::Label(population->gameObject, "Caption", "인구", 22.0f, kGold, {0.0f, 0.5f}, {70.0f, 50.0f},
                   {40.0f, 0.0f});
    hud->textPopulation = shellui::Label(population->gameObject, "textPopulation", "0", 28.0f, engine::Colors::white,
                                         {1.0f, 0.5f}, {200.0f, 50.0f}, {-110.0f, 0.0f});
    hud->textPopulation->alignment = engine::Text::Anchor::MiddleRight;

    // The hero's HP under the currencies.
    shellui::Panel(root, "HpBack", kBarColor, {0.0f, 1.0f}, {300.0f, 40.0f}, {160.0f, -96.0f})->raycastTarget = false;
    // The width is 2.8 because HpGaugeScale goes up to 100: a full bar is 280 units wide, from 20
    // to 300, inside the back panel's 10 to 310.
    engine::Image* gauge =
        shellui::Panel(root, "hpGauge", {0.85f, 0.2f, 0.25f, 1.0f}, {0.0f, 1.0f}, {2.8f, 30.0f}, {20.0f, -96.0f});
    gauge->raycastTarget = false;
    // With the pivot on the left edge, scaling moves only the right end; from the middle the bar
    // would grow both ways.
    engine::RectTransform::Of(gauge->gameObject)->pivot = {0.0f, 0.5f};
    // Empty until LateDisplay sets the first HP.
    gauge->gameObject->transform.localScale.x = 0.0f;
    hud->hpGauge = gauge->gameObject;
    hud->textHp = shellui::Label(root, "textHp", "0 / 0", 24.0f, engine::Colors::white, {0.0f, 1.0f}, {280.0f, 40.0f},
                                 {160.0f, -96.0f});
    hud->textRemainRecoverTime = shellui::Label(root, "textRemainRecoverTime", "", 22.0f, kGold, {0.0f, 1.0f},
                                                {120.0f, 40.0f}, {380.0f, -96.0f});
    // Everything made so far is the top bar, which a page covers.
    for (size_t i = 0; i < root->ChildCount(); ++i) hud->AddCoveredBox(root->Child(i), true);

    // Battle, recovery, challenge, sub story and investment on the right side.
    auto sideButton = [&](engine::GameObject* parent, const std::string& name, const std::string& caption, float y,
                          void (LocalMapUIViewController::*operation)()) {
        engine::Button* button = shellui::MakeButton(parent, name, caption, kButtonColor, {1.0f, 0.5f}, {170.0f, 64.0f},
                                                     {-100.0f, y}, nullptr);
        // Both captures are copies, as the tap comes long after this helper has returned.
        button->OnClick().AddListener(hud, [hud, operation] { hud->FromMap(operation); });
        return button->gameObject;
    };
    engine::GameObject* side = engine::GameObject::Create("sideUI", root);
    engine::RectTransform::Of(side)->SetStretch();
    hud->sideUI = side;
    hud->AddCoveredBox(side);
    hud->btnBattleStart =
        sideButton(side, "TouchBtnBattleLocation", "전투", 120.0f, &LocalMapUIViewController::TouchBtnBattleLocation);
    hud->btnFullRecover = sideButton(side, "NeedRestore", "즉시 회복", 120.0f, &LocalMapUIViewController::NeedRestore);
    // Lies at the same height as the battle button, so it starts hidden and EnterFullRecover swaps
    // the two.
    hud->btnFullRecover->SetActive(false);
    hud->heroChallengeBtnObj =
        sideButton(side, "TouchHeroChallengePage", "도전", 40.0f, &LocalMapUIViewController::TouchHeroChallengePage);
    hud->btnSubStory =
        sideButton(side, "TouchSubStory", "서브 스토리", -40.0f, &LocalMapUIViewController::TouchSubStory);
    // Where the battle loot's material goes: the sectors of the investment page.
    sideButton(side, "TouchBtnInvestPage", "투자", -120.0f, &LocalMapUIViewController::TouchBtnInvestPage);

    // The page buttons along the bottom.
    engine::GameObject* group = engine::GameObject::Create("uIBtnGroup", root);
    engine::RectTransform::Of(group)->SetStretch();
    hud->uIBtnGroup = group;
    struct PageButton {
        const char* name;
        const char* caption;
        // A member pointer, so the table can name the operation and FromMap can decide at the tap
        // whether to run it.
        void (LocalMapUIViewController::*operation)();
    };
    const PageButton pages[] = {
        {"TouchBtnConstPage", "건설", &LocalMapUIViewController::TouchBtnConstPage},
        {"TouchBtnResearchPage", "연구", &LocalMapUIViewController::TouchBtnResearchPage},
        {"TouchBtnInventoryPage", "가방", &LocalMapUIViewController::TouchBtnInventoryPage},
        {"TouchBtnStorePage", "상점", &LocalMapUIViewController::TouchBtnStorePage},
        {"TouchBtnInformation", "정보", &LocalMapUIViewController::TouchBtnInformation},
        {"TouchBtnMayorBonusPage", "시장 보너스", &LocalMapUIViewController::TouchBtnMayorBonusPage},
        {"TouchVillainPage", "빌런", &LocalMapUIViewController::TouchVillainPage},
        {"TouchBtnSettingPage", "설정", &LocalMapUIViewController::TouchBtnSettingPage},
    };
    // The first button's middle. Buttons are 160 wide and 176 apart, leaving gaps of 16; the
    // eighth lands at -700 + 7 x 176 = 532.
    float x = -700.0f;
    for (const PageButton& page : pages) {
        engine::Button* button = shellui::MakeButton(group, page.name, page.caption, kButtonColor, {0.5f, 0.0f},
                                                     {160.0f, 72.0f}, {x, 52.0f}, nullptr);
        // The operation is copied out of the table, which is local to Build and gone by the time
        // of a tap.
        button->OnClick().AddListener(hud, [hud, operation = page.operation] { hud->FromMap(operation); });
        x += 176.0f;
    }
    return hud;
}

// Needs a ConstPageController already in place to get a construction page. Without one the HUD is
// still built, and the construction button answers with the "not ready" notice.
LocalMapUIViewController* BuildCityHudAndPages(engine::GameObject* cameraObject) {
    LocalMapUIViewController* hud = LocalMapUIViewController::Build();
    if (ConstPageController* page = ConstPageController::Instance()) {
        hud->constPageObj = page->BuildPage(hud->gameObject);
    } else {
        engine::Log::Error("ConstPageController가 없어 건설 페이지를 만들지 못했습니다");
    }
    // The hero's recovery with its hint, which a page or a popup covers like the other boxes.
    hud->AddCoveredBox(HPRecover::Build(hud->gameObject)->nowRecoveryObj.Get());
    // Comes after the HUD's own objects, so the pages are not caught by the loop that covers the
    // top bar.
    BuildCityPages(*hud);
    // Adds the controller only where there is none, so a camera that already has one does not get
    // a second.
    if (cameraObject && !cameraObject->GetComponent<LocalMapCameraController>())
        cameraObject->AddComponent<LocalMapCameraController>();
    return hud;
}
