// The investment page: sector levels, the split of invested material, the automatic builds of full
// stores, and the page's buttons with their gauges.
#include "city/growth/InvestController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "city/growth/InvestLocationFinder.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

// Shares invested material among four sectors by their levels, turns full stores into builds and
// draws the outcome on the page. An investment enters through GetInvestment, which reloads stores
// and levels, splits the material, lets CheckGaugeTobuild pay for builds and then writes the
// stores back. Stores live in the save and levels in the device preferences, so the two member
// arrays are working copies that CheckJSON has to fill first. One sector index runs through all
// the parallel tables and arrays. The free functions hold the arithmetic and touch neither page
// nor save.
constexpr std::array<std::array<const char*, 4>, kInvestSectors> nameTextArr{{
    {"기반 시설", "도로", "수도 및 전기", "기반 시설"},
    {"주거", "소형 주거", "중형 주거", "대형 주거"},
    {"상업", "소형 상업", "중형 상업", "대형 상업"},
    {"공업", "소형 공업", "중형 공업", "대형 공업"},
}};
constexpr const char* kInvestingStatus = "<color=#ffD200ff>투자 중</color>";
constexpr const char* kStoppedStatus = "<color=#898989>투자 중단</color>";
constexpr const char* kNoTargetNotice = "투자 대상이 없습니다.";

// With no GameManager the city counts as level 0, which leaves only the base need in a threshold.
int CityLevel() { return GameManager::Instance() ? GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"].AsInt() : 0; }

int LevelIndex(int level) { return std::clamp(level, 0, 3); }

engine::Text* ChildText(engine::GameObject* button, const char* name) {
    engine::GameObject* child = button ? button->FindChild(name) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// Cash is cut to a tenth and rounded before the sum, then the sum is rounded again. Cash 1234,
// material 50 and 3 crystals give 123 + 50 + 30 = 203, and 203 x 1.2 = 243.6 becomes 244.
int InvestMaterialOf(int cash, int material, int crystal) {
    const int cashPart = RoundHalfEven(static_cast<float>(cash) * 0.1f);
    return RoundHalfEven(static_cast<float>(material + cashPart + crystal * 10) * 1.2f);
}

// Sector 1 at level 2 in a city of level 3 needs 50 + 3 x 4 = 62. At level 0 the city part of 12
// remains, so a threshold above 0 does not mean that the sector is investing.
int InvestThreshold(int sector, int level, int cityLevel) {
    return defaultNeedInvestMaterial[static_cast<size_t>(LevelIndex(level))] +
           cityLevel * raiseMaterial[static_cast<size_t>(std::clamp(sector, 0, kInvestSectors - 1))];
}

std::array<int, kInvestSectors> InvestShares(const std::array<int, kInvestSectors>& levels, int mat) {
    std::array<int, kInvestSectors> shares{};
    int total = 0;
    for (int level : levels) total += defaultNeedInvestMaterial[static_cast<size_t>(LevelIndex(level))];
    // With every level at 0 the total is 0, and the division below would have no valid divisor.
    if (total <= 0) return shares;
    for (size_t s = 0; s < shares.size(); ++s) {
        const float share = static_cast<float>(defaultNeedInvestMaterial[static_cast<size_t>(LevelIndex(levels[s]))]) /
                            static_cast<float>(total);
        // Each share is rounded by itself, so the shares need not add up to mat. Levels {1, 1, 2,
        // 0} weigh 10, 10, 50 and 0 of 70, and 100 material splits into 14, 14, 71 and 0, which is
        // 99.
        shares[s] = RoundHalfEven(share * static_cast<float>(mat));
    }
    return shares;
}

int NextInvestLevel(int sector, int level) {
    const int next = level + 1;
    // Infrastructure stops at level 1 because SelectBuiling has a key for its size 1 only.
    if (sector == 0) return next >= 2 ? 0 : next;
    return next >= 4 ? 0 : next;
}

const char* InvestName(int sector, int level) {
    return nameTextArr[static_cast<size_t>(std::clamp(sector, 0, kInvestSectors - 1))]
                      [static_cast<size_t>(LevelIndex(level))];
}

// --- The controller ---

void InvestController::OnEnable() {
    // GetInvestment does the same lookup, so either of the two may run first.
    if (!investLocationFinder) investLocationFinder = gameObject->GetComponent<InvestLocationFinder>();
    CheckJSON();
    SetUI();
}

void InvestController::ReadLevels() {
    const auto& prefs = engine::Platform::Get().prefs;
    // A device that never chose a level invests in every sector at level 1, as a new game does.
    for (size_t s = 0; s < investAffiArr.size(); ++s) investAffiArr[s] = prefs.GetInt(kInvestPrefKeys[s], 1);
}

// The saved stores replace whatever investedMatArr holds, so a change to the array must go through
// WriteJSON before the next call or it is lost.
void InvestController::CheckJSON() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const engine::Json stores = gm->dataJSON["INVEST_MAT"];
    if (!stores.IsObject()) {
        CreateJSON();
    } else {
        for (size_t s = 0; s < investedMatArr.size(); ++s) investedMatArr[s] = stores[kInvestSaveNames[s]].AsInt();
    }
    ReadLevels();
}

void InvestController::CreateJSON() {
    investedMatArr.fill(0);
    WriteJSON();
    // A save without stores counts as a new game, so levels left on the device by an earlier game
    // are put back to 1 as well.
    ResetLevels();
    ReadLevels();
}

void InvestController::ResetLevels() {
    auto& prefs = engine::Platform::Get().prefs;
    for (const char* key : kInvestPrefKeys) prefs.SetInt(key, 1);
    prefs.Save();
}

void InvestController::WriteJSON() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json stores = gm->dataJSON["INVEST_MAT"];
    for (size_t s = 0; s < investedMatArr.size(); ++s) stores[kInvestSaveNames[s]] = investedMatArr[s];
}

// Indexes the arrays directly, so typeNum must be 0 to 3. The result follows the current level and
// city level and has to be asked for again after either changes.
int InvestController::Full(int typeNum) const {
    return InvestThreshold(typeNum, investAffiArr[static_cast<size_t>(typeNum)], CityLevel());
}

void InvestController::ChangeInvestlevel(int typeNum) {
    if (typeNum < 0 || typeNum >= kInvestSectors) return;
    auto& level = investAffiArr[static_cast<size_t>(typeNum)];
    // Gathered material stays when the level changes. A lower level can make the store full at
    // once, but nothing is built until the next GetInvestment.
    level = NextInvestLevel(typeNum, level);
    auto& prefs = engine::Platform::Get().prefs;
    prefs.SetInt(kInvestPrefKeys[static_cast<size_t>(typeNum)], level);
    prefs.Save();
    // The target depends on the level, so the numbers and the gauge are redrawn along with the
    // name.
    SetSingleBtn(typeNum);
}

bool InvestController::GetInvestment(int mat) {
    if (!investLocationFinder) investLocationFinder = gameObject->GetComponent<InvestLocationFinder>();
    CheckJSON();
    int total = 0;
    for (int level : investAffiArr) total += defaultNeedInvestMaterial[static_cast<size_t>(LevelIndex(level))];
    // Stops before any store is touched, so the caller can keep the material when this returns
    // false.
    if (total <= 0) {
        if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(kNoTargetNotice);
        return false;
    }
    const std::array<int, kInvestSectors> changes = InvestShares(investAffiArr, mat);
    for (int s = 0; s < kInvestSectors; ++s) {
        investedMatArr[static_cast<size_t>(s)] += changes[static_cast<size_t>(s)];
        // A stopped sector keeps its store. Its threshold can still be above 0 through the city
        // level, so without this test it would ask for a building of size 0.
        if (investAffiArr[static_cast<size_t>(s)] > 0) CheckGaugeTobuild(s, changes[static_cast<size_t>(s)]);
    }
    // Written after the loop so that the save gets the stores with the paid builds already taken
    // off.
    WriteJSON();
    return true;
}

void InvestController::CheckGaugeTobuild(int typeNum, int change) {
    const size_t s = static_cast<size_t>(typeNum);
    const int full = Full(typeNum);
    if (full > 0 && investLocationFinder) {
        // A store of 35 with a threshold of 14 allows 2 builds and keeps 7. A build that fails
        // takes nothing, so its material waits for the next investment.
        const int count = investedMatArr[s] / full;
        for (int i = 0; i < count; ++i)
            if (investLocationFinder->Build(investBuildingClassArr[s], investAffiArr[s])) investedMatArr[s] -= full;
    }
    // A hidden page needs no animation, since OnEnable reloads the stores and redraws every button
    // when it is shown.
    if (!gameObject->ActiveInHierarchy()) return;
    if (full > 0) StartRoutine(ChangeGauge(typeNum, change, full));
    if (engine::Text* now = ChildText(btnInvestArr[s].Get(), "textNowInvest")) {
        if (MainManager::Instance()) MainManager::Instance()->CountUpDownNumber(now, investedMatArr[s]);
        else now->SetText(std::to_string(investedMatArr[s]));
    }
}

// Moves the gauge in 100 small steps from where it stands. A change of 7 against a threshold of 14
// adds 0.005 a step, 0.5 in all.
engine::Routine InvestController::ChangeGauge(int typeNum, int delta, int full) {
    engine::GameObject* button = btnInvestArr[static_cast<size_t>(typeNum)].Get();
    engine::Ref<engine::GameObject> gauge = button ? button->FindChild("gaugeParent") : nullptr;
    if (!gauge || full <= 0) co_return;
    for (int step = 0; step < 100; ++step) {
        co_await engine::Wait(0.01);
        // The button can be destroyed during the wait, so the reference is tested again before
        // each use.
        if (!gauge) co_return;
        float scale = gauge->transform.localScale.x + static_cast<float>(delta) / 100.0f / static_cast<float>(full);
        // Passing the full mark starts the bar again from empty, which shows a store being filled
        // more than once in one run.
        if (scale > 1.0f) scale = 0.0f;
        gauge->transform.localScale.x = scale;
    }
}

void InvestController::SetUI() {
    for (int s = 0; s < kInvestSectors; ++s) SetSingleBtn(s);
}

void InvestController::SetSingleBtn(int typeNum) {
    const size_t s = static_cast<size_t>(typeNum);
    engine::GameObject* button = btnInvestArr[s].Get();
    if (!button) return;
    int target = Full(typeNum);
    // A stopped sector with no city part has a threshold of 0, as infrastructure does at any city
    // level. The need of level 3 is shown instead, 200 for infrastructure, which also keeps the
    // gauge's divisor above 0.
    if (target == 0) target = defaultNeedInvestMaterial[3] + CityLevel() * raiseMaterial[s];
    if (engine::Text* now = ChildText(button, "textNowInvest")) now->SetText(std::to_string(investedMatArr[s]));
    if (engine::Text* full = ChildText(button, "textTargeInvest")) full->SetText(std::to_string(target));
    ChangeGaugeAbs(typeNum, investedMatArr[s], target);
    SetBtnText(typeNum);
}

void InvestController::SetBtnText(int typeNum) {
    const size_t s = static_cast<size_t>(typeNum);
    engine::GameObject* button = btnInvestArr[s].Get();
    if (engine::Text* name = ChildText(button, "textInvestName")) name->SetText(InvestName(typeNum, investAffiArr[s]));
    if (engine::Text* status = ChildText(button, "textInvestStatus"))
        status->SetText(investAffiArr[s] > 0 ? kInvestingStatus : kStoppedStatus);
}

void InvestController::ChangeGaugeAbs(int typeNum, int now, int full) {
    engine::GameObject* button = btnInvestArr[static_cast<size_t>(typeNum)].Get();
    engine::GameObject* gauge = button ? button->FindChild("gaugeParent") : nullptr;
    if (!gauge || full <= 0) return;
    // A store can hold more than its target after failed builds, so the ratio is held at 1.
    engine::DOScaleX(gauge, std::clamp(static_cast<float>(now) / static_cast<float>(full), 0.0f, 1.0f), 1.0f);
}

// --- The page ---

InvestController* InvestController::Build(engine::GameObject* hudRoot, std::function<void()> touchToMain) {
    const engine::Color panel{0.08f, 0.10f, 0.16f, 0.94f};
    const engine::Color button{0.16f, 0.36f, 0.62f, 1.0f};
    engine::Image* page = shellui::StretchPanel(hudRoot, "InvestPage", panel, {80.0f, 60.0f, 80.0f, 90.0f});
    engine::GameObject* root = page->gameObject;
    auto* controller = root->AddComponent<InvestController>();
    controller->investLocationFinder = root->AddComponent<InvestLocationFinder>();
    shellui::Label(root, "textTitle", "투자", 40.0f, {1.0f, 0.82f, 0.2f, 1.0f}, {0.5f, 1.0f}, {400.0f, 70.0f},
                   {0.0f, -50.0f});
    shellui::MakeButton(root, "TouchToMain", "닫기", button, {1.0f, 1.0f}, {150.0f, 64.0f}, {-100.0f, -50.0f},
                        std::move(touchToMain));
    for (int s = 0; s < kInvestSectors; ++s) {
        const float x = -540.0f + 360.0f * static_cast<float>(s);
        engine::Button* sector = shellui::MakeButton(root, std::string("ChangeInvestlevel") + std::to_string(s), "",
                                                     button, {0.5f, 0.5f}, {320.0f, 360.0f}, {x, -30.0f}, nullptr);
        engine::Ref<InvestController> self(controller);
        // The listener tests its reference because a click could come after the controller is
        // gone.
        sector->OnClick().AddListener(controller, [self, s] {
            if (self) self->ChangeInvestlevel(s);
        });
        engine::GameObject* face = sector->gameObject;
        // SetSingleBtn and SetBtnText find these labels by name, and a missing one is skipped
        // silently, so names must change in both places.
        shellui::Label(face, "textInvestName", InvestName(s, 0), 32.0f, engine::Colors::white, {0.5f, 1.0f},
                       {300.0f, 60.0f}, {0.0f, -50.0f});
        shellui::Label(face, "textInvestStatus", "", 26.0f, engine::Colors::white, {0.5f, 1.0f}, {300.0f, 50.0f},
                       {0.0f, -110.0f});
        shellui::Label(face, "textNowInvest", "0", 30.0f, engine::Colors::white, {0.5f, 0.0f}, {140.0f, 50.0f},
                       {-70.0f, 110.0f});
        shellui::Label(face, "textTargeInvest", "0", 30.0f, {1.0f, 0.82f, 0.2f, 1.0f}, {0.5f, 0.0f}, {140.0f, 50.0f},
                       {70.0f, 110.0f});
        shellui::Panel(face, "gaugeBack", {0.0f, 0.0f, 0.0f, 0.5f}, {0.5f, 0.0f}, {280.0f, 24.0f}, {0.0f, 60.0f})
            ->raycastTarget = false;
        engine::Image* gauge = shellui::Panel(face, "gaugeParent", {0.95f, 0.75f, 0.2f, 1.0f}, {0.5f, 0.0f},
                                              {280.0f, 24.0f}, {-140.0f, 60.0f});
        gauge->raycastTarget = false;
        // The pivot on the left edge makes the bar grow to the right when its x scale changes.
        // That is why it sits at -140, half of its 280 width.
        engine::RectTransform::Of(gauge->gameObject)->pivot = {0.0f, 0.5f};
        gauge->gameObject->transform.localScale.x = 0.0f;
        controller->btnInvestArr[static_cast<size_t>(s)] = face;
    }
    // Hidden only after every button is stored, so the first showing finds them all in SetUI.
    root->SetActive(false);
    return controller;
}
