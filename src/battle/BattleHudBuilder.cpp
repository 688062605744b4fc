// The battle HUD's objects. Canvas units, y up; the top row holds the way back and the pause button
// (left), the boss bar (centre), the wave box and the minimap (right); under them the hero's HP and SP
// (left) and the damage monitor (right); the wave-bonus text and the set-passive banner in the middle;
// the stick's area bottom left and the four action buttons bottom right.
#include "battle/BattleHudBuilder.h"
#include "combat/units/CharacterState.h"
#include "combat/units/UserAction.h"
#include "engine/scene/FindComponent.h"

#include <string>

#include "battle/BattleUIController.h"
#include "battle/JoystickScript.h"
#include "battle/MainBattleCameraController.h"
#include "battle/MainBattleController.h"
#include "combat/units/ActionButton.h"
#include "core/shell/Widgets.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr const char* kHeroPath = "MainBattleScript/userGroup/userUnit";

using engine::Color;
using engine::GameObject;

constexpr Color kPanelBack{0.05f, 0.06f, 0.1f, 0.7f};
constexpr Color kBarBack{0.12f, 0.12f, 0.14f, 0.9f};
constexpr Color kHeroRed{0.9f, 0.16f, 0.16f, 1.0f};
constexpr Color kBossRed{0.75f, 0.1f, 0.35f, 1.0f};
constexpr Color kLagWhite{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kSpFill{0.3f, 0.75f, 1.0f, 1.0f};
constexpr Color kCaption{0.75f, 0.8f, 0.9f, 1.0f};
constexpr Color kOutline{0.0f, 0.0f, 0.0f, 0.85f};
// An SP cell while dark; the hero lights it (1, 0.51, 0.35).
constexpr Color kCellDark{1.0f, 0.51f, 0.35f, 0.0f};
constexpr Color kCellSlot{0.2f, 0.2f, 0.24f, 0.9f};
constexpr Color kGlow{1.0f, 0.9f, 0.5f, 0.45f};

// Matches a canvas to the screen's width when the screen is narrower than the game's picture, else to
// its height.
class PictureFit : public engine::Component {
public:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit() {
        auto* canvas = gameObject->GetComponent<engine::Canvas>();
        if (!canvas || engine::Screen::height <= 0) return;
        const float aspect = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
        const float picture = canvas->referenceResolution.x / canvas->referenceResolution.y;
        canvas->matchWidthOrHeight = aspect < picture ? 0.0f : 1.0f;
    }
};

// The interface camera: it draws nothing (the canvases draw the interface); it turns screen points
// into the stick's world points.
constexpr glm::vec3 kInterfaceCameraPosition{0.0f, 0.0f, -10.0f};

engine::Text* Outlined(engine::Text* text) {
    text->SetOutline(kOutline);
    return text;
}

// A bar whose x-scale is its fill: anchored at the left of its frame, filling the frame at scale 1.
GameObject* MakeBar(GameObject* frame, const std::string& name, Color color) {
    GameObject* bar = engine::GameObject::Create(name, frame);
    auto* rect = engine::RectTransform::Of(bar);
    rect->SetStretch();
    rect->pivot = {0.0f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    auto* image = bar->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = false;
    return bar;
}

engine::Image* Back(GameObject* parent, const std::string& name, Color color, glm::vec2 anchor, glm::vec2 size,
                    glm::vec2 position) {
    engine::Image* image = shellui::Panel(parent, name, color, anchor, size, position);
    image->raycastTarget = false;
    return image;
}

void BuildHeroGauges(GameObject* battleUI, BattleUIController& hud) {
    GameObject* panel = Back(battleUI, "userGauge", kPanelBack, {0.0f, 1.0f}, {460.0f, 86.0f}, {250.0f, -143.0f})
                            ->gameObject;
    Outlined(shellui::Label(panel, "hpLabel", "HP", 22.0f, engine::Colors::white, {0.0f, 1.0f}, {44.0f, 32.0f},
                            {32.0f, -24.0f}))
        ->bold = true;
    GameObject* hpFrame = Back(panel, "gaugeHP", kBarBack, {0.0f, 1.0f}, {380.0f, 30.0f}, {250.0f, -24.0f})->gameObject;
    hud.gaugeHPWhiteObject = MakeBar(hpFrame, "gaugeHPWhite", kLagWhite);
    hud.gaugeHpObject = MakeBar(hpFrame, "gaugeHpRed", kHeroRed);
    engine::Text* hpText = Outlined(shellui::AddLabel(engine::GameObject::Create("gaugeHpText", hpFrame), "", 20.0f,
                                                      engine::Colors::white));
    engine::RectTransform::Of(hpText->gameObject)->SetStretch();
    hud.gaugeHpText = hpText;

    Outlined(shellui::Label(panel, "spLabel", "SP", 22.0f, engine::Colors::white, {0.0f, 1.0f}, {44.0f, 32.0f},
                            {32.0f, -63.0f}))
        ->bold = true;
    GameObject* spFrame = Back(panel, "gaugeSP", kBarBack, {0.0f, 1.0f}, {220.0f, 20.0f}, {170.0f, -63.0f})->gameObject;
    GameObject* spBar = MakeBar(spFrame, "chargingGaugeUI", kSpFill);
    spBar->transform.localScale = {0.0f, 1.0f, 1.0f};
    hud.chargingGaugeUI = spBar;
    // Four cells after the bar, one per level: a slot, the cell's own sprite lit by the hero, its inner
    // flash (child 0) and, on the fourth, the full-charge glow (child 1).
    for (int i = 0; i < 4; ++i) {
        const float x = 312.0f + 38.0f * static_cast<float>(i);
        GameObject* slot = Back(panel, "spCellSlot" + std::to_string(i), kCellSlot, {0.0f, 1.0f}, {30.0f, 20.0f},
                                {x, -63.0f})
                               ->gameObject;
        GameObject* cell = engine::GameObject::Create("chargingEffect" + std::to_string(i), slot);
        engine::RectTransform::Of(cell)->SetStretch();
        auto* own = cell->AddComponent<engine::Image>();
        own->color = kCellDark;
        own->raycastTarget = false;
        engine::Image* inner = Back(cell, "inner", {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 0.5f}, {22.0f, 12.0f}, {0.0f, 0.0f});
        (void)inner;
        if (i == 3) {
            engine::Image* glow = Back(cell, "fullChargeGlow", kGlow, {0.5f, 0.5f}, {30.0f, 20.0f}, {0.0f, 0.0f});
            glow->gameObject->SetActive(false);
        }
        hud.chargingEffectGroup[static_cast<size_t>(i)] = cell;
    }
}

void BuildBossGauge(GameObject* battleUI, BattleUIController& hud) {
    GameObject* group = Back(battleUI, "bossHPGauge", kPanelBack, {0.5f, 1.0f}, {520.0f, 80.0f}, {0.0f, -52.0f})
                            ->gameObject;
    engine::Text* name = Outlined(shellui::Label(group, "nameTextEnemy", "", 22.0f, {1.0f, 0.85f, 0.85f, 1.0f},
                                                 {0.5f, 1.0f}, {480.0f, 30.0f}, {0.0f, -20.0f}));
    name->bold = true;
    hud.nameTextEnemy = name;
    GameObject* frame = Back(group, "gaugeHPEnemy", kBarBack, {0.5f, 1.0f}, {480.0f, 26.0f}, {0.0f, -56.0f})->gameObject;
    hud.gaugeHPWhiteObjectEnemy = MakeBar(frame, "gaugeHPWhiteEnemy", kLagWhite);
    hud.gaugeHpObjectEnemy = MakeBar(frame, "gaugeHpRedEnemy", kBossRed);
    engine::Text* text = Outlined(shellui::AddLabel(engine::GameObject::Create("gaugeHpTextEnemy", frame), "", 18.0f,
                                                    engine::Colors::white));
    engine::RectTransform::Of(text->gameObject)->SetStretch();
    hud.gaugeHpTextEnemy = text;
    hud.bossHPGauge = group;
    group->SetActive(false);
}

void BuildWaveBox(GameObject* battleUI, BattleUIController& hud) {
    GameObject* box = Back(battleUI, "waveBox", kPanelBack, {1.0f, 1.0f}, {320.0f, 80.0f}, {-370.0f, -52.0f})
                          ->gameObject;
    shellui::Label(box, "waveCaption", "웨이브", 18.0f, kCaption, {0.0f, 1.0f}, {150.0f, 26.0f}, {80.0f, -18.0f});
    hud.textWaveCount = Outlined(
        shellui::Label(box, "textWaveCount", "", 30.0f, engine::Colors::white, {0.0f, 1.0f}, {150.0f, 40.0f}, {80.0f, -54.0f}));
    hud.textWaveCount->bold = true;
    hud.textRemainTime = Outlined(shellui::Label(box, "textRemainTime", "", 30.0f, {1.0f, 0.9f, 0.45f, 1.0f},
                                                 {1.0f, 1.0f}, {150.0f, 40.0f}, {-80.0f, -54.0f}));
    hud.textRemainTime->bold = true;
    // The caption goes with the clock when the last wave hides it.
    shellui::Label(hud.textRemainTime->gameObject, "timeCaption", "남은 시간", 18.0f, kCaption, {0.5f, 1.0f},
                   {150.0f, 26.0f}, {0.0f, 16.0f});
}

// Two rows, people then money: the caption and the numbers on a line, the bar under them.
void BuildDamageMonitor(GameObject* battleUI, BattleUIController& hud) {
    GameObject* monitor = Back(battleUI, "damageMonitor", kPanelBack, {1.0f, 1.0f}, {320.0f, 90.0f},
                               {-370.0f, -145.0f})
                              ->gameObject;
    struct Row {
        const char* name;
        const char* caption;
        const char* bar;
        const char* text;
        float y;
        engine::Ref<GameObject>* gauge;
        engine::Ref<engine::Text>* label;
    };
    for (const Row& row : {Row{"peopleCaption", "인명 피해", "dmgPeopleGauge", "dmgPeopleText", -15.0f,
                               &hud.dmgPeopleGauge, &hud.dmgPeopleText},
                           Row{"moneyCaption", "재산 피해", "dmgMoneyGauge", "dmgMoneyText", -57.0f, &hud.dmgMoneyGauge,
                               &hud.dmgMoneyText}}) {
        engine::Text* caption =
            shellui::Label(monitor, row.name, row.caption, 18.0f, kCaption, {0.0f, 1.0f}, {96.0f, 24.0f}, {60.0f, row.y});
        caption->alignment = engine::Text::Anchor::MiddleLeft;
        engine::Text* text = Outlined(shellui::Label(monitor, row.text, "0 / 0", 18.0f, engine::Colors::white,
                                                     {1.0f, 1.0f}, {196.0f, 24.0f}, {-110.0f, row.y}));
        text->alignment = engine::Text::Anchor::MiddleRight;
        *row.label = text;
        GameObject* frame = Back(monitor, std::string(row.bar) + "Frame", kBarBack, {0.0f, 1.0f}, {296.0f, 10.0f},
                                 {160.0f, row.y - 20.0f})
                                ->gameObject;
        GameObject* bar = MakeBar(frame, row.bar, battlehud::MonitorColor(0.0f, 0.0f));
        bar->transform.localScale = {0.0f, 1.0f, 1.0f};
        *row.gauge = bar;
    }
}

void BuildMessages(GameObject* battleUI, BattleUIController& hud) {
    engine::Text* bonus = Outlined(shellui::Label(battleUI, "waveBonusText", "", 40.0f, {1.0f, 0.85f, 0.3f, 0.0f},
                                                  {0.5f, 1.0f}, {640.0f, 56.0f}, {0.0f, -230.0f}));
    bonus->bold = true;
    hud.waveBonusText = bonus;

    GameObject* banner = Back(battleUI, "passiveSkill", {0.05f, 0.06f, 0.1f, 0.8f}, {0.5f, 1.0f}, {820.0f, 110.0f},
                              {0.0f, -330.0f})
                             ->gameObject;
    auto* group = banner->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    hud.passiveSkillCanvasGroup = group;
    hud.textSkillType = Outlined(shellui::Label(banner, "textSkillType", "", 28.0f, engine::Colors::white,
                                                {0.5f, 1.0f}, {780.0f, 40.0f}, {0.0f, -28.0f}));
    hud.textSkillType->bold = true;
    hud.textSkillDesc = Outlined(shellui::Label(banner, "textSkillDesc", "", 22.0f, {0.9f, 0.92f, 1.0f, 1.0f},
                                                {0.5f, 1.0f}, {780.0f, 56.0f}, {0.0f, -78.0f}));
}

ActionButton* MakeActionButton(GameObject* parent, const std::string& name, const char* caption, const char* key,
                               Color color, float side, glm::vec2 position) {
    engine::Image* face = shellui::Panel(parent, name, color, {1.0f, 0.0f}, {side, side}, position);
    face->SetSprite("battle/roundAction");
    auto* button = face->gameObject->AddComponent<ActionButton>();
    Outlined(shellui::Label(face->gameObject, "Text", caption, side > 120.0f ? 32.0f : 26.0f, engine::Colors::white,
                            {0.5f, 0.5f}, {side, 40.0f}, {0.0f, 10.0f}))
        ->bold = true;
    shellui::Label(face->gameObject, "key", key, 18.0f, {1.0f, 1.0f, 1.0f, 0.75f}, {0.5f, 0.5f}, {side, 26.0f},
                   {0.0f, -24.0f});
    return button;
}

void BuildJoystick(GameObject* uiCamera, GameObject* battleUI) {
    GameObject* joystick = engine::GameObject::Create("joystick", battleUI);
    engine::RectTransform::Of(joystick)->SetStretch();

    // Child 0: the free area, the left of the screen under the top panels, where a touch takes the stick.
    GameObject* area = engine::GameObject::Create("FreeJoystickArea", joystick);
    auto* areaRect = engine::RectTransform::Of(area);
    areaRect->anchorMin = {0.0f, 0.0f};
    areaRect->anchorMax = {0.0f, 0.0f};
    areaRect->pivot = {0.0f, 0.0f};
    areaRect->sizeDelta = {760.0f, 500.0f};
    areaRect->anchoredPosition = {0.0f, 0.0f};
    area->AddComponent<engine::Image>()->color = engine::Colors::clear;
    auto* free = area->AddComponent<FreeJoystickArea>();

    engine::Image* pad = shellui::Panel(area, "leftJoystick", {0.08f, 0.1f, 0.16f, 0.4f}, {0.0f, 0.0f},
                                        {200.0f, 200.0f}, {270.0f, 130.0f});
    engine::Image* knob =
        shellui::Panel(pad->gameObject, "knob", {0.92f, 0.95f, 1.0f, 0.75f}, {0.5f, 0.5f}, {90.0f, 90.0f});
    knob->raycastTarget = false;
    pad->SetSprite("battle/roundPad");
    knob->SetSprite("battle/roundKnob");
    auto* stick = pad->gameObject->AddComponent<JoystickScript>();
    stick->leftJoystick = pad->gameObject;
    stick->uiCam = uiCamera->GetComponent<engine::Camera>();
    // Inside a combo the hero keeps the facing it strikes in; the stick only moves it. The combo step
    // outlasts the combo (it only falls back at the next press), so a hero out of its attack is not
    // in a combo, whatever step is left.
    stick->heroInCombo = [hero = engine::Ref<UserAction>()]() mutable {
        if (!hero) hero = engine::Ref<UserAction>(engine::FindComponentAt<UserAction>(kHeroPath));
        const UserAction* user = hero.Get();
        return user && user->characterState == &CharacterState::characterAttack &&
               CharacterState::characterAttack.actionCombo != 0;
    };
    free->joystickScript = stick;

    // Children 1 to 4: A attack, S dash, D skill, W guard (held).
    MakeActionButton(joystick, "btnAttack", "공격", "A", {0.85f, 0.25f, 0.2f, 0.85f}, 150.0f, {-110.0f, 130.0f});
    MakeActionButton(joystick, "btnDash", "대시", "S", {0.2f, 0.55f, 0.85f, 0.85f}, 110.0f, {-300.0f, 95.0f});
    MakeActionButton(joystick, "btnSkill", "스킬", "D", {0.6f, 0.3f, 0.85f, 0.85f}, 110.0f, {-110.0f, 300.0f});
    MakeActionButton(joystick, "btnDefense", "방어", "W", {0.25f, 0.65f, 0.35f, 0.85f}, 110.0f, {-260.0f, 245.0f});
}

}  // namespace

void KeepPictureOnScreen(GameObject* canvas) { canvas->AddComponent<PictureFit>(); }

namespace {

// The big title of the battle's start and end: a band across the screen with its word, both hidden
// until the flow plays them.
void BuildTitle(GameObject* ui) {
    GameObject* canvas = shellui::MakeCanvas("TitleCanvas", 25);
    canvas->SetParent(ui);
    KeepPictureOnScreen(canvas);
    GameObject* group = engine::GameObject::Create("titleGroup", canvas);
    engine::RectTransform::Of(group)->SetStretch();
    engine::Image* box = shellui::Panel(group, "titleBox", {0.06f, 0.08f, 0.16f, 0.85f}, {0.5f, 0.58f}, {1600.0f, 170.0f});
    box->raycastTarget = false;
    engine::Text* text = Outlined(shellui::Label(box->gameObject, "titleText", "", 88.0f, {1.0f, 0.92f, 0.55f, 1.0f},
                                                 {0.5f, 0.5f}, {1500.0f, 150.0f}));
    text->raycastTarget = false;
    group->SetActive(false);
}

}  // namespace

BattleUIController* BuildBattleHud(GameObject* uiCamera, GameObject* ui, GameObject* battleUI) {
    uiCamera->transform.localPosition = kInterfaceCameraPosition;
    auto* camera = uiCamera->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClear::Nothing;
    camera->cullingMask = 0;
    camera->SetEnabled(false);

    if (GameObject* mainCamera = engine::World::Get().Find("MainCamera", true))
        mainCamera->AddComponent<MainBattleCameraController>();

    auto* hud = ui->AddComponent<BattleUIController>();
    engine::Button* pause = shellui::MakeButton(battleUI, "btnPause", "II", kPanelBack, {0.0f, 1.0f}, {70.0f, 70.0f},
                                                {250.0f, -55.0f}, [] { MainBattleController::PauseRunningBattle(); });
    hud->btnPause = pause->gameObject;
    BuildHeroGauges(battleUI, *hud);
    BuildBossGauge(battleUI, *hud);
    BuildWaveBox(battleUI, *hud);
    BuildDamageMonitor(battleUI, *hud);
    BuildMessages(battleUI, *hud);
    BuildJoystick(uiCamera, battleUI);

    // The red flash and the white flash of a won story battle, over everything.
    GameObject* flashes = shellui::MakeCanvas("FlashCanvas", 30);
    flashes->SetParent(ui);
    if (GameObject* canvas = battleUI->Parent()) KeepPictureOnScreen(canvas);
    for (auto [name, color, target] : {std::tuple{"redSpr", Color{1.0f, 0.0f, 0.0f, 0.0f}, &hud->redSpr},
                                       std::tuple{"whiteSpr", Color{1.0f, 1.0f, 1.0f, 0.0f}, &hud->whiteSpr}}) {
        engine::Image* flash = shellui::StretchPanel(flashes, name, color);
        flash->raycastTarget = false;
        flash->gameObject->SetActive(false);
        *target = flash;
    }
    BuildTitle(ui);
    return hud;
}
