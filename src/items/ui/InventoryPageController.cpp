// The inventory page: tabs, categories and the sorted list of held items, the item taps and their
// popups, the worn slots with the hero's figure and stats, and the three-into-one upgrade.
#include "items/ui/InventoryPageController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/units/HPRecover.h"
#include "combat/units/SkinChanger.h"
#include "combat/units/StatCalculator.h"
#include "core/save/SaveDataController.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/TutorialHook.h"
#include "core/tables/ItemTypes.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "items/GetItemScript.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"
#include "items/ui/InventoryEdgeEffect.h"
#include "items/ui/ItemPageLook.h"

namespace {

using namespace itempage;

// Children of a list entry, in the order the page reads them.
constexpr size_t kNameChild = 0;
// These indices follow the order in which CreateItemBtnInScrollBox creates the children: name,
// frame, description, select mark, cover, new mark. The worn label is created after them and so
// shifts none; a child put in earlier would make the page write into the wrong objects.
constexpr size_t kFrameChild = 1;
constexpr size_t kDescChild = 2;
constexpr size_t kSelectChild = 3;
constexpr size_t kCoverChild = 4;
constexpr size_t kNewMarkChild = 5;
// The highest rating; a rating-4 item is the last an upgrade takes.
constexpr int kTopRating = 5;
// Records of one key and rating an upgrade merges into one.
constexpr int kUpgradeCount = 3;
// The new mark fades to this alpha and back, each way over this many seconds with a wait as long.
constexpr float kNewMarkDimAlpha = 0.5f;
constexpr float kNewMarkBlinkSeconds = 3.0f;

// The page's look.
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kUpgradeColor{0.55f, 0.3f, 0.7f, 1.0f};
const engine::Color kUpgradeChoosing{0.3f, 0.25f, 0.35f, 1.0f};
const engine::Color kSlotColor{0.2f, 0.23f, 0.3f, 1.0f};
const engine::Color kSkinColor{0.96f, 0.8f, 0.66f, 1.0f};
const engine::Color kBareColor{0.32f, 0.34f, 0.4f, 1.0f};
constexpr const char* kHeroFigure = "hero";  // the battle's hero figure, whose skins dress the drawn one
constexpr glm::vec2 kItemButton{600.0f, 112.0f};
// The list shows four entries whole.
constexpr float kListHeight = 4.0f * (112.0f + 8.0f) - 8.0f;
// kListHeight spells out this 8 and the button's 112 as plain numbers, giving 4 * 120 - 8 = 472. A
// change to either size has to be made there as well.
constexpr float kItemButtonGap = 8.0f;
constexpr glm::vec2 kSlotSize{100.0f, 100.0f};
// Matched by index with the tabs that Build creates and with kInventoryTabs, so the order of all
// of them has to change together.
const char* const kTabCaptions[] = {"장비", "소모품", "스킬", "기타"};
const std::map<std::string, std::string> kCategoryCaptions{
    {"clothesUp", "상의"},   {"clothesDown", "하의"}, {"glove", "장갑"}, {"shoes", "신발"},
    {"accesary", "장신구"},  {"restore", "회복"},     {"booster", "부스터"}, {"normal", "일반 스킬"},
    {"ex", "특수 스킬"},     {"box", "상자"}};
// Unlike the category captions, which fall back to the raw key, these are used without a check in
// Build: each slot of kItemSlots needs an entry here.
const std::map<std::string, std::string> kSlotCaptions{
    {"clothesUp", "상의"},     {"clothesDown", "하의"},     {"glove", "장갑"},     {"shoes", "신발"},
    {"accesary1", "장신구 1"}, {"accesary2", "장신구 2"},   {"normal", "일반 스킬"}, {"ex", "특수 스킬"}};
// Matched by index with kBaseStatKeys.
const char* const kStatCaptions[] = {"힘", "민첩", "정신", "체력", "방어"};


engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }
engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

std::string ItemTypeOf(const std::string& recordKey) {
    const ItemData* item = ItemCatalogue::Find(CatalogueKey(recordKey));
    // An empty type marks an item the catalogue does not know; SlotForItem then finds no slot for
    // it.
    return item ? item->itemType : std::string();
}

std::string IconOf(const std::string& recordKey) {
    const std::string key = CatalogueKey(recordKey);
    if (SpriteDictionary* sprites = SpriteDictionary::Instance()) return sprites->ItemIcon(ItemTypeOf(recordKey), key);
    return "Sprite/itemIcon/" + key;
}

// The position of each catalogue key in the item table.
std::map<std::string, size_t> CatalogueOrder() {
    // The position is the number of keys already in the map, so it counts distinct keys: rows A,
    // B, A, C give A 0, B 1 and C 2. A repeated key keeps its first position, and a row too short
    // to hold a key is passed over.
    std::map<std::string, size_t> order;
    if (const ItemCatalogue* catalogue = ItemCatalogue::Instance())
        for (const std::vector<std::string>& row : catalogue->itemDataList)
            if (row.size() > static_cast<size_t>(ItemListColumn::kKey))
                order.emplace(row[ItemListColumn::kKey], order.size());
    return order;
}

void PlaySound(const std::string& name) {
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

void Ask(const std::string& text, PopUpController::Action yes) {
    if (PopUpController::Instance()) PopUpController::Instance()->ShowPopUp(text, std::move(yes), {});
}

void Notice(const std::string& text) {
    if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(text);
}

engine::Json InventoryList(const std::string& classKey, const std::string& categoryKey) {
    GameManager* gm = GameManager::Instance();
    // The result is a handle into the inventory, not a copy: assigning to it writes to the stored
    // list, which is how the two sorts keep their order.
    return gm ? gm->inventoryJSON[classKey][categoryKey] : engine::Json();
}

// The stored record of `getOrder` in inventory[class][category]; a missing place when not held.
engine::Json HeldRecord(const std::string& classKey, const std::string& categoryKey, int getOrder) {
    const engine::Json list = InventoryList(classKey, categoryKey);
    // Matched by "GETORDER" alone, the number by which the page recognises a record after a sort
    // has moved it or after a popup has held a copy of it for a while.
    for (const engine::Json& record : list.Elements())
        if (record["GETORDER"].AsInt() == getOrder) return record;
    return engine::Json::Null()["missing"];
}

// Clears the new mark of the record of `getOrder` once the player is back on the main HUD. The record
// is found again by its order then, as a sort may have moved it in the meantime.
// `pending` holds the records with a clear waiting; each leaves it when its clear has run.
engine::Routine ClearNewMarkOnReturn(engine::Ref<LocalMapUIViewController> hud, std::string classKey,
                                     std::string categoryKey, int getOrder,
                                     std::shared_ptr<std::set<std::string>> pending, std::string pendingKey) {
    // Also ends when the HUD itself is gone, so the routine cannot wait for a return that will not
    // come.
    co_await engine::WaitUntil([hud] { return !hud || hud->returnMain; });
    // Taken out before the record is looked up, so the entry is released even when the item has
    // been used or merged in the meantime.
    pending->erase(pendingKey);
    engine::Json record = HeldRecord(classKey, categoryKey, getOrder);
    // The handle writes through to the stored record, so the mark stays off the next time the list
    // is drawn.
    if (record.Exists()) record["ISNEW"] = false;
}

}  // namespace

// --- Shared list rules ---

void CreateSameItemCountList(engine::Json list) {
    // `list` is a handle, so although it is passed by value the counts end up in the caller's
    // records. Three records of one key at rating 2 and one at rating 3 get a "SAMEITEM" of 3, 3,
    // 3 and 1. Worn records are counted too.
    if (!list.IsArray()) return;
    std::map<std::string, int> counts;
    const std::vector<engine::Json> records = list.Elements();
    for (const engine::Json& record : records)
        ++counts[record["KEY"].AsString() + "_" + std::to_string(record["RATING"].AsInt())];
    // Each copy made by the loop is again a handle, and assigning to its field reaches the stored
    // record.
    for (engine::Json record : records)
        record["SAMEITEM"] = counts[record["KEY"].AsString() + "_" + std::to_string(record["RATING"].AsInt())];
}

// Builds a new array and leaves `list` as it is. Ratings run from 5 down to 1, and within a rating
// the catalogue's order decides: with A before B in the catalogue, the records B3, A2, A3, B2 come
// out as A3, B3, A2, B2.
engine::Json GradeSortedRecords(const engine::Json& list) {
    engine::Json sorted = engine::Json::Array();
    const std::vector<engine::Json> records = list.Elements();
    const std::map<std::string, size_t> order = CatalogueOrder();
    std::vector<bool> taken(records.size(), false);
    for (int rating = kTopRating; rating >= 1; --rating) {
        // Records of this rating, grouped by catalogue position; one key's records keep their order.
        std::vector<std::pair<size_t, size_t>> ofRating;  // (catalogue position, index in list)
        for (size_t i = 0; i < records.size(); ++i) {
            if (records[i]["RATING"].AsInt() != rating) continue;
            const auto position = order.find(CatalogueKey(records[i]["KEY"].AsString()));
            // Not dropped: the record stays unmarked in `taken` and is added at the end.
            if (position == order.end()) continue;
            ofRating.emplace_back(position->second, i);
        }
        // Sorting is stable, so records of one key and rating do not swap places each time the
        // list is sorted.
        std::stable_sort(ofRating.begin(), ofRating.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [position, index] : ofRating) {
            sorted.Add(records[index]);
            taken[index] = true;
        }
    }
    // A record no sort can place (a rating outside 1 to 5, a key the catalogue lost) is kept after them.
    size_t kept = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (!taken[i]) {
            sorted.Add(records[i]);
            ++kept;
        }
    if (kept > 0) engine::Log::Warningf("등급순으로 정렬할 수 없는 아이템 {}개를 목록 끝에 둡니다.", kept);
    return sorted;
}

engine::Json TimeSortedRecords(const engine::Json& list) {
    // Sorted by index: handles write through on assignment, so they are never moved about themselves.
    const std::vector<engine::Json> records = list.Elements();
    // The order numbers are read out once, so the comparison works on plain integers and does not
    // go through the records each time.
    std::vector<int> orders(records.size());
    std::vector<size_t> indices(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        orders[i] = records[i]["GETORDER"].AsInt();
        indices[i] = i;
    }
    // The highest order number comes first. Orders 4, 9, 6 give the indices 1, 2, 0 and so the
    // list 9, 6, 4.
    std::stable_sort(indices.begin(), indices.end(), [&](size_t a, size_t b) { return orders[a] > orders[b]; });
    engine::Json sorted = engine::Json::Array();
    for (size_t index : indices) sorted.Add(records[index]);
    return sorted;
}

std::string SlotForItem(const std::string& itemKey, const engine::Json& equip) {
    const std::string type = ItemTypeOf(itemKey);
    // For everything but accessories the item type is itself the slot's name. A type that is no
    // slot, such as "box" or "restore", gives an empty string, which EquipItem takes as not
    // wearable.
    if (type != "accesary") {
        for (const char* slot : kItemSlots)
            if (type == slot) return type;
        return "";
    }
    const std::string worn1 = equip["accesary1"]["KEY"].AsString();
    const std::string worn2 = equip["accesary2"]["KEY"].AsString();
    // A key that is already worn goes back to its own slot and replaces the piece there, so the
    // same accessory key is not put into both slots. After that a free slot is taken, the first
    // one before the second, and with both taken by other keys one of them is picked at random.
    if (worn1 == itemKey) return "accesary1";
    if (worn2 == itemKey) return "accesary2";
    if (worn1.empty()) return "accesary1";
    if (worn2.empty()) return "accesary2";
    return engine::Random::Game().Range(0, 2) == 0 ? "accesary1" : "accesary2";
}

// --- Lifecycle ---

void InventoryPageController::Awake() { ClaimFirst(this); }

void InventoryPageController::OnDestroy() { ReleaseInstance(this); }

void InventoryPageController::OnEnable() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Set each time the page is shown, so the city behind it does not scroll along with the list.
    gm->blockCityScroll = true;
    // After an upgrade or an opened box the page comes back on the tab and category the player
    // left, and each flag serves for one showing. In the other case the page starts at the first
    // clothing category.
    if (afterUpgrade || afterBoxOpen) {
        afterUpgrade = false;
        afterBoxOpen = false;
    } else {
        m_classKey = "EQUIPMENT";
        m_categoryKey = "clothesUp";
        TouchLeftEquipment();
    }
    ChangeDetailBoxStat();
    ResetBtnState();
    // Comes before the list is built: it empties slots whose record has left the bag, and the
    // list's worn labels are read from those slots.
    SetEquipment();
    SetBoxWithSorting();
}

// --- Tabs, categories and the list ---

void InventoryPageController::TouchLeft(int tab) {
    // An unknown tab is ignored, since the number indexes kInventoryTabs and the group array below
    // without a further check.
    if (tab < 0 || tab >= static_cast<int>(kInventoryTabs.size())) return;
    const InventoryTab& info = kInventoryTabs[static_cast<size_t>(tab)];
    if (upgradeBtn) upgradeBtn->SetActive(info.showUpgrade);
    // Drops a half-made upgrade choice before the category changes; the chosen order numbers would
    // otherwise belong to a list that is no longer shown.
    ResetBtnState();
    m_classKey = info.classKey;
    m_categoryKey = info.firstCategory;
    if (engine::GameObject* tabs = leftBtnGroup.Get())
        for (size_t i = 0; i < tabs->ChildCount(); ++i)
            if (engine::Image* face = ImageOf(tabs->Child(i)))
                face->color = static_cast<int>(i) == tab ? kTabActive : kTabInactive;
    for (size_t i = 0; i < selectedBoxBtnGroup.size(); ++i)
        if (engine::GameObject* group = selectedBoxBtnGroup[i].Get()) group->SetActive(static_cast<int>(i) == tab);
    // SetBoxBtn counts its buttons in this group, so it has to follow the tab before a category
    // can be tapped.
    boxBtnGroup = selectedBoxBtnGroup[static_cast<size_t>(tab)];
    if (engine::GameObject* group = boxBtnGroup.Get())
        for (size_t i = 0; i < group->ChildCount(); ++i)
            if (engine::Image* face = ImageOf(group->Child(i)))
                face->color = i == 0 ? kCategorySelected : kCategoryPlain;
    // Shows the list in its stored order, without sorting it first; tapping a category goes
    // through the sort.
    SetInventoryBtn(m_classKey, m_categoryKey);
}

void InventoryPageController::SetBoxBtn(int order) {
    engine::GameObject* group = boxBtnGroup.Get();
    if (!group || order < 0 || static_cast<size_t>(order) >= group->ChildCount()) return;
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children()) engine::Destroy(child.get());
    ResetBtnState();
    // The button's object name is the category key itself, as Build names it from the tab's
    // categories. Renaming those objects would make the page look up a category that does not
    // exist.
    m_categoryKey = group->Child(static_cast<size_t>(order))->name;
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (engine::Image* face = ImageOf(group->Child(i)))
            face->color = static_cast<int>(i) == order ? kCategorySelected : kCategoryPlain;
    SetBoxWithSorting();
}

void InventoryPageController::SetInventoryBtn(const std::string& _itemCategory, const std::string& _itemType) {
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children()) engine::Destroy(child.get());
    // Rebound, never assigned: the handle may still point at a stored array of the bag.
    itemJSONArray.Rebind(engine::Json::Array());
    shownRecords.Rebind(engine::Json::Array());
    const engine::Json held = InventoryList(_itemCategory, _itemType);
    // A category without a stored list leaves both arrays empty, so a late tap finds no record of
    // the category shown before.
    if (!held.IsArray()) return;
    itemJSONArray.Rebind(held);
    CreateSameItemCountList(itemJSONArray);
    // shownRecords is an array apart from the stored list, so the upgrade can narrow what is shown
    // without taking anything out of the bag.
    for (const engine::Json& record : itemJSONArray.Elements()) shownRecords.Add(record);
    CreateItemBtnInScrollBox(false);
}

// Builds one entry per record of shownRecords, top to bottom. It does not remove the entries
// already there; the callers destroy those first.
void InventoryPageController::CreateItemBtnInScrollBox(bool isUpgrade) {
    engine::GameObject* list = m_scrollContent.Get();
    if (!list) return;
    upgradeMode = isUpgrade;
    engine::Ref<InventoryPageController> self(this);
    const std::vector<engine::Json> records = shownRecords.Elements();
    float y = 0.0f;
    for (size_t order = 0; order < records.size(); ++order) {
        const engine::Json& record = records[order];
        engine::Image* face = shellui::Panel(list, "item" + std::to_string(order), kBoxColor, {0.5f, 1.0f},
                                             kItemButton, {0.0f, y - kItemButton.y * 0.5f});
        auto* button = face->gameObject->AddComponent<engine::Button>();
        // The tap carries an index into shownRecords, not the record. Whoever changes shownRecords
        // has to rebuild the entries as well, or a tap would act on another item.
        const int index = static_cast<int>(order);
        button->OnClick().AddListener(this, [self, index, isUpgrade] {
            if (!self) return;
            if (isUpgrade) self->SelectUpgradeItem(index);
            else self->TouchItemBtn(index);
        });
        TutorialHook::AddTutorialListener(button);
        engine::GameObject* object = face->gameObject;
        engine::Text* name = shellui::Label(object, "textName", "", 24.0f, engine::Colors::white, {0.0f, 1.0f},
                                            {400.0f, 34.0f}, {320.0f, -22.0f});
        name->alignment = engine::Text::Anchor::MiddleLeft;
        name->bold = true;
        engine::Image* frame =
            shellui::Panel(object, "ratingFrame", engine::Colors::white, {0.0f, 0.5f}, {88.0f, 88.0f}, {56.0f, 0.0f});
        // The pictures and marks on an entry let taps through, so the whole entry works as one
        // button.
        frame->raycastTarget = false;
        engine::Image* icon =
            shellui::Panel(frame->gameObject, "icon", engine::Colors::white, {0.5f, 0.5f}, {70.0f, 70.0f});
        icon->raycastTarget = false;
        icon->showSpriteLabel = true;
        engine::Text* desc = shellui::Label(object, "textDesc", "", 17.0f, {0.86f, 0.89f, 0.96f, 1.0f},
                                            {0.0f, 0.0f}, {380.0f, 68.0f}, {310.0f, 38.0f});
        desc->alignment = engine::Text::Anchor::UpperLeft;
        engine::Image* mark = shellui::StretchPanel(object, "selectMark", {1.0f, 0.82f, 0.2f, 0.3f});
        mark->raycastTarget = false;
        shellui::Label(mark->gameObject, "textSelected", "선택", 24.0f, kGold, {1.0f, 0.5f}, {90.0f, 40.0f},
                       {-55.0f, 0.0f})
            ->bold = true;
        // The select mark and the cover start hidden; the upgrade choice switches them on through
        // their child indices.
        mark->gameObject->SetActive(false);
        engine::Image* cover = shellui::StretchPanel(object, "cover", {0.0f, 0.0f, 0.0f, 0.6f});
        cover->raycastTarget = false;
        cover->gameObject->SetActive(false);
        engine::Image* newMark =
            shellui::Panel(object, "newMark", {1.0f, 0.3f, 0.2f, 1.0f}, {1.0f, 1.0f}, {40.0f, 22.0f}, {-26.0f, -15.0f});
        newMark->raycastTarget = false;
        shellui::Label(newMark->gameObject, "textNew", "N", 16.0f, engine::Colors::white, {0.5f, 0.5f},
                       {40.0f, 22.0f})
            ->bold = true;
        newMark->gameObject->SetActive(false);
        // A worn record says so in its entry.
        if (IsWorn(record["GETORDER"].AsInt()))
            shellui::Label(object, "textWorn", "장착 중", 20.0f, kGold, {1.0f, 0.5f}, {90.0f, 30.0f},
                           {-50.0f, -10.0f})
                ->bold = true;
        // Comes after the children are created, because it finds the name, frame, description and
        // new mark by their position.
        SetBtnInformation(record, record["KEY"].AsString(), object);
        y -= kItemButton.y + kItemButtonGap;
    }
    // Five entries leave y at -600, which gives a height of 592, that is 5 * 112 + 4 * 8. With no
    // entry the sum is -8 and is held at 0.
    engine::RectTransform::Of(list)->sizeDelta.y = std::max(0.0f, -y - kItemButtonGap);
}

void InventoryPageController::SetBtnInformation(const engine::Json& record, const std::string& key,
                                                engine::GameObject* button) {
    if (!button) return;
    const int rating = record["RATING"].AsInt();
    if (engine::Image* face = ImageOf(button)) {
        face->SetSprite(ItemButtonSprite(rating));
        face->color = RatingButtonColor(rating);
    }
    engine::Text* name = TextOf(button->Child(kNameChild));
    engine::Text* desc = TextOf(button->Child(kDescChild));
    for (engine::Text* text : {name, desc})
        if (text) text->SetOutline(RatingOutlineColor(rating));
    const std::string catalogueKey = CatalogueKey(key);
    const ItemData* item = ItemCatalogue::Find(CatalogueKey(key));
    const std::string type = item ? item->itemType : std::string();
    std::string title = item ? item->viewName : key;
    // Boxes, healing items and boosters show their count in the title; the other types show the
    // name alone.
    if (type == "box" || type == "restore" || type == "booster") title += " x " + std::to_string(record["COUNT"].AsInt());
    if (name) name->SetText(title);
    if (desc) {
        // The last line's break shows as nothing: the label leaves it off.
        std::string lines = ItemDescription(catalogueKey, record);
        if (!lines.empty() && lines.back() == '\n') lines.pop_back();
        desc->SetText(lines);
    }
    engine::GameObject* frame = button->Child(kFrameChild);
    if (engine::Image* image = ImageOf(frame)) image->SetSprite(SpriteDictionary::RatingFrame(rating));
    if (engine::Image* icon = ImageOf(frame ? frame->Child(0) : nullptr)) icon->SetSprite(IconOf(key));
    // Neither the blink nor the pending clear is started while the page is hidden, even if its
    // list is rebuilt then.
    if (record["ISNEW"].AsBool() && gameObject->ActiveInHierarchy()) {
        if (engine::GameObject* mark = button->Child(kNewMarkChild)) {
            mark->SetActive(true);
            engine::RoutineHandle& blink = newMarkBlinks[mark];
            // The blink's handle is kept per mark, so filling the same entry again does not set a
            // second fade against the first.
            if (!blink.Running()) blink = StartRoutine(BlinkNewMark(engine::Ref<engine::Image>(ImageOf(mark))));
        }
        const int getOrder = record["GETORDER"].AsInt();
        // For example "EQUIPMENT/glove/17". The list is rebuilt on each sort and many taps; the
        // insert succeeds just the first time, so one record has one clear waiting and not one per
        // rebuild. The routine runs on the HUD because it waits for the moment when this page has
        // been left.
        const std::string pendingKey = m_classKey + "/" + m_categoryKey + "/" + std::to_string(getOrder);
        if (LocalMapUIViewController* hud = localMapUIViewController.Get())
            if (pendingNewMarkClears->insert(pendingKey).second)
                hud->StartRoutine(ClearNewMarkOnReturn(localMapUIViewController, m_classKey, m_categoryKey, getOrder,
                                                       pendingNewMarkClears, pendingKey));
    }
}

engine::Routine InventoryPageController::BlinkNewMark(engine::Ref<engine::Image> image) {
    while (image) {
        engine::DOFade(image.Get(), kNewMarkDimAlpha, kNewMarkBlinkSeconds);
        co_await engine::Wait(kNewMarkBlinkSeconds);
        // The entry can be destroyed during the wait, as each rebuild of the list does, so the
        // image is tested again before the second fade.
        if (!image) break;
        engine::DOFade(image.Get(), 1.0f, kNewMarkBlinkSeconds);
        co_await engine::Wait(kNewMarkBlinkSeconds);
    }
}

// Splits at each underscore and keeps empty parts: "a_b__c" gives "a", "b", "" and "c". A text
// without an underscore comes back as a single part, and so does an empty one.
std::vector<std::string> InventoryPageController::SplitKeyCount(const std::string& _originKey) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = _originKey.find('_', start);
        parts.push_back(_originKey.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Destroyed entries can still be among the content's children for a while after a rebuild. Leaving
// them out makes position i here the entry of shownRecords[i], which SelectUpgradeItem relies on.
std::vector<engine::GameObject*> InventoryPageController::ListEntries() const {
    std::vector<engine::GameObject*> entries;
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children())
            if (!child->IsDestroying()) entries.push_back(child.get());
    return entries;
}

void InventoryPageController::SetBoxWithSorting() {
    // Keeps the order the player chose last; a mode other than "grade" sorts by time.
    if (nowSortingMode == "grade") SortingByGrade(false);
    else SortingByTime();
}

void InventoryPageController::SortingByTime() {
    nowSortingMode = "time";
    if (engine::GameObject* toggle = sortingBtn.Get())
        if (engine::Text* caption = toggle->GetComponentInChildren<engine::Text>(true)) caption->SetText("시간순");
    engine::Json stored = InventoryList(m_classKey, m_categoryKey);
    if (stored.IsArray()) {
        // `stored` is bound to the bag's list, so this assignment replaces the list in the
        // inventory itself, and the new order is what gets saved. The sorted array is complete
        // before it is assigned.
        stored = TimeSortedRecords(stored);
        SaveDataController::SaveSoon();
    }
    // Runs for a category without a list too, so that the entries of the one before are cleared.
    SetInventoryBtn(m_classKey, m_categoryKey);
}

void InventoryPageController::SortingByGrade(bool isUpgrade) {
    // When the upgrade asks for this sort, the mode and its caption stay as they were. The
    // player's own order then returns with SetBoxWithSorting once the upgrade is over.
    if (!isUpgrade) {
        nowSortingMode = "grade";
        if (engine::GameObject* toggle = sortingBtn.Get())
            if (engine::Text* caption = toggle->GetComponentInChildren<engine::Text>(true)) caption->SetText("등급순");
    }
    engine::Json stored = InventoryList(m_classKey, m_categoryKey);
    if (stored.IsArray()) {
        stored = GradeSortedRecords(stored);
        SaveDataController::SaveSoon();
    }
    SetInventoryBtn(m_classKey, m_categoryKey);
}

// Three states are used: tappable with picture 0 when idle, not tappable with picture 1 while
// fewer than three items are chosen, and tappable with picture 1 when the three are complete.
void InventoryPageController::SetUpgradeButton(bool tappable, int picture) {
    engine::GameObject* button = upgradeBtn.Get();
    if (!button) return;
    if (auto* control = button->GetComponent<engine::Button>()) control->interactable = tappable;
    if (engine::Image* face = ImageOf(button)) face->color = picture == 0 ? kUpgradeColor : kUpgradeChoosing;
    if (engine::Text* caption = button->GetComponentInChildren<engine::Text>(true))
        caption->SetText(picture == 0 ? "업그레이드" : "합성하기");
}

void InventoryPageController::ResetBtnState() {
    // The mode, the chosen numbers and the chosen key and rating belong together and are reset
    // together. A leftover key would make SelectUpgradeItem judge the next choice by the old one.
    upgradeMode = false;
    upgradeItemGetorderList.clear();
    chosenKey.clear();
    chosenRating = 0;
    SetUpgradeButton(true, 0);
    if (upgradeText) upgradeText->SetActive(false);
    if (sortingBtn) sortingBtn->SetActive(true);
}

// --- Item taps ---

void InventoryPageController::TouchItemBtn(int order) {
    // A copy, because the popup's answer comes later and the list may have been rebuilt by then.
    // The actions below look the record up in the bag again by its order number.
    const engine::Json record = shownRecords[order].Clone();
    if (!record.IsObject()) return;
    engine::Ref<InventoryPageController> self(this);
    // The tab's class decides what a tap means: equipment and skills are worn, consumables used,
    // boxes opened. In upgrade mode the entries call SelectUpgradeItem and do not come here.
    if (m_classKey == "EQUIPMENT" || m_classKey == "SKILL") {
        Ask(kAskEquip, [self, record] {
            if (self) self->EquipWithSound(record);
        });
    } else if (m_classKey == "CONSUMABLE") {
        if (m_categoryKey == "restore") {
            const HeroStats* stats = HeroStats::Instance();
            const float healthNow = stats ? stats->finalStat.Get("healthNow") : 0.0f;
            const float health = stats ? stats->finalStat.Get("health") : 0.0f;
            const float ratio = GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat();
            // The saved ratio read as a whole number must be 0 or less: below 1 (a broken ratio is not hurt).
            const bool hurt = healthNow < health && std::isfinite(ratio) && ratio < 1.0f;
            if (hurt) {
                Ask(kAskRestore, [self, record] {
                    if (self) self->UseRestoreItem(record);
                });
            } else {
                Notice(kHpEnough);
            }
        } else if (m_categoryKey == "booster") {
            // A booster is not used from this page; the tap just tells the player so and the item
            // stays.
            Notice(kBoosterNotice);
        }
    } else if (m_classKey == "BOX") {
        if (record["KEY"].AsString() == kLotteryItemKey) {
            Ask(kAskLottery, [self, record] {
                if (self) self->UseLottery(record);
            });
        } else {
            Ask(kAskOpenBox, [self, record] {
                if (self) self->OpenRandomBox(record);
            });
        }
    } else {
        engine::Log::Error(m_classKey + "에 해당하는 액션을 취할 수 없음! m_classKey 설정 오류!");
    }
}

void InventoryPageController::UseRestoreItem(const engine::Json& record) {
    const int getOrder = record["GETORDER"].AsInt();
    // The question may have stood open while the item was spent elsewhere. Without this check the
    // hero would be healed by a piece that is no longer held.
    if (!HeldRecord("CONSUMABLE", "restore", getOrder).Exists()) {
        engine::Log::Error("사용하려는 회복 아이템이 가방에 없습니다.");
        return;
    }
    const ItemData* item = ItemCatalogue::Find(CatalogueKey(record["KEY"].AsString()));
    // Checked before anything is changed, so an unknown item is neither applied nor taken from the
    // bag.
    if (!item || !StatCalculator::Instance()) {
        engine::Log::Errorf("{} 은(는) 회복 아이템으로 쓸 수 없습니다.", record["KEY"].AsString());
        return;
    }
    StatCalculator::Instance()->ItemStatApply(item->mainStat, record["RATING"].AsInt());
    if (LocalMapUIViewController* hud = localMapUIViewController.Get()) hud->SetRemainHP();
    // Slots are released before the record leaves the bag, so none is left holding an order number
    // that no longer exists.
    ReleaseSlotsOf(getOrder);
    Inventory::RemoveInventoryItem(getOrder, "CONSUMABLE", "restore", true);
    SaveDataController::SaveSoon();
    SetInventoryBtn(m_classKey, m_categoryKey);
    Notice(kRestored);
    if (HPRecover* recover = HPRecover::Instance()) recover->RecoverByItem();
}

void InventoryPageController::OpenRandomBox(const engine::Json& record) {
    const int getOrder = record["GETORDER"].AsInt();
    // The key and the count are read from the stored record and not from the copy the popup kept,
    // so a stack that has changed since the tap is opened with its present count.
    const engine::Json held = HeldRecord("BOX", m_categoryKey, getOrder);
    GetItemScript* grants = GetItemScript::Instance();
    if (!held.Exists() || !grants) {
        engine::Log::Error("상자를 열 수 없습니다: 상자가 가방에 없거나 지급 기능이 없습니다.");
        return;
    }
    const std::string key = held["KEY"].AsString();
    const int count = std::max(held["COUNT"].AsInt(), 0);
    GameManager* gm = GameManager::Instance();
    // "TOTAL" is the measure of success here: it is compared before and after the grant, since the
    // grant's call itself reports nothing back to this method.
    const int totalBefore = gm->inventoryJSON["TOTAL"].AsInt();
    // Set before the grant, so that if the page is hidden and shown again in its course, OnEnable
    // keeps the box category and does not jump to the first tab.
    afterBoxOpen = true;
    grants->isStore = false;
    grants->RandomBoxOpen(key, count);
    // The stack goes once its contents are held: a box the grants could not open stays in the bag.
    if (gm->inventoryJSON["TOTAL"].AsInt() > totalBefore) {
        Inventory::RemoveInventoryItem(getOrder, "BOX", m_categoryKey, false);
    } else {
        engine::Log::Errorf("{} 을(를) 열지 못해 상자를 가방에 남겨 둡니다.", key);
        afterBoxOpen = false;
    }
    SetInventoryBtn(m_classKey, m_categoryKey);
    // The contents reach the local save even if the reveal is never finished.
    SaveDataController::SaveSoon();
}

void InventoryPageController::UseLottery(const engine::Json& record) {
    // The card takes the ticket it plays, so a card closed early never costs the next one.
    if (!HeldRecord("BOX", "box", record["GETORDER"].AsInt()).Exists()) {
        engine::Log::Error("사용하려는 복권이 가방에 없습니다.");
        return;
    }
    // Only shows the card; nothing is removed from the bag here.
    if (LocalMapUIViewController* hud = localMapUIViewController.Get()) hud->ShowLottery();
}

// --- Equipment ---

engine::Json InventoryPageController::Equip() const {
    GameManager* gm = GameManager::Instance();
    // A handle into the save data: assigning to one of its slots changes what the hero wears.
    return gm ? gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"] : engine::Json();
}

bool InventoryPageController::IsWorn(int getOrder) const {
    const engine::Json equip = Equip();
    for (const char* slot : kItemSlots) {
        const engine::Json worn = equip[slot];
        // Compared by order number and not by key, so of two equal items in the bag only the one
        // in the slot is marked as worn.
        if (worn.IsObject() && worn["GETORDER"].AsInt() == getOrder) return true;
    }
    return false;
}

void InventoryPageController::ReleaseSlotsOf(int getOrder) {
    engine::Json equip = Equip();
    bool released = false;
    for (const char* slot : kItemSlots) {
        engine::Json worn = equip[slot];
        if (!worn.IsObject() || worn["GETORDER"].AsInt() != getOrder) continue;
        // `worn` is a handle to the slot, so this empties the slot in the save data and not just a
        // local copy.
        worn = engine::Json::Null();
        DrawEmptySlot(slot);
        released = true;
    }
    // Refreshed once after the loop, and not at all when no slot held the record, as the refresh
    // recomputes all of the hero's stats.
    if (released) RefreshHero();
}

void InventoryPageController::EquipWithSound(const engine::Json& _itemInfo) {
    PlaySound("equip");
    EquipItem(_itemInfo);
}

void InventoryPageController::EquipItem(const engine::Json& _itemInfo) {
    const std::string key = _itemInfo["KEY"].AsString();
    engine::Json equip = Equip();
    const std::string slot = SlotForItem(key, equip);
    if (slot.empty()) {
        engine::Log::Errorf("{} 은(는) 장착할 수 있는 아이템이 아닙니다.", key);
        return;
    }
    // Only a record of the bag goes into a slot.
    if (!HeldRecord(Inventory::CheckItemCategory(CatalogueKey(key)), ItemTypeOf(key), _itemInfo["GETORDER"].AsInt())
             .Exists()) {
        engine::Log::Errorf("{} 은(는) 가방에 없어 장착할 수 없습니다.", key);
        return;
    }
    // The slot gets a copy and the record stays in the bag, tied to it by "GETORDER". The piece
    // worn before needs no handing back for the same reason: overwriting its copy is enough.
    equip[slot] = _itemInfo.Clone();
    SetEquipPage(_itemInfo, slot);
    // Comes after the slot is written, because the stats and the figure are worked out from what
    // "EQUIP" holds.
    RefreshHero();
    SaveDataController::SaveSoon();
    // A worn entry is marked in the list.
    if (gameObject->ActiveInHierarchy()) {
        // While items are being chosen for an upgrade, rebuilding the list as a normal one would
        // replace the entries and lose their marks.
        if (upgradeMode) return;
        if (engine::GameObject* list = m_scrollContent.Get())
            for (const auto& child : list->Children()) engine::Destroy(child.get());
        // Drawn again from the shownRecords already there, without a new sort, so the entries keep
        // their places and just the worn labels change.
        CreateItemBtnInScrollBox(false);
    }
}

void InventoryPageController::RefreshHero() {
    // The stats are totalled first, since the stat box below shows the finished values; turned
    // round, it would show those from before the change.
    if (StatCalculator::Instance()) StatCalculator::Instance()->CalcStatTotal();
    ChangeDetailBoxStat();
    HeroStats* stats = HeroStats::Instance();
    // The set check comes before the display that depends on it; without hero stats the set counts
    // as incomplete and its effects are switched off.
    CheckFullSetEffect(stats && stats->CheckEquipSet());
    if (stats) stats->GetEquipSkill();
    if (engine::GameObject* figure = characterObj.Get())
        if (SkinChanger* skin = figure->GetComponent<SkinChanger>()) skin->CombineSkin();
    PaintFigure();
}

void InventoryPageController::SetEquipment() {
    engine::Json equip = Equip();
    for (const char* slot : kItemSlots) {
        engine::Json worn = equip[slot];
        // A slot that holds null or a record without a key is drawn empty.
        if (!worn.IsObject() || worn["KEY"].AsString().empty()) {
            DrawEmptySlot(slot);
            continue;
        }
        // A slot must hold a record of the bag: one that left it (an old save) is emptied.
        const std::string key = worn["KEY"].AsString();
        const std::string itemClass = Inventory::CheckItemCategory(CatalogueKey(key));
        if (!HeldRecord(itemClass, ItemTypeOf(key), worn["GETORDER"].AsInt()).Exists()) {
            engine::Log::Warningf("장착 중인 {} 이(가) 가방에 없어 {} 슬롯을 비웁니다.", key, slot);
            // Written through to the save data, so the stats computed below no longer include the
            // lost piece.
            worn = engine::Json::Null();
            DrawEmptySlot(slot);
            continue;
        }
        SetEquipPage(worn, slot);
    }
    // One refresh after all slots are settled. Refreshing inside the loop would total the stats
    // while later slots could still hold a record that has left the bag.
    RefreshHero();
}

void InventoryPageController::SetEquipPage(const engine::Json& _itemInfo, const std::string& _slotKey) {
    const auto found = itemSlot.find(_slotKey);
    // A slot key the page has no object for is ignored.
    engine::GameObject* slot = found == itemSlot.end() ? nullptr : found->second.Get();
    if (!slot) return;
    const std::string key = _itemInfo["KEY"].AsString();
    if (engine::Image* frame = ImageOf(slot)) {
        frame->SetSprite(SpriteDictionary::RatingFrame(_itemInfo["RATING"].AsInt()));
        frame->color = RatingButtonColor(_itemInfo["RATING"].AsInt());
    }
    // Child 0 is the icon and child 1 the caption shown on an empty slot, in the order Build
    // creates them.
    if (engine::Image* icon = ImageOf(slot->Child(0))) {
        icon->SetSprite(IconOf(key));
        icon->color = engine::Colors::white;
    }
    if (engine::GameObject* caption = slot->Child(1)) caption->SetActive(false);
    // DrawEmptySlot turns the button off, so a filled slot has to turn it on again before it can
    // be tapped to take the piece off.
    if (auto* button = slot->GetComponent<engine::Button>()) button->interactable = true;
    if (engine::GameObject* figure = characterObj.Get())
        if (SkinChanger* skin = figure->GetComponent<SkinChanger>()) skin->CombineSkin();
}

void InventoryPageController::DrawEmptySlot(const std::string& slotKey) {
    const auto found = itemSlot.find(slotKey);
    engine::GameObject* slot = found == itemSlot.end() ? nullptr : found->second.Get();
    if (!slot) return;
    if (engine::Image* frame = ImageOf(slot)) {
        const SpriteDictionary* sprites = SpriteDictionary::Instance();
        // The sprite dictionary's picture for the slot is used when there is one; otherwise the
        // path is put together from the slot key, such as "Sprite/defaultSlot/emptySlot_glove".
        const SpriteKey* empty = sprites ? sprites->defaultSpr.Find(slotKey) : nullptr;
        frame->SetSprite(empty ? *empty : "Sprite/defaultSlot/emptySlot_" + slotKey);
        frame->color = kSlotColor;
    }
    if (engine::Image* icon = ImageOf(slot->Child(0))) {
        icon->SetSprite("");
        // Fully transparent, as an image without a sprite could otherwise show as a white square.
        icon->color = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    if (engine::GameObject* caption = slot->Child(1)) caption->SetActive(true);
    // An empty slot does not react to taps, so the question about taking a piece off is not asked
    // for nothing.
    if (auto* button = slot->GetComponent<engine::Button>()) button->interactable = false;
}

void InventoryPageController::DetachEquip(const std::string& slotKey) {
    engine::Ref<InventoryPageController> self(this);
    Ask(kAskDetach, [self, slotKey] {
        if (self) self->DetachEquipAction(slotKey);
    });
}

void InventoryPageController::DetachEquipAction(const std::string& _key) {
    engine::Json worn = Equip()[_key];
    // The question may be answered after the slot was emptied another way; then there is no sound
    // and no refresh.
    if (!worn.IsObject()) return;
    PlaySound("dequip");
    // Just the slot's copy goes; the record itself stays in the bag and loses its worn label when
    // the list is drawn again.
    worn = engine::Json::Null();
    DrawEmptySlot(_key);
    RefreshHero();
    SaveDataController::SaveSoon();
    if (gameObject->ActiveInHierarchy() && !upgradeMode) {
        if (engine::GameObject* list = m_scrollContent.Get())
            for (const auto& child : list->Children()) engine::Destroy(child.get());
        CreateItemBtnInScrollBox(false);
    }
}

void InventoryPageController::CheckFullSetEffect(bool isFullset) {
    for (const engine::Ref<engine::GameObject>& effect : fullSetEffectGroup)
        if (effect) effect->SetActive(isFullset);
    engine::Image* icon = passiveIconSpr.Get();
    if (!icon) return;
    const HeroStats* stats = HeroStats::Instance();
    const SpriteDictionary* sprites = SpriteDictionary::Instance();
    // The icon needs the full set, the hero's stats and the sprite dictionary together, plus an
    // entry for the set's skill. When one of them is lacking, the icon is cleared and hidden while
    // the gold bands still follow `isFullset`.
    const SpriteKey* passive = isFullset && stats && sprites ? sprites->passiveSkillSprDic.Find(stats->setSkill) : nullptr;
    icon->SetSprite(passive ? *passive : "");
    icon->gameObject->SetActive(passive != nullptr);
}

void InventoryPageController::ChangeDetailBoxStat() {
    GameManager* gm = GameManager::Instance();
    const HeroStats* stats = HeroStats::Instance();
    if (!gm || !stats) return;
    const std::vector<std::string> keys = gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["STAT"].Keys();
    // Walks the saved "STAT" in its own order and stops after as many keys as there are base
    // stats, so the base stats have to come first there. A key without a label on the page is
    // passed over.
    for (size_t i = 0; i < keys.size() && i < kBaseStatKeys.size(); ++i) {
        const auto found = statTextObj.find(keys[i]);
        if (found == statTextObj.end() || !found->second) continue;
        found->second->SetText(fmt::format("{}", stats->finalStat.Get(keys[i])));
    }
}

void InventoryPageController::PaintFigure() {
    // The drawn figure wears the colours the battle's hero figure gives each worn piece (its skin
    // "<slot type>/<key>"); a bare part shows the plain suit, bare hands and feet the skin.
    const std::shared_ptr<const engine::SkeletonData> heroFigure = engine::SkeletonData::Load(kHeroFigure);
    // Gives the colour the skin holds for the slot, or that of its first attachment when it has
    // none for it. No figure, no such skin or a skin without attachments gives no colour, and the
    // caller's own tint stays.
    const auto skinColour = [&](const std::string& skinName, const std::string& slot) -> std::optional<engine::Color> {
        const engine::Skin* skin = heroFigure ? heroFigure->FindSkin(skinName) : nullptr;
        if (!skin || skin->Attachments().empty()) return std::nullopt;
        const glm::vec4* colour = skin->Attachment(slot);
        return colour ? *colour : skin->Attachments().begin()->second;
    };
    const engine::Json equip = Equip();
    for (const auto& [slot, part] : figureParts) {
        if (!part) continue;
        const engine::Json worn = equip[slot];
        const std::string key = worn.IsObject() ? CatalogueKey(worn["KEY"].AsString()) : "";
        const bool accessory = slot == "accesary1" || slot == "accesary2";
        const std::string type = accessory ? "accesary" : slot;
        // A bare accessory is hidden altogether, while the clothing, glove and shoe parts are
        // always drawn.
        if (accessory) part->gameObject->SetActive(!key.empty());
        // What shows when nothing is worn: the plain suit the figure always has, bare hands and feet.
        std::string skinName;
        // Both accessory slots share one skin folder, so a key K worn in "accesary2" is looked up
        // as "accesary/K", and a glove as "glove/K". With bare hands the name stays empty and the
        // skin colour below is used.
        if (!key.empty()) skinName = type + "/" + key;
        else if (slot == "clothesUp") skinName = "clothesUp/defaultUp";
        else if (slot == "clothesDown") skinName = "clothesDown/defaultDown";
        engine::Color tint = accessory ? kGold : (slot == "glove" || slot == "shoes" ? kSkinColor : kBareColor);
        if (const std::optional<engine::Color> colour = skinColour(skinName, slot)) tint = *colour;
        // The parts are drawn opaque, whatever alpha the skin's colour carries.
        tint.a = 1.0f;
        part->color = tint;
        // The right glove is a child of the left one and has no entry in figureParts, so it gets
        // its colour here.
        for (const auto& child : part->gameObject->Children())
            if (engine::Image* pair = child->GetComponent<engine::Image>()) pair->color = tint;
    }
}

// --- Upgrade ---

void InventoryPageController::TouchUpgradeBtn() {
    // Sorting by grade puts records of one key and rating side by side. It also refills
    // itemJSONArray and "SAMEITEM", which are read below.
    SortingByGrade(true);
    // Candidates: three or more unworn records of one key and rating below the top. A worn record is
    // never offered, so no slot can keep a record the upgrade takes away.
    std::map<std::string, int> unworn;
    const std::vector<engine::Json> records = itemJSONArray.Elements();
    const auto groupOf = [](const engine::Json& record) {
        return record["KEY"].AsString() + "_" + std::to_string(record["RATING"].AsInt());
    };
    for (const engine::Json& record : records)
        if (!IsWorn(record["GETORDER"].AsInt())) ++unworn[groupOf(record)];
    shownRecords.Rebind(engine::Json::Array());
    for (const engine::Json& record : records) {
        const int rating = record["RATING"].AsInt();
        if (record["SAMEITEM"].AsInt() < kUpgradeCount || rating < 1 || rating >= kTopRating) continue;
        // "SAMEITEM" counts worn records too, so the unworn ones are counted apart. Of four equal
        // items with two worn, "SAMEITEM" is 4 but just 2 are free, and none of them is offered.
        if (IsWorn(record["GETORDER"].AsInt()) || unworn[groupOf(record)] < kUpgradeCount) continue;
        shownRecords.Add(record);
    }
    // SortingByGrade has already built a normal list; it is replaced by one whose entries choose
    // items for the upgrade.
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children()) engine::Destroy(child.get());
    CreateItemBtnInScrollBox(true);
    SetUpgradeButton(false, 1);
    if (upgradeText) upgradeText->SetActive(true);
    if (sortingBtn) sortingBtn->SetActive(false);
    // The choice starts empty, matching the new entries, whose select marks are all hidden.
    upgradeItemGetorderList.clear();
    chosenKey.clear();
    chosenRating = 0;
}

void InventoryPageController::SetInventoryBtnUpgrade() {
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children()) engine::Destroy(child.get());
    CreateItemBtnInScrollBox(true);
}

void InventoryPageController::DisableButton(engine::GameObject* btn) {
    if (!btn) return;
    if (auto* button = btn->GetComponent<engine::Button>()) button->interactable = false;
    // The cover darkens the entry to show that it cannot be chosen; EnableButton undoes both
    // steps.
    if (engine::GameObject* cover = btn->Child(kCoverChild)) cover->SetActive(true);
}

void InventoryPageController::EnableButton(engine::GameObject* btn) {
    if (!btn) return;
    if (auto* button = btn->GetComponent<engine::Button>()) button->interactable = true;
    if (engine::GameObject* cover = btn->Child(kCoverChild)) cover->SetActive(false);
}

// A tap adds the item to the choice or, if it was chosen already, takes it out. The first choice
// fixes the key and rating, and the third one unlocks the upgrade button.
void InventoryPageController::SelectUpgradeItem(int order) {
    if (!upgradeMode) return;
    const engine::Json record = shownRecords[order];
    if (!record.IsObject()) return;
    const int getOrder = record["GETORDER"].AsInt();
    const std::string key = record["KEY"].AsString();
    const int rating = record["RATING"].AsInt();
    const std::vector<engine::GameObject*> entries = ListEntries();
    const auto chosen = std::find(upgradeItemGetorderList.begin(), upgradeItemGetorderList.end(), getOrder);
    // Only one key and rating can be chosen at a time, and three at most.
    if (chosen == upgradeItemGetorderList.end() && !upgradeItemGetorderList.empty() &&
        (key != chosenKey || rating != chosenRating || upgradeItemGetorderList.size() >= kUpgradeCount))
        return;
    // Entries of another key or rating are switched off and equal ones on. The latter matters when
    // one of three is taken out again: the equal items that the full choice had switched off can
    // be chosen once more.
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::Json other = shownRecords[i];
        if (other["KEY"].AsString() != key || other["RATING"].AsInt() != rating) DisableButton(entries[i]);
        else EnableButton(entries[i]);
    }
    engine::GameObject* entry = order >= 0 && static_cast<size_t>(order) < entries.size() ? entries[order] : nullptr;
    if (chosen != upgradeItemGetorderList.end()) {
        upgradeItemGetorderList.erase(chosen);
        if (entry)
            if (engine::GameObject* mark = entry->Child(kSelectChild)) mark->SetActive(false);
        // With one taken out there are at most two left, so the button is locked again.
        SetUpgradeButton(false, 1);
        if (upgradeItemGetorderList.empty()) {
            chosenKey.clear();
            chosenRating = 0;
            // With nothing chosen, each key and rating is open again, and the covers set by the
            // loop above come off.
            for (engine::GameObject* each : entries) EnableButton(each);
        }
        return;
    }
    upgradeItemGetorderList.push_back(getOrder);
    chosenKey = key;
    chosenRating = rating;
    if (entry)
        if (engine::GameObject* mark = entry->Child(kSelectChild)) mark->SetActive(true);
    if (upgradeItemGetorderList.size() == kUpgradeCount) {
        SetUpgradeButton(true, 1);
        // The three chosen entries stay tappable so that one can still be taken back; other equal
        // ones are switched off.
        for (size_t i = 0; i < entries.size(); ++i)
            if (std::find(upgradeItemGetorderList.begin(), upgradeItemGetorderList.end(),
                          shownRecords[i]["GETORDER"].AsInt()) == upgradeItemGetorderList.end())
                DisableButton(entries[i]);
    }
}

void InventoryPageController::UpgradeAction(const std::string& _key, int _rating) {
    GameManager* gm = GameManager::Instance();
    GetItemScript* grants = GetItemScript::Instance();
    // The rating has to lie between 1 and 4: the result is one higher, and 5 is the top.
    if (!gm || !grants || upgradeItemGetorderList.size() != kUpgradeCount || _rating < 1 || _rating >= kTopRating) {
        engine::Log::Error("업그레이드할 아이템 세 개가 선택되지 않았습니다.");
        return;
    }
    // The three must still be held, unworn, of the key and rating merged.
    for (int getOrder : upgradeItemGetorderList) {
        const engine::Json held = HeldRecord(m_classKey, m_categoryKey, getOrder);
        if (!held.Exists() || held["KEY"].AsString() != _key || held["RATING"].AsInt() != _rating || IsWorn(getOrder)) {
            engine::Log::Error("선택한 아이템이 바뀌어 업그레이드하지 않습니다.");
            ResetBtnState();
            SetBoxWithSorting();
            return;
        }
    }
    // Set before the grant, so a showing of the page that follows it keeps the present tab and
    // category.
    afterUpgrade = true;
    const int totalBefore = gm->inventoryJSON["TOTAL"].AsInt();
    // Three items of rating 2 give one of rating 3.
    grants->UpgradeItemRandomStat(_key, _rating + 1);
    // The three go only once the new record is held, so a failed grant costs nothing.
    if (gm->inventoryJSON["TOTAL"].AsInt() <= totalBefore) {
        engine::Log::Errorf("{} 의 업그레이드 결과를 지급하지 못해 재료 아이템을 남겨 둡니다.", _key);
        afterUpgrade = false;
    } else {
        // Runs over the chosen numbers, so the choice must not be reset until the loop is done.
        for (int getOrder : upgradeItemGetorderList) {
            ReleaseSlotsOf(getOrder);
            Inventory::RemoveInventoryItem(getOrder, m_classKey, m_categoryKey, false);
        }
        SaveDataController::SaveSoon();
    }
    // The button passes chosenKey itself as `_key`, by reference, and this call clears it. Nothing
    // after this line may read `_key` any more.
    ResetBtnState();
    SetBoxWithSorting();
}

// --- The page's objects ---

InventoryPageController* InventoryPageController::Build(LocalMapUIViewController& hud) {
    engine::GameObject* canvas = hud.gameObject;
    engine::GameObject* root =
        shellui::StretchPanel(canvas, "InventoryPage", kPanelColor, {40.0f, 20.0f, 40.0f, 20.0f})->gameObject;
    // Hidden before the component is added, so that OnEnable, which fills the tabs, slots and
    // labels created below, does not run on a page that is still half built.
    root->SetActive(false);
    auto* page = root->AddComponent<InventoryPageController>();
    page->localMapUIViewController = &hud;
    engine::Ref<InventoryPageController> self(page);

    shellui::Label(root, "Title", "가방", 36.0f, kGold, {0.0f, 1.0f}, {160.0f, 50.0f}, {95.0f, -36.0f})->bold = true;
    engine::Ref<LocalMapUIViewController> hudRef(&hud);
    shellui::MakeButton(root, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f}, {120.0f, 54.0f},
                        {-72.0f, -36.0f}, [hudRef] {
                            if (hudRef) hudRef->TouchToMain();
                        });

    // The four tabs down the left side.
    engine::GameObject* tabs = engine::GameObject::Create("leftBtnGroup", root);
    engine::RectTransform::Of(tabs)->SetFixed({0.0f, 1.0f}, {130.0f, 340.0f}, {85.0f, -270.0f});
    page->leftBtnGroup = tabs;
    // The object names of the tab buttons, by tab index; the tap itself goes through TouchLeft
    // with that index.
    static constexpr const char* kTabOperations[] = {"TouchLeftEquipment", "TouchLeftConsumable", "TouchLeftSkill",
                                                      "TouchLeftOther"};
    for (int tab = 0; tab < 4; ++tab) {
        shellui::MakeButton(tabs, kTabOperations[tab], kTabCaptions[tab], kTabInactive, {0.5f, 1.0f}, {130.0f, 72.0f},
                            {0.0f, -40.0f - 86.0f * static_cast<float>(tab)}, [self, tab] {
                                // The reference turns false once the page is destroyed, so a late
                                // tap does nothing; the other listeners below are guarded in the
                                // same way.
                                if (self) self->TouchLeft(tab);
                            });
    }

    // One group of category buttons per tab, over the list.
    engine::GameObject* groups = engine::GameObject::Create("boxBtnGroupParent", root);
    engine::RectTransform::Of(groups)->SetFixed({0.0f, 1.0f}, {620.0f, 56.0f}, {470.0f, -100.0f});
    page->boxBtnGroupParent = groups;
    for (size_t tab = 0; tab < kInventoryTabs.size(); ++tab) {
        engine::GameObject* group = engine::GameObject::Create(std::string(kInventoryTabs[tab].classKey), groups);
        engine::RectTransform::Of(group)->SetStretch();
        const std::vector<const char*>& categories = kInventoryTabs[tab].categories;
        // Each button is named by its category key, which SetBoxBtn reads back as the category to
        // show. Its `order` has to equal its child index for the highlight to fall on the tapped
        // button, so nothing else may be added to the group before it.
        for (size_t i = 0; i < categories.size(); ++i) {
            const int order = static_cast<int>(i);
            const auto caption = kCategoryCaptions.find(categories[i]);
            shellui::MakeButton(group, categories[i], caption == kCategoryCaptions.end() ? categories[i] : caption->second,
                                kCategoryPlain, {0.0f, 0.5f}, {114.0f, 52.0f},
                                {57.0f + 122.0f * static_cast<float>(i), 0.0f}, [self, order] {
                                    if (self) self->SetBoxBtn(order);
                                });
        }
        // The first tab's group is shown to begin with, in step with boxBtnGroup below.
        group->SetActive(tab == 0);
        page->selectedBoxBtnGroup[tab] = group;
    }
    page->boxBtnGroup = page->selectedBoxBtnGroup[0];

    // The list.
    engine::GameObject* view = engine::GameObject::Create("itemList", root);
    // The upper edge is at -140: half the height of 472 is taken off again to get the centre,
    // which lies at -376.
    engine::RectTransform::Of(view)->SetFixed({0.0f, 1.0f}, {620.0f, kListHeight}, {470.0f, -140.0f - kListHeight * 0.5f});
    view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = engine::GameObject::Create("Content", view);
    auto* contentRect = engine::RectTransform::Of(content);
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1.0f};
    // The pivot is at the top, so the content grows downwards and the entries' negative positions
    // count from its upper edge.
    contentRect->pivot = {0.5f, 1.0f};
    contentRect->sizeDelta = {kItemButton.x, 0.0f};
    view->GetComponent<engine::ScrollView>()->content = contentRect;
    page->m_scrollContent = content;

    // The sort toggle: its caption names the order now shown; a tap gives the other one.
    engine::Button* sorting = shellui::MakeButton(root, "sortingBtn", "시간순", kButtonColor, {0.0f, 1.0f},
                                                  {120.0f, 52.0f}, {850.0f, -100.0f}, nullptr);
    sorting->OnClick().AddListener(page, [self] {
        if (!self) return;
        // The mode is read at the moment of the tap and not when the button is made; both sorts
        // set it and the caption anew.
        if (self->nowSortingMode == "grade") self->SortingByTime();
        else self->SortingByGrade(false);
    });
    page->sortingBtn = sorting->gameObject;

    // The hero's five base stats.
    engine::Image* statBox =
        shellui::Panel(root, "statPanel", kBoxColor, {1.0f, 1.0f}, {540.0f, 80.0f}, {-310.0f, -118.0f});
    statBox->raycastTarget = false;
    for (size_t i = 0; i < kBaseStatKeys.size(); ++i) {
        // Five columns 108 apart, centred on the panel: -216, -108, 0, 108 and 216.
        const float x = -216.0f + 108.0f * static_cast<float>(i);
        shellui::Label(statBox->gameObject, "caption" + std::string(kBaseStatKeys[i]), kStatCaptions[i], 20.0f, kGold,
                       {0.5f, 0.5f}, {100.0f, 30.0f}, {x, 18.0f});
        // Kept by stat key, as ChangeDetailBoxStat finds its labels by the keys of the saved
        // "STAT".
        page->statTextObj[std::string(kBaseStatKeys[i])] =
            shellui::Label(statBox->gameObject, std::string(kBaseStatKeys[i]), "0", 26.0f, engine::Colors::white,
                           {0.5f, 0.5f}, {100.0f, 34.0f}, {x, -16.0f});
    }

    // The hero figure between its slots: a drawn figure in the colours of what it wears.
    engine::GameObject* figure = engine::GameObject::Create("characterObj", root);
    engine::RectTransform::Of(figure)->SetFixed({1.0f, 1.0f}, {200.0f, 300.0f}, {-310.0f, -330.0f});
    // RefreshHero and SetEquipPage look for this component on the figure and leave the skin alone
    // when there is none.
    figure->AddComponent<SkinChanger>();
    page->characterObj = figure;
    struct FigurePart {
        const char* slot;
        glm::vec2 size, position;
    };
    const FigurePart parts[] = {{"clothesDown", {70.0f, 110.0f}, {0.0f, -80.0f}},
                                {"clothesUp", {96.0f, 100.0f}, {0.0f, 20.0f}},
                                {"glove", {26.0f, 26.0f}, {-62.0f, -20.0f}},
                                {"shoes", {84.0f, 22.0f}, {0.0f, -140.0f}},
                                {"accesary1", {20.0f, 20.0f}, {-22.0f, 60.0f}},
                                {"accesary2", {20.0f, 20.0f}, {22.0f, 60.0f}}};
    engine::Image* head = shellui::Panel(figure, "head", kSkinColor, {0.5f, 0.5f}, {60.0f, 60.0f}, {0.0f, 110.0f});
    head->raycastTarget = false;
    for (const FigurePart& part : parts) {
        engine::Image* image = shellui::Panel(figure, part.slot, kBareColor, {0.5f, 0.5f}, part.size, part.position);
        image->raycastTarget = false;
        // The part is kept by its slot's name, so PaintFigure can look up in "EQUIP" what it
        // wears.
        page->figureParts[part.slot] = image;
        // The right glove sits 124 to the side of the left one at -62, which puts it at 62, the
        // mirrored place. As a child it is shown and hidden along with the left one.
        if (std::string(part.slot) == "glove") {
            engine::Image* other =
                shellui::Panel(image->gameObject, "gloveRight", engine::Colors::white, {0.5f, 0.5f}, part.size,
                               {124.0f, 0.0f});
            other->raycastTarget = false;
        }
    }

    // The eight slots, clothing on the left of the figure, accessories and skills on its right.
    for (size_t i = 0; i < kItemSlots.size(); ++i) {
        const std::string slotKey = kItemSlots[i];
        // The first four slots of kItemSlots stand in the left column and the rest in the right
        // one, so reordering that list moves the slots on the page. In each column y runs -220,
        // -335, -450, -565.
        const float x = i < 4 ? -500.0f : -120.0f;
        const float y = -220.0f - 115.0f * static_cast<float>(i % 4);
        engine::Image* face = shellui::Panel(root, slotKey, kSlotColor, {1.0f, 1.0f}, kSlotSize, {x, y});
        face->showSpriteLabel = false;
        auto* button = face->gameObject->AddComponent<engine::Button>();
        button->OnClick().AddListener(page, [self, slotKey] {
            if (self) self->DetachEquip(slotKey);
        });
        TutorialHook::AddTutorialListener(button);
        // The icon has to be created before the caption: the slot drawing reads them as child 0
        // and child 1.
        engine::Image* icon =
            shellui::Panel(face->gameObject, "icon", {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 0.5f}, {80.0f, 80.0f});
        icon->raycastTarget = false;
        icon->showSpriteLabel = true;
        const auto caption = kSlotCaptions.find(slotKey);
        shellui::Label(face->gameObject, "textEmpty", caption->second, 18.0f, {0.62f, 0.66f, 0.76f, 1.0f},
                       {0.5f, 0.5f}, {96.0f, 40.0f});
        page->itemSlot[slotKey] = face->gameObject;
    }

    // The full-set display: two gold bands beside the figure and the set's passive icon under it.
    for (float x : {-420.0f, -200.0f}) {
        engine::Image* band = shellui::Panel(root, x < -300.0f ? "fullSetEffectLeft" : "fullSetEffectRight", kGold,
                                             {1.0f, 1.0f}, {8.0f, 300.0f}, {x, -330.0f});
        band->raycastTarget = false;
        band->gameObject->SetActive(false);
        // Collected so that CheckFullSetEffect can switch both bands together.
        page->fullSetEffectGroup.push_back(band->gameObject);
    }
    engine::Image* passive =
        shellui::Panel(root, "passiveIconSpr", engine::Colors::white, {1.0f, 1.0f}, {48.0f, 48.0f}, {-310.0f, -532.0f});
    passive->raycastTarget = false;
    passive->showSpriteLabel = true;
    passive->gameObject->SetActive(false);
    page->passiveIconSpr = passive;

    // The upgrade button and its hint.
    engine::Text* hint = shellui::Label(root, "upgradeText", "같은 등급의 같은 아이템 3개를 고르세요", 22.0f, kGold,
                                        {0.0f, 1.0f}, {600.0f, 34.0f}, {470.0f, -166.0f - kListHeight});
    // Shown while items are being chosen; TouchUpgradeBtn switches it on and ResetBtnState off.
    hint->gameObject->SetActive(false);
    page->upgradeText = hint->gameObject;
    engine::Button* upgrade = shellui::MakeButton(root, "upgradeBtn", "업그레이드", kUpgradeColor, {1.0f, 1.0f},
                                                  {220.0f, 60.0f}, {-310.0f, -620.0f}, nullptr);
    TutorialHook::AddTutorialListener(upgrade);
    upgrade->OnClick().AddListener(page, [self] {
        if (!self) return;
        // One button does both steps: the first tap enters the choosing mode, and a later one
        // merges when exactly three items are chosen.
        if (!self->upgradeMode) self->TouchUpgradeBtn();
        else if (self->upgradeItemGetorderList.size() == kUpgradeCount)
            self->UpgradeAction(self->chosenKey, self->chosenRating);
    });
    page->upgradeBtn = upgrade->gameObject;

    // The glints round the figure's frame.
    engine::Image* frame = shellui::Panel(root, "edgeFrame", {1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 1.0f},
                                          {240.0f, 340.0f}, {-310.0f, -330.0f});
    frame->raycastTarget = false;
    auto* edge = frame->gameObject->AddComponent<InventoryEdgeEffect>();
    for (const char* name : {"effect1", "effect2"}) {
        // The glints are children of the frame, so their positions count from its centre, as the
        // edge effect expects.
        engine::Image* glint = shellui::Panel(frame->gameObject, name, {1.0f, 0.95f, 0.7f, 0.8f}, {0.5f, 0.5f},
                                              {14.0f, 14.0f});
        glint->raycastTarget = false;
        (std::string(name) == "effect1" ? edge->effect1 : edge->effect2) = glint->gameObject;
    }
    // The glints run between -0.67 and 0.67, so dividing by 0.67 makes that range end exactly at
    // the frame's edges: 0.67 * (120 / 0.67) = 120, half of the width of 240, and 170 is half of
    // the height of 340. A change to the frame's size or to the effect's range has to be carried
    // over here.
    edge->halfSize = {120.0f / 0.67f, 170.0f / 0.67f};

    hud.inventoryPageObj = root;
    return page;
}
