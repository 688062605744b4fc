// The after-battle offer: the loot banked as cash, material and crystals, or invested as material.
#include "city/ui/AskInvestment.h"

#include <string>

#include "city/growth/InvestController.h"
#include "city/growth/InvestLocationFinder.h"
#include "city/ui/InvestEffect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "core/events/EventManager.h"
#include "core/services/SoundController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

// Does nothing when no sound controller exists, so the page logic can ask for a sound without
// checking first.
void PlayEffect(const char* name) {
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

}  // namespace

void AskInvestment::Start() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    // Without a battle manager the flag stays false, and CheckAfterBattle will then find nothing
    // to offer.
    cameFromBattle = battle && battle->isAfterBattle;
    StartRoutine(LateCheck());
}

engine::Routine AskInvestment::LateCheck() {
    co_await engine::NextFrame();
    CheckAfterBattle();
}

// Decides between showing and closing the popup. Either reading of the after-battle flag is
// enough, the one kept by Start or the one made now, because the flag may have been cleared in
// between.
void AskInvestment::CheckAfterBattle() {
    if (investLocationFinder) investLocationFinder->SetInit();
    const MainBattleManager* battle = MainBattleManager::Instance();
    const GameManager* gm = GameManager::Instance();
    // The null checks come first because the later terms read through both pointers. Loot of 0
    // cash, 30 material and 0 crystals sums to 30 and is offered; a sum of 0, an escape or a
    // health ratio of 0 is not.
    const bool offer = battle && gm && (cameFromBattle || battle->isAfterBattle) && !battle->isEscape &&
                       gm->getCash + gm->getMaterial + gm->getCrystal > 0 &&
                       gm->dataJSON["ID"]["HPRATIO"].AsFloat() > 0.0f;
    if (offer) ShowPage();
    else ClosePage();
}

// City scrolling stays blocked while the popup is open, so each way out has to go through
// ClosePage, which releases it. The numbers are filled in before the popup becomes visible.
void AskInvestment::ShowPage() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    ShowRewardValue();
    if (popup) popup->SetActive(true);
}

// Also runs when there is nothing to offer, so it must cope with a popup that was never opened; it
// then just leaves scrolling free.
void AskInvestment::ClosePage() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
    if (popup) popup->SetActive(false);
}

void AskInvestment::ShowRewardValue() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Kept in the field because Invest hands over this same amount, so the figure the player reads
    // is the figure invested. Invest therefore needs ShowRewardValue to have run first; before
    // that the amount is 0.
    investMat = InvestMaterialOf(gm->getCash, gm->getMaterial, gm->getCrystal);
    if (textSaveCash) textSaveCash->SetText(MainManager::NumberFormat(gm->getCash));
    if (textSaveMaterial) textSaveMaterial->SetText(MainManager::NumberFormat(gm->getMaterial));
    if (textSaveCrystal) textSaveCrystal->SetText(MainManager::NumberFormat(gm->getCrystal));
    if (textInvestment) textInvestment->SetText(MainManager::NumberFormat(investMat));
}

// Tries the investment and falls back to SaveMoney when there is no controller or it turns the
// amount down, so the press still brings the player the loot.
void AskInvestment::Invest() {
    InvestController* controller = investController.Get();
    if (controller && controller->GetInvestment(investMat)) {
        if (InvestEffect* effect = investEffect.Get()) effect->Show();
        PlayEffect("buildStart");
        ClosePage();
        // Leaving here keeps a successful investment from also being banked as plain loot below.
        return;
    }
    SaveMoney();
}

void AskInvestment::SaveMoney() {
    GameManager* gm = GameManager::Instance();
    if (gm) {
        gm->nowGold += gm->getCash;
        gm->nowMaterial += gm->getMaterial;
        gm->nowCrystal += gm->getCrystal;
        // The new totals, not the loot alone, go into the player's record: 100 gold with 30 looted
        // is written as 130. The additions above must come first.
        engine::Json record = gm->dataJSON["ID"];
        record["CASH"] = gm->nowGold;
        record["MATERIAL"] = gm->nowMaterial;
        record["CRYSTAL"] = gm->nowCrystal;
    }
    PlayEffect("buyItem");
    // Sent after the totals have changed, so a listener that reads them sees the new amounts.
    EventManager::Instance().Broadcast("getMoney");
    PlayEffect("buyItem");
    ClosePage();
}

AskInvestment* AskInvestment::Build(LocalMapUIViewController& hud, InvestController* investController) {
    const engine::Color panel{0.08f, 0.10f, 0.16f, 0.96f};
    const engine::Color gold{1.0f, 0.82f, 0.2f, 1.0f};
    engine::GameObject* holder = engine::GameObject::Create("AskInvestment", hud.gameObject);
    engine::RectTransform::Of(holder)->SetStretch();
    // The component sits on the holder, not on the popup, so hiding the popup does not switch off
    // the component that has to show it later.
    auto* ask = holder->AddComponent<AskInvestment>();
    ask->investController = investController;
    if (investController) ask->investLocationFinder = investController->investLocationFinder;

    engine::Image* box = shellui::Panel(holder, "BoxInvestment", panel, {0.5f, 0.5f}, {760.0f, 440.0f});
    engine::GameObject* root = box->gameObject;
    shellui::Label(root, "textTitle", "전투 보상", 38.0f, gold, {0.5f, 1.0f}, {600.0f, 64.0f}, {0.0f, -45.0f});
    shellui::Label(root, "captionSave", "그대로 받기", 26.0f, engine::Colors::white, {0.5f, 1.0f}, {300.0f, 44.0f},
                   {-190.0f, -110.0f});
    shellui::Label(root, "captionInvest", "자재로 투자하기", 26.0f, engine::Colors::white, {0.5f, 1.0f},
                   {300.0f, 44.0f}, {190.0f, -110.0f});
    const char* captions[3] = {"골드", "자재", "크리스탈"};
    // The three arrays share one index order (cash, material, crystals). Pointers to the fields
    // let the loop store each label where ShowRewardValue looks for it.
    engine::Ref<engine::Text>* labels[3] = {&ask->textSaveCash, &ask->textSaveMaterial, &ask->textSaveCrystal};
    const char* names[3] = {"textSaveCash", "textSaveMaterial", "textSaveCrystal"};
    for (int i = 0; i < 3; ++i) {
        // Rows stand 48 units apart at -165, -213 and -261. The investment's own figure below uses
        // -213 to line up with the material row.
        const float y = -165.0f - 48.0f * static_cast<float>(i);
        shellui::Label(root, std::string("caption") + names[i], captions[i], 24.0f, gold, {0.5f, 1.0f}, {120.0f, 40.0f},
                       {-280.0f, y});
        *labels[i] = shellui::Label(root, names[i], "0", 26.0f, engine::Colors::white, {0.5f, 1.0f}, {180.0f, 40.0f},
                                    {-140.0f, y});
    }
    shellui::Label(root, "captionInvestMat", "자재", 24.0f, gold, {0.5f, 1.0f}, {120.0f, 40.0f}, {120.0f, -213.0f});
    ask->textInvestment = shellui::Label(root, "textInvestment", "0", 34.0f, engine::Colors::white, {0.5f, 1.0f},
                                         {200.0f, 48.0f}, {250.0f, -213.0f});
    // The button handlers hold a checked reference, so a press after the component is gone does
    // nothing.
    engine::Ref<AskInvestment> self(ask);
    shellui::MakeButton(root, "SaveMoney", "받기", {0.16f, 0.36f, 0.62f, 1.0f}, {0.5f, 0.0f}, {240.0f, 72.0f},
                        {-190.0f, 60.0f}, [self] {
                            if (self) self->SaveMoney();
                        });
    shellui::MakeButton(root, "Invest", "투자", {0.85f, 0.55f, 0.12f, 1.0f}, {0.5f, 0.0f}, {240.0f, 72.0f},
                        {190.0f, 60.0f}, [self] {
                            if (self) self->Invest();
                        });
    root->SetActive(false);
    ask->popup = root;
    return ask;
}

void BuildInvestPages(LocalMapUIViewController& hud) {
    LocalMapUIViewController* hudPtr = &hud;
    // The callback keeps a plain pointer to the HUD, so the HUD must outlive the controller, which
    // is built on the HUD's own object.
    InvestController* controller = InvestController::Build(hud.gameObject, [hudPtr] { hudPtr->TouchToMain(); });
    hud.investPageObj = controller->gameObject;
    AskInvestment* ask = AskInvestment::Build(hud, controller);
    // The icons hang 10 units in front of the city camera.
    if (engine::Camera* camera = engine::Camera::main()) {
        // Without a main camera no effect is built; Invest checks for that and still completes the
        // investment.
        InvestEffect* effect = InvestEffect::Build(camera->gameObject, 12);
        effect->gameObject->transform.localPosition = {0.0f, 0.0f, 10.0f};
        ask->investEffect = effect;
    }
}
