// The hero challenge's list page: the challenge progress made or completed, the entries of the beaten
// bosses, and the page's objects with its detail part.
#include "city/ui/HeroChallengePage.h"

#include <algorithm>

#include "city/ui/HeroChallengeDetailPage.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

namespace {

// The entries stand in rows of five.
constexpr int kEntriesPerRow = 5;
// Five cards of 250 with four gaps of 20 make the 1330 wide content box that Build creates, and
// SetSingleBtn steps by size plus gap, so both follow when these change.
constexpr glm::vec2 kEntrySize{250.0f, 240.0f};
constexpr glm::vec2 kEntryGap{20.0f, 20.0f};
// Ten less than the card on each side, so the card's colour shows as a frame around the mask.
constexpr glm::vec2 kMaskSize{230.0f, 220.0f};

const engine::Color kPageColor{0.07f, 0.09f, 0.14f, 0.96f};
const engine::Color kCardColor{0.16f, 0.22f, 0.36f, 1.0f};
const engine::Color kMaskColor{0.05f, 0.06f, 0.1f, 1.0f};
const engine::Color kNameBackColor{0.1f, 0.12f, 0.18f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kCaptionColor{0.75f, 0.8f, 0.88f, 1.0f};

// The record a new challenge starts from.
engine::Json NewRecord() {
    engine::Json record = engine::Json::Object();
    // "MAX_LEVEL" starts below "LEVEL", so a first challenge at level 1 already counts as at or
    // above the best level reached.
    record["LEVEL"] = 1;
    record["MAX_LEVEL"] = 0;
    record["CLEAR"] = 0;
    return record;
}

// One boss entry: its card (the button), the masked portrait and the names over its foot.
engine::GameObject* BuildEntry(engine::GameObject* parent) {
    engine::Image* card = shellui::Panel(parent, "villainEntry", kCardColor, {0.0f, 1.0f}, kEntrySize);
    // The button must stay on the entry's root, where SetSingleBtn looks for it; the parts above
    // it take no raycasts, so a press on the portrait or the names still reaches the card.
    card->gameObject->AddComponent<engine::Button>();
    engine::Image* mask = shellui::Panel(card->gameObject, "mask", kMaskColor, {0.5f, 0.5f}, kMaskSize);
    mask->raycastTarget = false;
    // The mask cuts the portrait at its edge; it never scrolls.
    auto* cut = mask->gameObject->AddComponent<engine::ScrollView>();
    cut->vertical = false;
    cut->horizontal = false;
    cut->SetLocked(true);
    engine::Image* portrait =
        shellui::Panel(mask->gameObject, "villainImage", engine::Colors::white, {0.5f, 0.5f}, kChallengePortraitSize);
    portrait->raycastTarget = false;
    portrait->showSpriteLabel = true;
    // The pivot is the lower right corner, which is the point that SetPositionSCG places for each
    // challenge key.
    engine::RectTransform::Of(portrait->gameObject)->pivot = kChallengePortraitPivot;
    // 72 high with its centre 36 above the mask's lower edge, so the band ends exactly on that
    // edge.
    engine::Image* nameBack =
        shellui::Panel(mask->gameObject, "nameBack", kNameBackColor, {0.5f, 0.0f}, {kMaskSize.x, 72.0f}, {0.0f, 36.0f});
    nameBack->raycastTarget = false;
    // SetSingleBtn finds both labels by their path from the card, so a renamed object here would
    // leave its text empty without an error.
    shellui::Label(nameBack->gameObject, "textVillainNameEng", "", 18.0f, kCaptionColor, {0.5f, 1.0f},
                   {220.0f, 28.0f}, {0.0f, -17.0f});
    shellui::Label(nameBack->gameObject, "textVillainNameKor", "", 24.0f, engine::Colors::white, {0.5f, 0.0f},
                   {220.0f, 36.0f}, {0.0f, 21.0f})
        ->bold = true;
    return card->gameObject;
}

// A missing entry, object or label is passed over silently, so a template that lacks one of the
// names still gives a usable entry.
void SetText(engine::GameObject* entry, const char* path, const std::string& text) {
    engine::GameObject* object = entry ? entry->FindChild(path) : nullptr;
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->SetText(text);
}

}  // namespace

void HeroChallengePage::OnEnable() {
    // The page opens on its list.
    if (selectVillainPageObj) selectVillainPageObj->SetActive(true);
    if (villainInfoPageObj) villainInfoPageObj->SetActive(false);
    // The records must be in place before the entries are made, since SetBtns reads each one from
    // challengeJSON.
    CheckJSON();
    SetBtns();
}

void HeroChallengePage::OnDisable() { ClearEntries(); }

// Runs when the page hides and again before each new listing, so calling SetBtns twice does not
// double the entries.
void HeroChallengePage::ClearEntries() {
    for (auto& entry : entries)
        if (entry) {
            // Out of sight and out of the way of the next opening's entries until it goes.
            entry->SetActive(false);
            // Entries are named by their challenge key; without a name, the one on its way out
            // cannot be taken for the new entry of the same boss.
            entry->name.clear();
            engine::Destroy(entry.Get());
        }
    entries.clear();
}

// Brings the saved progress into a shape the rest of the page can read without checks. It works on
// the GameManager's own data through handles: Rebind points a handle at a value, while a plain
// assignment writes into the value it stands for, so the repairs below land in the progress
// itself.
void HeroChallengePage::CheckJSON() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (!gm->challengeJSON.IsObject()) {
        engine::Log::Error("저장된 히어로 챌린지 진행이 객체가 아니어서 새로 만듭니다");
        gm->challengeJSON.Rebind(engine::Json::Object());
    }
    challengeJSON.Rebind(gm->challengeJSON);
    engine::Json episode = challengeJSON["EP1"];
    if (episode.Exists() && !episode.IsObject())
        engine::Log::Error("저장된 히어로 챌린지 진행 'EP1' 을 읽을 수 없어 새로 만듭니다");
    // A missing "EP1" is the normal first opening and is filled in quietly; only one of the wrong
    // type was logged above.
    if (!episode.IsObject()) episode = engine::Json::Object();
    const CsvTable& story = ChallengeStoryTable();
    if (story.size() < 2) engine::Log::Error("EnemyGroupData/storyEventList 에 보스가 없어 히어로 챌린지를 만들 수 없음");
    // Row 0 of the table holds no boss, so the row number is also the boss number.
    for (size_t row = 1; row < story.size(); ++row) {
        const std::string key = ChallengeStoryCell(static_cast<int>(row), kStoryChallengeKeyColumn);
        if (key.empty()) {
            engine::Log::Errorf("EnemyGroupData/storyEventList {}번째 보스에 도전 키가 없음", row);
            continue;
        }
        engine::Json record = episode[key];
        // A missing record means a boss new to this progress, while one of the wrong type is
        // logged before it is replaced.
        if (!record.IsObject()) {
            if (record.Exists()) engine::Log::Errorf("히어로 챌린지 '{}' 기록을 읽을 수 없어 새로 시작합니다", key);
            record = NewRecord();
            continue;
        }
        // A record missing one of its figures gets its starting value; what it holds stays.
        const engine::Json start = NewRecord();
        // Only the type is tested, so a stored number stays whatever its value; {"LEVEL": 4}
        // becomes level 4 with best level 0 and no clears.
        for (const char* figure : {"LEVEL", "MAX_LEVEL", "CLEAR"})
            if (!record[figure].IsNumber()) record[figure] = start[figure];
    }
}

void HeroChallengePage::SetBtns() {
    ClearEntries();
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // An empty table gives -1 here, which the inner max below lifts to 0, because std::clamp needs
    // an upper bound no smaller than the lower one.
    const int bosses = static_cast<int>(ChallengeStoryTable().size()) - 1;
    // With 8 bosses in the table, a "CLEAR_BOSS" of 12 lists 8 entries and a negative one lists
    // none.
    const int beaten = std::clamp(gm->dataJSON["ID"]["CLEAR_BOSS"].AsInt(), 0, std::max(bosses, 0));
    for (int num = 1; num <= beaten; ++num) {
        const std::string key = ChallengeStoryCell(num, kStoryChallengeKeyColumn);
        // CheckJSON made no record for a boss without a key. The others keep their places, since
        // the place comes from the boss number: without boss 3 the third place stays empty.
        if (key.empty()) continue;
        SetSingleBtn(num, challengeJSON["EP1"][key]);
    }
}

void HeroChallengePage::SetSingleBtn(int num, const engine::Json& record) {
    (void)record;  // the entry reads its record again when pressed, as the battles change it
    if (!m_content) return;
    engine::GameObject* entry = engine::Prefabs::Instantiate(villainEntryTemplate, m_content.Get());
    if (!entry) return;
    const std::string key = ChallengeStoryCell(num, kStoryChallengeKeyColumn);
    entry->name = key;
    const int at = num - 1;
    // Places the card's centre from the content's top left corner, left to right and then down.
    // Boss 7 has at = 6, so column 1 and row 1: x = 125 + 270 = 395 and y = -120 - 260 = -380.
    engine::RectTransform::Of(entry)->anchoredPosition = {
        kEntrySize.x * 0.5f + (kEntrySize.x + kEntryGap.x) * static_cast<float>(at % kEntriesPerRow),
        -kEntrySize.y * 0.5f - (kEntrySize.y + kEntryGap.y) * static_cast<float>(at / kEntriesPerRow)};
    SetText(entry, "mask/nameBack/textVillainNameEng", ChallengeStoryCell(num, kStoryNameEngColumn));
    SetText(entry, "mask/nameBack/textVillainNameKor", ChallengeStoryCell(num, kStoryNameKorColumn));
    if (engine::GameObject* image = entry->FindChild("mask/villainImage")) {
        if (auto* portrait = image->GetComponent<engine::Image>()) portrait->SetSprite(kChallengePortraitFolder + key);
        engine::RectTransform::Of(image)->sizeDelta = kChallengePortraitSize;
        SetPositionSCG(image, key);
    }
    // The number and key are captured by value, as the locals are gone by the time of the press.
    if (auto* button = entry->GetComponent<engine::Button>())
        button->OnClick().AddListener(this, [this, num, key] { ShowDetail(num, challengeJSON["EP1"][key]); });
    entries.emplace_back(entry);
}

void HeroChallengePage::SetPositionSCG(engine::GameObject* image, const std::string& key) {
    HeroChallengeDetailPage::SetPositionSCG(image, key);
}

void HeroChallengePage::ShowDetail(int bossNum, const engine::Json& record) {
    // Without a detail part the press does nothing.
    if (HeroChallengeDetailPage* detail = heroChallengeDetailPage.Get()) detail->ShowSelectedVillain(bossNum, record);
}

HeroChallengePage* HeroChallengePage::Build(LocalMapUIViewController& hud) {
    // The template is registered once, so a page built again reuses it.
    if (!engine::Prefabs::Has(kHeroChallengeEntryTemplate)) engine::Prefabs::Register(kHeroChallengeEntryTemplate, BuildEntry);
    engine::GameObject* root =
        shellui::StretchPanel(hud.gameObject, "HeroChallengePage", kPageColor, {80.0f, 40.0f, 80.0f, 40.0f})->gameObject;
    root->SetActive(false);  // the page's own opening runs each time the HUD shows it

    // The list part: the title, the way back to the map and the entries.
    engine::GameObject* list = engine::GameObject::Create("selectVillainPage", root);
    engine::RectTransform::Of(list)->SetStretch();
    shellui::Label(list, "Title", "히어로 챌린지", 36.0f, kGold, {0.0f, 1.0f}, {300.0f, 50.0f}, {180.0f, -40.0f})->bold =
        true;
    shellui::Label(list, "Guide", "물리친 보스에게 다시 도전합니다", 24.0f, kCaptionColor, {0.5f, 1.0f},
                   {500.0f, 40.0f}, {0.0f, -40.0f});
    shellui::MakeButton(list, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f}, {120.0f, 54.0f},
                        {-72.0f, -40.0f}, [] {
                            if (LocalMapUIViewController::Instance()) LocalMapUIViewController::Instance()->TouchToMain();
                        });
    engine::GameObject* content = engine::GameObject::Create("m_content", list);
    engine::RectTransform* contentRect = engine::RectTransform::Of(content);
    contentRect->anchorMin = {0.5f, 1.0f};
    contentRect->anchorMax = {0.5f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    // 5 * 250 + 4 * 20 = 1330 wide, and two rows with their gap are 500 high.
    const float width = kEntrySize.x * kEntriesPerRow + kEntryGap.x * (kEntriesPerRow - 1);
    contentRect->sizeDelta = {width, 2.0f * kEntrySize.y + kEntryGap.y};
    contentRect->anchoredPosition = {0.0f, -100.0f};

    // Added while the root is inactive, so OnEnable does not run before the parts below are set.
    auto* page = root->AddComponent<HeroChallengePage>();
    page->selectVillainPageObj = list;
    page->m_content = content;
    // The detail part lies under the same root and is given the list, so that its back button can
    // return there.
    HeroChallengeDetailPage* detail = HeroChallengeDetailPage::Build(root, hud);
    detail->selectVillainPage = list;
    page->heroChallengeDetailPage = detail;
    page->villainInfoPageObj = detail->gameObject;
    hud.heroChallengeObj = root;
    return page;
}
