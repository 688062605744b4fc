// The mayor bonus page: its grade figures, the countdown to the next claim and the claim itself.
#include "city/ui/MayorBonus.h"

#include <algorithm>

#include <fmt/format.h>

#include "city/ui/ConstPageController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/CheckNetwork.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "items/Inventory.h"

namespace {

// Shows the figures of the mayor's grade and lets a bundle be claimed once the wait since the last
// claim has run out. OnEnable loads the claim time and the grade, then Update measures the wait
// against the clock about once a second through CheckPastTime. That method raises isReceivable,
// which CheckCanReceive turns into either the claim button or the refusal text. A touch leads to
// GetItem, directly at grade 2 and through a rewarded video below it; GetItem pays out, lowers
// isReceivable and stores the new claim time.
std::string RemainText(int64_t seconds) { return "남은 시간 : " + QueueTimeText(static_cast<int>(seconds)); }

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

int64_t MayorBonusRemaining(int64_t getTime, int64_t now) {
    // After a claim at 1,000,000 a clock of 1,000,060 leaves 86,339 seconds, and 1,086,399 leaves
    // 0. The upper bound holds the wait at 86,399 if the clock reads earlier than the claim; the
    // lower bound turns a long-past claim into 0.
    return std::clamp<int64_t>(getTime - now + kMayorBonusWaitSeconds, 0, kMayorBonusWaitSeconds);
}

void MayorBonus::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A bonus never claimed ("MAYOR_BONUS" 0) reads as due: the first one can be claimed at once.
    getTime = gm->dataJSON["ID"]["MAYOR_BONUS"].AsLong();
    grade = MayorGrade();
    countTime = 0.0f;
    CheckPastTime();
    SetText();
    // CheckPastTime refreshes the button only when the wait is over, so this call is what draws
    // the refusal text on a page opened too early.
    CheckCanReceive();
}

void MayorBonus::Update() {
    countTime += engine::Time::deltaTime;
    // Dropping the fraction beyond one second costs no accuracy: the remaining time is recomputed
    // from the clock at each refresh, not counted down.
    if (countTime > 1.0f) {
        countTime = 0.0f;
        CheckPastTime();
    }
}

void MayorBonus::CheckPastTime() {
    const int64_t remaining = MayorBonusRemaining(getTime, engine::Clock::Current().EpochSeconds());
    SetLabel(textRemainTime, RemainText(remaining));
    // Only the raising of isReceivable happens here; GetItem lowers it after a payout.
    if (remaining == 0) {
        isReceivable = true;
        CheckCanReceive();
    }
}

void MayorBonus::SetText() {
    // The grade rises from 0 while the label falls to 1: grade 0 shows 3 and grade 2 shows 1. The
    // same grade indexes the tables below without a check, so it must lie within their bounds.
    SetLabel(textGrade, std::to_string(3 - grade));
    SetLabel(textCashRatio, fmt::format("{}", kCashRatio[grade]));
    SetLabel(textSafeboxSize, std::to_string(kSafeboxSize[grade]));
    SetLabel(textHealpack, std::to_string(kBonusHealpacks[grade]));
    SetLabel(textLottery, std::to_string(kBonusLottery[grade]));
    SetLabel(textCrystal, std::to_string(kBonusCrystals[grade]));
}

void MayorBonus::CheckCanReceive() {
    if (engine::GameObject* button = btnGet.Get()) {
        button->SetActive(isReceivable);
        // The best grade claims without a video.
        if (engine::GameObject* caption = button->Child(0))
            if (auto* text = caption->GetComponent<engine::Text>())
                text->SetText(grade == 2 ? "받기" : "광고 보고 받기");
    }
    // Build puts this text and the claim button in the same place, so their states must stay
    // opposite.
    if (engine::Text* cant = textCantReceive.Get()) cant->gameObject->SetActive(!isReceivable);
}

void MayorBonus::TouchBtnGet() {
    if (!isReceivable) return;
    if (grade == 2) {
        GetItem();
        return;
    }
    // Without a CheckNetwork instance the video is tried anyway.
    if (CheckNetwork::Instance() && !CheckNetwork::Instance()->CheckNetworkConnection()) return;
    // The video may end after the page is gone, so the callback holds a Ref and tests it before
    // use.
    engine::Ref<MayorBonus> self(this);
    engine::Platform::Get().rewardedVideo.Show([self](engine::RewardedVideo::Result result) {
        if (self) self->CompleteMethod(result == engine::RewardedVideo::Result::Completed, "");
    });
}

void MayorBonus::CompleteMethod(bool completed, const std::string& advertiser) {
    (void)advertiser;
    // A video that did not complete leaves isReceivable set, so the button stays and the claim can
    // be tried again.
    if (!completed) {
        engine::Log::Info("광고 시청 실패");
        return;
    }
    AnalyticsManager::SendSingle("Ads_Mayor");
    AnalyticsManager::SendSingle("Ads_Complete");
    GetItem();
    engine::Log::Info("광고 시청 성공");
}

void MayorBonus::GetItem() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !isReceivable) return;  // one bundle a claim, however often the button is reached
    // One call for each heal pack: grade 1 makes three calls here and two in the lottery loop.
    for (int i = 0; i < kBonusHealpacks[grade]; ++i)
        Inventory::AddInventoryItem("restoreHPLarge", 3, std::nullopt, true);
    for (int i = 0; i < kBonusLottery[grade]; ++i) Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    gm->nowCrystal += kBonusCrystals[grade];
    // The HUD given by Build comes before the global instance. With neither at hand the new
    // crystal total is written to the record here, so it does not live in nowCrystal alone.
    if (LocalMapUIViewController* hud = lmuivc ? lmuivc.Get() : LocalMapUIViewController::Instance())
        hud->SetCashMaterialCrystal();
    else gm->dataJSON["ID"]["CRYSTAL"] = gm->nowCrystal;
    isReceivable = false;
    CheckCanReceive();
    // The new time must replace the old one, or the next CheckPastTime would find the old wait
    // over and open the claim again.
    getTime = engine::Clock::Current().EpochSeconds();
    // The constant plus one is 86,400, a full day; the next refresh measures from getTime and
    // shows 86,399 or less.
    SetLabel(textRemainTime, RemainText(kMayorBonusWaitSeconds + 1));
    gm->dataJSON["ID"]["MAYOR_BONUS"] = getTime;
}

MayorBonus* MayorBonus::Build(LocalMapUIViewController& hud) {
    const engine::Color panel{0.07f, 0.09f, 0.14f, 0.94f};
    const engine::Color gold{1.0f, 0.82f, 0.2f, 1.0f};
    engine::GameObject* root =
        shellui::StretchPanel(hud.gameObject, "MayorBonusPage", panel, {360.0f, 90.0f, 360.0f, 90.0f})->gameObject;
    root->SetActive(false);  // the page's own start runs each time the HUD shows it
    shellui::Label(root, "Title", "시장 보너스", 36.0f, gold, {0.0f, 1.0f}, {260.0f, 50.0f}, {150.0f, -34.0f})->bold =
        true;
    engine::Button* close = shellui::MakeButton(root, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f},
                                                {120.0f, 54.0f}, {-72.0f, -36.0f}, nullptr);
    auto* page = root->AddComponent<MayorBonus>();
    page->lmuivc = &hud;
    close->OnClick().AddListener(page, [] {
        if (LocalMapUIViewController::Instance()) LocalMapUIViewController::Instance()->TouchToMain();
    });

    // Caption and value rows.
    struct Row {
        const char* caption;
        const char* name;
        // A pointer to member lets the one loop below create each value label and store it in its
        // own field of the page.
        engine::Ref<engine::Text> MayorBonus::*field;
    };
    const Row rows[] = {{"시장 등급", "textGrade", &MayorBonus::textGrade},
                        {"세금 배율", "textCashRatio", &MayorBonus::textCashRatio},
                        {"금고 크기(시간)", "textSafeboxSize", &MayorBonus::textSafeboxSize},
                        {"회복약", "textHealpack", &MayorBonus::textHealpack},
                        {"복권", "textLottery", &MayorBonus::textLottery},
                        {"크리스탈", "textCrystal", &MayorBonus::textCrystal}};
    // The six rows run from -100 down to -350 in steps of 50, each caption left of its value.
    float y = -100.0f;
    for (const Row& row : rows) {
        shellui::Label(root, std::string(row.name) + "Caption", row.caption, 26.0f, gold, {0.5f, 1.0f}, {260.0f, 44.0f},
                       {-150.0f, y});
        page->*row.field = shellui::Label(root, row.name, "", 28.0f, engine::Colors::white, {0.5f, 1.0f},
                                          {200.0f, 44.0f}, {150.0f, y});
        y -= 50.0f;
    }
    page->textRemainTime = shellui::Label(root, "textRemainTime", "", 26.0f, engine::Colors::white, {0.5f, 0.0f},
                                          {400.0f, 44.0f}, {0.0f, 120.0f});
    engine::Button* get = shellui::MakeButton(root, "TouchBtnGet", "받기", {0.2f, 0.55f, 0.3f, 1.0f}, {0.5f, 0.0f},
                                              {300.0f, 64.0f}, {0.0f, 56.0f}, nullptr);
    get->OnClick().AddListener(page, [page] { page->TouchBtnGet(); });
    page->btnGet = get->gameObject;
    page->textCantReceive = shellui::Label(root, "textCantReceive", "오늘의 보너스를 이미 받았습니다.", 24.0f,
                                           {0.8f, 0.8f, 0.8f, 1.0f}, {0.5f, 0.0f}, {500.0f, 64.0f}, {0.0f, 56.0f});
    hud.mayorBonusObj = root;
    // The tax that fills the safe box this page describes runs beside it for the whole city scene.
    if (!DailyIncomeController::Instance())
        engine::GameObject::Create("DailyIncomeController")->AddComponent<DailyIncomeController>();
    return page;
}
