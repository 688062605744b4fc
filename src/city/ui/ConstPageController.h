// The construction page: the unlocked buildings by class and size with their prices, the build queue
// with its remaining times, build-power gauge and instant completion, and the hand-over to tile selection.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "city/growth/BuildQueue.h"
#include "city/growth/BuildQueuePage.h"
#include "core/tables/ResearchLevels.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
}
class SelectConstructionTile;

// The refusal notices of the page (a short material is BuildQueue's kMaterialShortNotice).
inline constexpr const char* kBuildPowerShortNotice = "건설력이 부족합니다.";
inline constexpr const char* kAlreadyBuiltNotice = "이미 지어진 건물입니다.";

// Seconds a construction of this build power takes at that research level: factor x power x 10,
// rounded half to even (levels outside 0..5 are held to that range).
int ConstructionSeconds(int buildPower, int researchLevel);
// Material that completes a row at once: max(1, seconds left div 10).
int InstantCompletionPrice(int secondsLeft);
// A queue time as the page shows it: "00:05:00", or "1.02:03:04" from a day on.
std::string QueueTimeText(int seconds);

class ConstPageController : public engine::Component,
                            public BuildQueuePage,
                            public engine::Singleton<ConstPageController> {
public:
    std::vector<std::string> buildableList;                // the unlocked keys, rebuilt at each opening
    std::string m_classKey, m_categoryKey;                 // class and category shown
    engine::Json buildingJSONArr = engine::Json::Array();  // catalogue items of the shown category
    std::vector<std::string> nowCategoryBuildableList;     // keys of the shown buttons, in order
    engine::Json selectedBuildingJSON = engine::Json::Object();
    int m_needTime = 0, m_needMaterial = 0, m_buildPower = 0;  // of the building last touched
    int buildPowerUsage = 0;                                   // build power of the rows listed on the page
    int buildPowerTotal = 0;                                   // the city's build power when the page opened
    int nowMaterial = 0;       // material when the page opened, less what the page spent since
    bool nowTryConst = false;  // a tile was picked in the selection the page returns from
    bool nowViewConstPage = false;
    float elaspedTime = 0.0f;  // since the queue times were last shown
    bool autoBuild = false;    // scene data: constructions go to a random suitable tile
    // Candidates of the current tile selection.
    std::vector<engine::Ref<engine::GameObject>> m_constructableTileList;

    // The page's objects (made by BuildPage).
    engine::Ref<engine::GameObject> pageObj, leftBtnGroup, boxBtnGroup, m_boxScrollContent, m_queueContent, gauge;
    engine::Ref<engine::Text> textUsage, textTotal;
    engine::Ref<SelectConstructionTile> tileSelect;  // the tile-selection object's component
    engine::Ref<engine::GameObject> btnCancelConst;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Makes the page, the tile-selection object and their buttons under the HUD's canvas (hidden).
    engine::GameObject* BuildPage(engine::GameObject* uiCanvas);

    // --- The page's states ---
    void OnPageShown();
    void OnPageHidden();
    void ShowPage(int classNum, int categoryNum);
    void TouchCategoryBtn(int n) { ShowPage(n, 0); }
    void TouchBoxBtn(int n);
    void SetBoxBtn(const std::string& classKey, const std::string& categoryKey);
    // A building button; n its place in the shown list, fromControl false for a scripted touch.
    void TouchBuildingBtn(int n, bool fromControl = true);
    void SetBuildPowerTextAndGauge();
    void SetSingleBuildQueue(int order);
    void ShowRemainBuildTime();
    void TouchImmediComplete(int order);
    void TouchImmediCompleteAll();
    void RecoverBuildPower(int power);
    void RemoveCompleteBuildingQueue(int order);

    // --- What the build queue tells the page ---
    void MaterialSpent(int material) override { nowMaterial -= material; }
    void RowQueued(int order) override;
    void ConstructionStarted(bool isAutomatic) override;
    void RowCompleted(int order, int power) override;

    // --- Tile selection ---
    void ShowConstructableTile(const std::string& key);
    std::vector<engine::Ref<engine::GameObject>> FindProperUpgradeTile(const std::string& key) const;
    void SetGlowConstrucableTile(bool on, const std::string& classLetter);
    void ExitConstMode();

private:
    void FillBuildingButton(engine::GameObject* button, const engine::Json& item);
    void AskInstantCompletion(int price, std::function<void()> onYes);
    // The queue list's height follows its entries, for its scrolling window.
    void FitQueueList();
    std::vector<engine::Ref<engine::GameObject>> queueEntries;
    std::vector<engine::Ref<engine::GameObject>> buildingButtons;
};

// Forwards the page object's showing and hiding to the controller.
class ConstPageView : public engine::Component {
public:
    engine::Ref<ConstPageController> controller;
    void OnEnable() override;
    void OnDisable() override;
};
