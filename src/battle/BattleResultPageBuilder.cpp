// The result page's objects. Canvas units, y up, from the middle of the picture: the hero's portrait
// comes in from the left, the result panel from the right; on the panel the title, the losses with
// the share's gauge, the rank beside them, the rewards in a row and the OK button under them.
#include "battle/BattleResultPageBuilder.h"

#include <string>

#include "battle/BattleHudBuilder.h"
#include "battle/MainBattleController.h"
#include "battle/ShowBattleResult.h"
#include "core/shell/Widgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kPanel{0.06f, 0.08f, 0.14f, 0.94f};
constexpr Color kInnerBox{0.12f, 0.15f, 0.24f, 1.0f};
constexpr Color kBarBack{0.2f, 0.2f, 0.24f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr Color kCaption{0.75f, 0.8f, 0.9f, 1.0f};
constexpr Color kOutline{0.0f, 0.0f, 0.0f, 0.85f};

// Where the portrait and the panel wait, off the picture, before they come in (local x).
constexpr float kCharacterStartX = -950.0f;
// The panel is 820 wide, so at 1300 its left edge lies at 1300 - 410 = 890; the 300 wide portrait
// at -950 ends at -800.
constexpr float kResultStartX = 1300.0f;
// The rank's picture starts large and shrinks onto the panel.
constexpr float kRankStartScale = 1.6f;
constexpr int kSortingOrder = 22;  // over the HUD and the way back, under the popups

// Returns the text it was given, so a call can wrap the making of a label. Only the text's own
// alpha is cleared, which lets it appear separately from the box that holds it.
engine::Text* Hidden(engine::Text* text) {
    text->SetAlpha(0.0f);
    text->SetOutline(kOutline);
    return text;
}

// The group's alpha covers the object and its children together, so one value fades the whole part
// in.
engine::CanvasGroup* HiddenGroup(GameObject* object) {
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    return group;
}

// One row of losses: its caption, the figure lost, a slash and the figure at stake.
void LossRow(GameObject* box, const char* captionName, const char* caption, float y, const std::string& lostName,
             const std::string& totalName, engine::Ref<engine::Text>& lost, engine::Ref<engine::Text>& total) {
    // The columns share the 600 wide box without touching: caption -280 to -110, lost figure -100
    // to 90, slash 93 to 117, total 122 to 292. A wider column needs the others moved.
    engine::Text* label =
        shellui::Label(box, captionName, caption, 24.0f, kCaption, {0.5f, 0.5f}, {170.0f, 40.0f}, {-195.0f, y});
    label->alignment = engine::Text::Anchor::MiddleLeft;
    engine::Text* lostText = Hidden(shellui::Label(box, lostName, "0", 26.0f, {1.0f, 0.55f, 0.5f, 1.0f}, {0.5f, 0.5f},
                                                   {190.0f, 40.0f}, {-5.0f, y}));
    // Right-aligned here and left-aligned for the total, so both figures stay close to the slash
    // however many digits they have.
    lostText->alignment = engine::Text::Anchor::MiddleRight;
    lostText->bold = true;
    // Caption and slash keep their full alpha and show as soon as the box's group does; the two
    // figures have to be faded in on their own.
    shellui::Label(box, lostName + "Slash", "/", 24.0f, kCaption, {0.5f, 0.5f}, {24.0f, 40.0f}, {105.0f, y});
    engine::Text* totalText = Hidden(
        shellui::Label(box, totalName, "0", 26.0f, engine::Colors::white, {0.5f, 0.5f}, {170.0f, 40.0f}, {207.0f, y}));
    totalText->alignment = engine::Text::Anchor::MiddleLeft;
    // These references are the page's own fields, passed in by the caller, so the page can write
    // the figures later.
    lost = lostText;
    total = totalText;
}

// Icon and count share the 120 unit square: the icon spans y -22 to 50 and the count -55 to -25,
// both inside the box's -60 to 60.
GameObject* BuildRewardBox(GameObject* parent) {
    engine::Image* box = shellui::Panel(parent, "rewardBox", kInnerBox, {0.5f, 0.5f}, {120.0f, 120.0f});
    box->SetSprite("ui/rewardPanel");
    box->raycastTarget = false;
    engine::Image* icon =
        shellui::Panel(box->gameObject, "icon", engine::Colors::white, {0.5f, 0.5f}, {72.0f, 72.0f}, {0.0f, 14.0f});
    icon->showSpriteLabel = true;
    icon->raycastTarget = false;
    engine::Text* count = shellui::Label(box->gameObject, "count", "0", 22.0f, engine::Colors::white, {0.5f, 0.5f},
                                         {112.0f, 30.0f}, {0.0f, -40.0f});
    count->SetOutline(kOutline);
    count->bold = true;
    return box->gameObject;
}

}  // namespace

// Has to run before the first "battle/rewardBox" is instantiated, as the template is known only
// from then on.
void RegisterBattleResultTemplates() { engine::Prefabs::Register("battle/rewardBox", BuildRewardBox); }

// Builds the whole page in its waiting state, with parts off to the side, transparent or scaled,
// and stores each part in the page's fields. The OK button does nothing until BindBattleResultPage
// has been called with the returned page.
ShowBattleResult* BuildBattleResultPage(GameObject* resultCamera) {
    GameObject* view = shellui::MakeCanvas("resultView", kSortingOrder);
    view->SetParent(resultCamera);
    KeepPictureOnScreen(view);
    auto* page = view->AddComponent<ShowBattleResult>();

    // The backdrop takes every touch, so only the OK button leads on.
    engine::Image* black = shellui::StretchPanel(view, "blackObj", {0.0f, 0.0f, 0.0f, 0.0f});
    page->blackObj = black->gameObject;

    engine::Image* character = shellui::Panel(view, "CharacterObj", {0.14f, 0.2f, 0.34f, 1.0f}, {0.5f, 0.5f},
                                              {300.0f, 560.0f}, {0.0f, -20.0f});
    character->raycastTarget = false;
    // Only x is overwritten; the height given to the panel above is kept, so the portrait has just
    // a sideways move to make.
    character->gameObject->transform.localPosition.x = kCharacterStartX;
    HiddenGroup(character->gameObject);
    engine::Image* face = shellui::Panel(character->gameObject, "portrait", engine::Colors::white, {0.5f, 0.5f},
                                         {220.0f, 220.0f}, {0.0f, 60.0f});
    face->SetSprite("Sprite/heroPortrait");
    face->showSpriteLabel = true;
    face->raycastTarget = false;
    shellui::Label(character->gameObject, "heroName", "시장의 영웅", 30.0f, kGold, {0.5f, 0.5f}, {260.0f, 48.0f},
                   {0.0f, -140.0f})
        ->SetOutline(kOutline);
    page->CharacterObj = character->gameObject;

    // One plain parent for everything on the right, so moving it carries all the parts. It has no
    // group of its own: background, losses, rank and button are siblings with separate groups, and
    // each can fade in at its own time.
    GameObject* result = GameObject::Create("resultObj", view);
    engine::RectTransform::Of(result)->SetFixed({0.5f, 0.5f}, {820.0f, 620.0f});
    // Set after SetFixed, which also places the rect, so the waiting position is the one that
    // remains.
    result->transform.localPosition.x = kResultStartX;
    page->resultObj = result;

    engine::Image* panel = shellui::StretchPanel(result, "boxBattleResult", kPanel);
    panel->raycastTarget = false;
    HiddenGroup(panel->gameObject);
    shellui::Label(panel->gameObject, "textTitle", "전투 결과", 36.0f, kGold, {0.5f, 1.0f}, {400.0f, 54.0f},
                   {0.0f, -40.0f})
        ->SetOutline(kOutline);
    shellui::Label(panel->gameObject, "captionReward", "보상", 24.0f, kCaption, {0.5f, 0.5f}, {200.0f, 34.0f},
                   {0.0f, -50.0f});
    page->boxBattleResult = panel->gameObject;

    // Spans x -390 to 210 on the panel, which leaves 20 units before the rank's picture at 230 to
    // 390.
    engine::Image* damage =
        shellui::Panel(result, "boxDmg", kInnerBox, {0.5f, 0.5f}, {600.0f, 220.0f}, {-90.0f, 130.0f});
    damage->raycastTarget = false;
    HiddenGroup(damage->gameObject);
    GameObject* box = damage->gameObject;
    LossRow(box, "captionPeople", "인명 피해", 65.0f, "textDmgPeople", "textTotalPeople", page->textDmgPeople,
            page->textTotalPeople);
    LossRow(box, "captionMoney", "재산 피해", 15.0f, "textDmgMoney", "textTotalMoney", page->textDmgMoney,
            page->textTotalMoney);
    // Unlike the captions of the two rows, this one is hidden by its own alpha as well, so the
    // rate line can follow after the box has appeared.
    engine::Text* rateCaption = Hidden(
        shellui::Label(box, "dmgRateSpr", "피해율", 24.0f, kCaption, {0.5f, 0.5f}, {170.0f, 40.0f}, {-195.0f, -50.0f}));
    rateCaption->alignment = engine::Text::Anchor::MiddleLeft;
    page->dmgRateSpr = rateCaption->gameObject;
    engine::Image* gaugeBack =
        shellui::Panel(box, "dmgGaugeBack", kBarBack, {0.5f, 0.5f}, {300.0f, 24.0f}, {20.0f, -50.0f});
    gaugeBack->raycastTarget = false;
    // Clears the frame's own colour only; the bar inside it is kept out of sight by its zero
    // x-scale.
    gaugeBack->SetAlpha(0.0f);
    page->dmgGaugeBack = gaugeBack->gameObject;
    // The bar fills its frame at an x-scale of 1, from the left.
    GameObject* gauge = GameObject::Create("dmgGauge", gaugeBack->gameObject);
    auto* gaugeRect = engine::RectTransform::Of(gauge);
    gaugeRect->SetStretch();
    // Scaling works around the pivot, so with the pivot on the left edge the bar grows to the
    // right: a scale of 0.5 fills the left 150 of the frame's 300 units. A centred pivot would
    // make it grow from the middle both ways.
    gaugeRect->pivot = {0.0f, 0.5f};
    auto* gaugeImage = gauge->AddComponent<engine::Image>();
    gaugeImage->color = ShowBattleResult::GaugeColor(0.0f);
    gaugeImage->raycastTarget = false;
    gauge->transform.localScale = {0.0f, 1.0f, 1.0f};
    page->dmgGauge = gauge;
    engine::Text* rate =
        Hidden(shellui::Label(box, "textDmgRate", "0%", 30.0f, kGold, {0.5f, 0.5f}, {110.0f, 44.0f}, {235.0f, -50.0f}));
    rate->bold = true;
    page->textDmgRate = rate;
    page->boxDmg = box;

    engine::Image* rank =
        shellui::Panel(result, "rankObj", engine::Colors::white, {0.5f, 0.5f}, {160.0f, 160.0f}, {310.0f, 130.0f});
    rank->raycastTarget = false;
    // At 1.6 the 160 unit picture starts 256 units wide and reaches its laid-out size at a scale
    // of 1.
    rank->gameObject->transform.localScale = glm::vec3(kRankStartScale);
    HiddenGroup(rank->gameObject);
    // Empty until a rank is known.
    engine::Text* letter = shellui::Label(rank->gameObject, "rankLetter", "", 96.0f, engine::Colors::white,
                                          {0.5f, 0.5f}, {150.0f, 140.0f});
    letter->bold = true;
    letter->SetOutline(kOutline);
    page->rankObj = rank->gameObject;
    // The keys are lower case and skip "e", so a rank has to be looked up in exactly this form.
    page->rankDic = {{"s", "rank/rankS"}, {"a", "rank/rankA"}, {"b", "rank/rankB"},
                     {"c", "rank/rankC"}, {"d", "rank/rankD"}, {"f", "rank/rankF"}};

    GameObject* rewards = GameObject::Create("rewardGroup", result);
    // The holder has no size and serves as an origin: reward boxes are anchored to its centre, so
    // their offsets count from this point.
    engine::RectTransform::Of(rewards)->SetFixed({0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, -20.0f});
    page->rewardGroup = rewards;

    // Made with an empty handler; the click is attached in BindBattleResultPage, once the
    // controller is at hand.
    engine::Button* ok = shellui::MakeButton(result, "btnReturnLocal", "확인", {0.16f, 0.42f, 0.7f, 1.0f}, {0.5f, 0.5f},
                                             {220.0f, 70.0f}, {0.0f, -255.0f}, {});
    // Disabled as well as transparent, so an early touch cannot leave the page; both have to be
    // turned on when the button is shown.
    ok->interactable = false;
    HiddenGroup(ok->gameObject);
    page->btnOK = ok->gameObject;

    // Comes last, when all parts are in place; the page stays inactive until it is called for.
    view->SetActive(false);
    return page;
}

// Links page and controller in both directions. Call it once per page: each call adds another
// listener, and two would run ReturnWorldMap twice on one click.
void BindBattleResultPage(ShowBattleResult* page, MainBattleController* flow) {
    GameObject* okObject = page ? page->btnOK.Get() : nullptr;
    auto* ok = okObject ? okObject->GetComponent<engine::Button>() : nullptr;
    // All three are checked before anything is assigned, so a missing part leaves neither side
    // half linked. The lookups above tolerate a null page or button object.
    if (!flow || !page || !ok) return;
    page->mainBattleController = engine::Ref<MainBattleController>(flow);
    flow->btnReturnLocal = engine::Ref<engine::Button>(ok);
    // The listener holds this reference instead of the raw pointer and asks it again at each
    // click, so a click after the controller is gone does nothing.
    const engine::Ref<MainBattleController> owner(flow);
    ok->OnClick().AddListener([owner] {
        if (MainBattleController* f = owner.Get()) f->ReturnWorldMap();
    });
}
