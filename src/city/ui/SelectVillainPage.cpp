// The villain page: its entries from the stage list and the confirmed switch of villain.
#include "city/ui/SelectVillainPage.h"

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

// Lists the villains of the battle state's stage list and switches between them. Each time the
// page is enabled, SetVillainPage takes the list into m_stageJSON and rebuilds the entries under
// m_content. A press on an open entry goes through TouchBtn, which asks first, to SetVillain,
// which edits m_stageJSON and hands it back to the battle state. An entry's position among its
// siblings is its villain number, so the entries must stay in list order with nothing else under
// m_content.
const engine::Color kPanelColor{0.07f, 0.09f, 0.14f, 0.94f};
const engine::Color kEntryColor{0.16f, 0.19f, 0.28f, 1.0f};
const engine::Color kLockedColor{0.22f, 0.22f, 0.24f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr glm::vec2 kEntrySize{210.0f, 210.0f};
constexpr int kEntriesPerRow = 5;
constexpr float kEntryGap = 18.0f;

LocalMapUIViewController* Hud(const engine::Ref<LocalMapUIViewController>& own) {
    return own ? own.Get() : LocalMapUIViewController::Instance();
}

}  // namespace

void SelectVillainPage::OnEnable() { SetVillainPage(); }

void SelectVillainPage::SetVillainPage() {
    engine::GameObject* content = m_content.Get();
    if (!content) return;
    // The entries of the last showing go first; otherwise every opening would add a second set and
    // shift the sibling positions that TouchBtn receives.
    for (const auto& child : content->Children()) engine::Destroy(child.get());
    const MainBattleManager* battle = MainBattleManager::Instance();
    m_stageJSON = battle ? battle->m_stageJSON : engine::Json::Object();
    const std::vector<engine::Json> stages = m_stageJSON["STAGE"].Elements();
    const int current = m_stageJSON["NOW_VILLAIN"].AsInt();
    engine::Ref<SelectVillainPage> self(this);
    engine::GameObject* currentMark = nullptr;
    // Five entries of 210 with four gaps of 18 make a row 1122 wide. The x positions below start
    // from half of that, which centres the grid.
    const float rowWidth = kEntriesPerRow * kEntrySize.x + (kEntriesPerRow - 1) * kEntryGap;
    for (size_t i = 0; i < stages.size(); ++i) {
        const engine::Json& stage = stages[i];
        const std::string key = stage["KEY"].AsString();
        const int level = stage["LEVEL"].AsInt();
        // Entries fill left to right, then down. Number 7 lands in column 2 of row 1: x is -561 +
        // 105 + 2 * 228 = 0, the middle of the row, and y is -105 - 228 = -333.
        const int column = static_cast<int>(i) % kEntriesPerRow, row = static_cast<int>(i) / kEntriesPerRow;
        // The entry: its button, whose children are the current-villain mark, the stars and the name.
        engine::GameObject* entry = engine::GameObject::Create("villain" + std::to_string(i), content);
        engine::RectTransform::Of(entry)->SetFixed(
            {0.5f, 1.0f}, kEntrySize,
            {-rowWidth * 0.5f + kEntrySize.x * 0.5f + column * (kEntrySize.x + kEntryGap),
             -kEntrySize.y * 0.5f - row * (kEntrySize.y + kEntryGap)});
        // Level 0 means locked; it decides the colour here and, further down, the stars, the
        // picture, the name and whether the button can be pressed.
        engine::Image* face = shellui::StretchPanel(entry, "TouchBtn", level != 0 ? kEntryColor : kLockedColor);
        auto* button = face->gameObject->AddComponent<engine::Button>();
        engine::Image* mark = shellui::StretchPanel(face->gameObject, "nowMark", {1.0f, 0.82f, 0.2f, 0.22f});
        // The mark stretches over the whole button, so it must let touches through to the button
        // beneath.
        mark->raycastTarget = false;
        shellui::Label(mark->gameObject, "textNow", "진행 중", 22.0f, kGold, {0.5f, 1.0f}, {160.0f, 32.0f},
                       {0.0f, -22.0f})
            ->bold = true;
        mark->gameObject->SetActive(false);
        engine::GameObject* stars = engine::GameObject::Create("starGroup", face->gameObject);
        // Each star has a slot of 34, so five need 170, and star s is centred in its slot at 17 +
        // 34 * s, from 17 to 153.
        engine::RectTransform::Of(stars)->SetFixed({0.5f, 0.0f}, {kVillainStars * 34.0f, 32.0f}, {0.0f, 28.0f});
        for (int s = 0; s < kVillainStars; ++s) {
            engine::Image* star = shellui::Panel(stars, "star" + std::to_string(s), engine::Colors::white,
                                                 {0.0f, 0.5f}, {30.0f, 30.0f}, {17.0f + 34.0f * s, 0.0f});
            star->SetSprite("Sprite/ui/star");
            star->showSpriteLabel = true;  // drawn in its own shape
            star->raycastTarget = false;
            // At level 3 stars 0 to 2 show. A level above kVillainStars simply shows all five.
            star->gameObject->SetActive(s < level);
        }
        stars->SetActive(level != 0);
        // No art exists: the villain's picture is its name on the button's face.
        engine::Image* picture =
            shellui::Panel(face->gameObject, "picture", engine::Colors::white, {0.5f, 0.5f}, {120.0f, 90.0f},
                           {0.0f, 12.0f});
        picture->raycastTarget = false;
        picture->showSpriteLabel = true;
        if (level != 0) {
            // A picture set for this key in villainBtnSpr wins; without one the path is built from
            // the key itself.
            const auto found = villainBtnSpr.find(key);
            picture->SetSprite(found != villainBtnSpr.end() ? found->second : "Sprite/villainBtn/" + key);
            shellui::Label(face->gameObject, "textName", stage["NAME"].AsString(), 22.0f, engine::Colors::white,
                           {0.5f, 0.0f}, {196.0f, 32.0f}, {0.0f, 64.0f});
            engine::Ref<engine::GameObject> pressed(face->gameObject);
            // The number is read from the entry at the press rather than captured while building.
            // The button sits on the face, one level below the entry, hence the step up to the
            // parent. The refs are tested because the listener runs long after this loop.
            button->OnClick().AddListener(this, [self, pressed] {
                if (self && pressed && pressed->Parent()) self->TouchBtn(pressed->Parent()->SiblingIndex());
            });
        } else {
            picture->SetSprite(lockBtnSpr);
            picture->color = {0.45f, 0.45f, 0.48f, 1.0f};
            shellui::Label(face->gameObject, "textName", "잠김", 22.0f, {0.7f, 0.7f, 0.72f, 1.0f}, {0.5f, 0.0f},
                           {196.0f, 32.0f}, {0.0f, 64.0f});
            button->interactable = false;
        }
        // The villain being fought gets the mark and a dead button, even though it is open, so the
        // player cannot give it up for itself.
        if (static_cast<int>(i) == current) {
            mark->gameObject->SetActive(true);
            button->interactable = false;
            currentMark = mark->gameObject;
        }
    }
    if (currentMark) currentMark->SetActive(true);
    // Rounds up to whole rows: 7 stages give (7 + 4) / 5 = 2 rows and a height of 456, and an
    // empty list gives 0.
    const int rows = (static_cast<int>(stages.size()) + kEntriesPerRow - 1) / kEntriesPerRow;
    engine::RectTransform::Of(content)->sizeDelta = {rowWidth, rows * (kEntrySize.y + kEntryGap)};
}

void SelectVillainPage::TouchBtn(int index) {
    PopUpController* popups = PopUpController::Instance();
    if (!popups) return;
    engine::Ref<SelectVillainPage> self(this);
    // Refusing runs an empty callback, so the current villain and stage stay. Without a popup
    // controller the function has already returned, so this path does not switch without asking.
    popups->ShowPopUp(fmt::format(fmt::runtime(kChangeVillainQuestion), "\n"),
                      [self, index] {
                          if (self) self->SetVillain(index);
                      },
                      {});
}

void SelectVillainPage::SetVillain(int villainNum) {
    m_stageJSON["NOW_VILLAIN"] = villainNum;
    // The stage counter belongs to the villain being fought, so it restarts with the new one.
    m_stageJSON["NOW_STAGE"] = 0;
    // The list goes back to the battle state before the HUD is refreshed, so anything the HUD
    // reads there already names the new villain.
    if (MainBattleManager* battle = MainBattleManager::Instance()) battle->m_stageJSON = m_stageJSON;
    if (LocalMapUIViewController* hud = Hud(lmuivc)) {
        hud->SetBattleStartBtn();
        hud->TouchToMain();
    }
}

SelectVillainPage* SelectVillainPage::Build(LocalMapUIViewController& hud) {
    engine::GameObject* root =
        shellui::StretchPanel(hud.gameObject, "VillainPage", kPanelColor, {180.0f, 40.0f, 180.0f, 40.0f})->gameObject;
    // Hidden before the component is added, because the entries can be filled only once m_content
    // is set near the end of this function.
    root->SetActive(false);
    auto* page = root->AddComponent<SelectVillainPage>();
    page->lmuivc = &hud;
    shellui::Label(root, "Title", "빌런 선택", 36.0f, kGold, {0.0f, 1.0f}, {260.0f, 50.0f}, {150.0f, -36.0f})->bold =
        true;
    engine::Ref<LocalMapUIViewController> hudRef(&hud);
    shellui::MakeButton(root, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f}, {120.0f, 54.0f},
                        {-72.0f, -38.0f}, [hudRef] {
                            if (hudRef) hudRef->TouchToMain();
                        });
    engine::GameObject* content = engine::GameObject::Create("m_content", root);
    auto* rect = engine::RectTransform::Of(content);
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    // With the pivot on the top edge, the height set by SetVillainPage grows downward and the
    // first row stays in place below the title.
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -110.0f};
    page->m_content = content;
    hud.villainPageObj = root;
    return page;
}
