// The city HUD: money, material, crystal, population, level, clock and the hero's HP, the hub that
// opens every page of the city and brings the player back, the sub story offer and the HP recovery
// for a rewarded video.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "combat/units/HPRecover.h"
#include "combat/units/StatCalculator.h"
#include "core/state/GameModes.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
class Image;
class QuadVisual;
}  // namespace engine
class BattleLocationCalculator;
class EventLoader;

// The notice a HUD button shows when it has no page to open.
inline constexpr const char* kPageNotReadyNotice = "준비 중입니다.";
// Rewarded videos allowed for HP recovery within one window of a day.
inline constexpr int kRestoreAdsPerWindow = 5;
inline constexpr int64_t kRestoreAdsWindowSeconds = 86400;

// "{0:00}:{1:00}" of the minutes and seconds left ("01:15" for 75).
std::string RecoverTimeText(int remainTime);
// "hp / health" as the HUD shows it: hp = "HPRATIO" x health rounded half to even, both numbers in
// their shortest single-precision text ("151 / 200", "150 / 200.5").
std::string HpText(float hpRatio, float health);
// The HP gauge's x scale: hp / health x 100 (0 when health is 0).
float HpGaugeScale(float hpRatio, float health);

class LocalMapUIViewController : public engine::Component,
                                 public engine::Singleton<LocalMapUIViewController>,
                                 public HeroHpView,
                                 public HeroRecoveryView {
public:
    // Labels and the currency buttons (each shows its amount in the text of its first child).
    engine::Ref<engine::Text> textTime, textAMPM, textPopulation, textCityLevel, textHp, textRemainRecoverTime;
    engine::Ref<engine::GameObject> btnMoney, btnMaterial, btnCrystal;
    engine::Ref<engine::GameObject> hpGauge;  // full at an x scale of 100
    engine::Ref<engine::GameObject> btnBattleStart, btnFullRecover, heroChallengeBtnObj, btnSubStory;
    engine::Ref<engine::GameObject> uIBtnGroup;  // the HUD buttons hidden while a page is open
    engine::Ref<engine::GameObject> sideUI;      // the side bar hidden while the construction box is open
    engine::Ref<engine::GameObject> boxPopulationDetail, boxCityDetail;
    // The pages. A button whose page is not set shows kPageNotReadyNotice.
    engine::Ref<engine::GameObject> informationObj, storePageObj, inventoryPageObj, constPageObj, boxConstPage,
        researchPageObj, settingPageObj, mayorBonusObj, investPageObj, heroChallengeObj, villainPageObj, noticePageObj, missionBoxObj,
        selectBattleLocation, buildingInfo;
    engine::Ref<engine::GameObject> boxRecoveryPage;  // the healing items offered after a battle lost

    bool returnMain = false;  // back on the map through TouchToMain; false while the inventory is open

    // The scratch lottery: the card's template key (its builder is registered by the item pages), the
    // card now open, and whether closing a card brings the HUD back (else the inventory page).
    std::string lotteryTemplate = "LotteryCard";
    engine::Ref<engine::GameObject> lotteryObj;
    bool showAdballoon = false;

    // --- The battle flow from the map ---
    engine::Ref<BattleLocationCalculator> battleLocationCalculator;
    engine::Ref<EventLoader> eventLoader;
    engine::Ref<engine::GameObject> battleZoneObj;  // the marker over the chosen location
    engine::Ref<engine::QuadVisual> battleZoneSpr;
    engine::Ref<engine::GameObject> warningGroup;  // the boss warning
    engine::Ref<engine::Image> warningSpr, redSpr;
    float delay = 1.0f;        // fade time of the boss warning
    float brightValue = 0.0f;  // the battle area's blink
    int sign = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- One mode at a time ---
    // What the player is doing now, read from what is open: a construction pick, a building
    // inspection, a battle location being chosen (with its warning and pre-battle page), a page, or the map.
    GameModes::CityMode CurrentMode() const;
    // Runs a HUD control's operation only while the player is on the map; in any other mode the
    // HUD's controls do nothing.
    void FromMap(void (LocalMapUIViewController::*operation)());
    // The HUD's boxes that a page or another mode covers: the side buttons, the next level's box, the
    // villain gauge and the ticker are hidden (and deaf) while the mode is not the map; the top bar
    // (`pagesOnly`) only while a page is open. They come back as they were.
    void AddCoveredBox(engine::GameObject* box, bool pagesOnly = false);

    // --- Page hub ---
    void TouchBtnInformation();
    void TouchBtnStorePage();
    void TouchBtnInventoryPage();
    void TouchBtnConstPage();
    void TouchBtnResearchPage();
    void TouchBtnSettingPage();
    void TouchBtnMayorBonusPage();
    void TouchBtnInvestPage();
    void TouchHeroChallengePage();
    void TouchVillainPage();
    void TouchBtnConst();
    void TouchBuildingInfoBtn();
    void TouchBtnPopulation();
    void TouchBtnCityEconomy();
    void TouchBtnBattleLocation();
    // The chosen location: the pre-battle page, the camera on the road and the battle-zone marker.
    void SelectBattleLocation();
    // Starts the battle area's blink from dark.
    void ChangeBuilidngColorBlink();
    // The hero challenge of boss bossNum starts with the boss warning.
    void TouchSelectVillain(int bossNum);
    // The pre-battle page's start: the battle grids are filled and the battle (or its story) loads.
    void TouchBtnBattleStart();
    // The pre-battle page's way back; the chosen location stays for this visit.
    void TouchToMainForBattle();
    void TouchToMain();
    void TouchBackBtnInformation();
    void DisableBlur();
    // Opens a lottery card "Lottery" over the HUD (buttons and inventory page hidden, messages off,
    // scrolling blocked).
    void ShowLottery();
    // After a card: the HUD back with showAdballoon, else the inventory page again.
    void CloseLottery();

    // --- Displays ---
    void SetCashMaterialCrystal();
    void SetPopulation();
    void SetCityLevel();
    void SetRemainHP() override;
    void UpdateHP() override { SetRemainHP(); }
    // The full-recovery display: the "즉시 회복" button in place of the battle button, the time left
    // shown while it lasts.
    void EnterFullRecover(bool isEnterRecover) override;
    void ChangeRemainRecoverTime(int remainTime) override;
    void CheckShowHeroChallenge(bool nowRecover) override;
    void CheckShowIlsangStoryBtn();
    void SetBattleStartBtn() {}

    // --- Sub story, HP recovery, new marks ---
    void TouchSubStory();
    void NeedRestore();
    void RemoveNewMark(engine::Json item);
    // Building models lose their glow and their pick colliders.
    void ResetBuilidngColor();

    // Makes the object "UICanvas" with the HUD's canvas, labels and buttons, and this component on it.
    static LocalMapUIViewController* Build();

private:
    // The standard opening of a page; a button without a page shows the notice instead.
    bool OpenPage(engine::GameObject* page, bool blur = true);
    void ShowPage(engine::GameObject* page, bool show);
    void OnRestoreVideoEnd(bool completed);
    engine::Routine LateDisplay();
    engine::Routine ClearNewMarkOnReturn(engine::Json item);
    engine::Routine BlinkRoutine();
    engine::Routine ShowWarningRoutine(bool isHeroChallenge, int bossNum);
    void CoverBoxes(GameModes::CityMode mode);
    struct CoveredBox {
        engine::Ref<engine::GameObject> box;
        bool pagesOnly = false;
    };
    std::vector<CoveredBox> coveredBoxes;
    bool started = false;  // the scene start has shown the displays
};

// The city scene's HUD on "UICanvas", the construction page and tile selection under it (the scene's
// ConstPageController must exist), and the camera rig on `cameraObject` (the camera under its pivot).
LocalMapUIViewController* BuildCityHudAndPages(engine::GameObject* cameraObject);
