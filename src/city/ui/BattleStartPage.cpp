// The pre-battle page: powers, the enemy list, the booster slots with their chooser, and the start.
#include "city/ui/BattleStartPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/GameModes.h"
#include "core/state/NewsQueue.h"
#include "core/state/TutorialHook.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"

namespace {

// The page's table and the inventory part it lists.
constexpr const char* kEnemyStatTable = "EnemyGroupData/enemyStatData";
// Class and type together address the boosters in the inventory, as inventoryJSON[class][type].
// The chooser's list, the check for held boosters and the spending at the start share this pair,
// so they must keep looking in the same place.
constexpr const char* kBoosterClass = "CONSUMABLE";
constexpr const char* kBoosterType = "booster";
// The enemy list is built this long after the page shows, once the battle set-up has listed the enemies.
constexpr float kLateStartSeconds = 0.1f;
// A stat line of an item whose key is empty stands for the item itself with this value.
constexpr const char* kEmptyStatValue = "5";

// Growth of an ordinary enemy's power and health per city level.
constexpr float kPowerRaised = 1.06f;
// Growth compounds per level, so health soon outruns power: at city level 10 power is multiplied
// by about 1.79 and health by about 7.30.
constexpr float kHealthRaised = 1.22f;
// The health share that counts as power: a fifth for bosses, a tenth for the others.
constexpr float kBossHealthDivisor = 5.0f;
constexpr float kEnemyHealthDivisor = 10.0f;

// The layout of the page and its entries.
const engine::Color kPanelColor{0.08f, 0.10f, 0.16f, 0.94f};
const engine::Color kBoxColor{0.14f, 0.17f, 0.25f, 1.0f};
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kStartColor{0.75f, 0.18f, 0.18f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kHeroBlue{0.55f, 0.8f, 1.0f, 1.0f};
const engine::Color kVillainRed{1.0f, 0.5f, 0.45f, 1.0f};
// An enemy card tints its icon darker, so the name on it reads.
const engine::Color kEnemyIconTint{0.5f, 0.5f, 0.55f, 1.0f};
constexpr glm::vec2 kPageSize{600.0f, 612.0f};
constexpr glm::vec2 kEnemyCard{120.0f, 120.0f};
constexpr float kEnemyCardGap = 10.0f;
constexpr glm::vec2 kSlotSize{110.0f, 110.0f};
constexpr glm::vec2 kItemButton{540.0f, 112.0f};
constexpr float kItemButtonGap = 10.0f;


// Reads a table cell as an int and leaves the value untouched on failure. An empty cell or one
// without a leading number makes stoll throw, which ends in false. Text after the number is
// ignored, so "12.5" gives 12.
bool ParseInt(const std::string& cell, int& value) {
    try {
        size_t used = 0;
        const long long parsed = std::stoll(cell, &used);
        // The range is checked while the number is still a long long; after the cast an oversized
        // figure could no longer be told from a valid one.
        if (used == 0 || parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
            return false;
        value = static_cast<int>(parsed);
        return true;
    } catch (...) {
        return false;
    }
}

// Gives the catalogue's type for an item. Without a catalogue, or for a key it does not list, the
// item counts as a booster, so an icon can still be looked up.
std::string ItemTypeOf(const std::string& key) {
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    if (!catalogue) return kBoosterType;
    const auto found = catalogue->allItem.find(CatalogueKey(key));
    return found != catalogue->allItem.end() ? found->second.itemType : std::string(kBoosterType);
}

// Asks the sprite dictionary when there is one and otherwise builds the path from the key alone,
// leaving the type out.
std::string ItemIconOf(const std::string& itemType, const std::string& key) {
    if (SpriteDictionary* sprites = SpriteDictionary::Instance()) return sprites->ItemIcon(itemType, key);
    return "Sprite/itemIcon/" + key;
}

// Both helpers pass a null object through as a null result, so callers can chain them onto a child
// look-up and check once at the end.
engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }
engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

// An empty slot is stored as an object without a KEY, not removed from the list, so the slot
// numbers of the others stay put.
bool IsEmptySlot(const engine::Json& slot) { return !slot.IsObject() || !slot.Has("KEY"); }

// The three slots of the game state, made sound when a slot list is missing or short.
engine::Json Slots() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return engine::Json::Array();
    // A list of the wrong length is replaced as a whole, so entries it still held are dropped.
    // Without a game state the callers get an empty array instead of three slots.
    if (!gm->useConsumableJSON.IsArray() || gm->useConsumableJSON.Count() != kBoosterSlots) {
        engine::Json slots = engine::Json::Array();
        for (int i = 0; i < kBoosterSlots; ++i) slots.Add(engine::Json::Object());
        gm->useConsumableJSON = slots;
    }
    return gm->useConsumableJSON;
}

}  // namespace

// --- Shown and hidden ---

void BattleStartPage::OnEnable() {
    // Prepares the page each time it is shown. The enemy table has to be loaded before LateStart
    // runs, since CalcVillainPower searches it, and the old figures and cards are cleared so they
    // do not show during the wait.
    enemyUnitData = SaveDataController::LoadCsvData(kEnemyStatTable);
    if (engine::Text* text = heroPower.Get()) text->SetText("");
    if (engine::Text* text = villainPower.Get()) text->SetText("");
    ClearEnemyList();
    totalVillainPower = 0;
    StartRoutine(LateStart());
}

// Hiding the page gives up the chosen boosters: the slots are emptied, the chooser is closed and
// the cards go. Whatever needs the slots, such as the battle start, must read them before the page
// is hidden.
void BattleStartPage::OnDisable() {
    for (int slot = 0; slot < kBoosterSlots; ++slot) DetachConsumable(slot);
    if (engine::GameObject* chooser = consumablePage.Get()) chooser->SetActive(false);
    ClearEnemyList();
}

engine::Routine BattleStartPage::LateStart() {
    co_await engine::Wait(kLateStartSeconds);
    SetStageInformation();
}

// Both showing and hiding the page call this, and SetStageInformation calls it again before adding
// cards, so a repeated fill does not append to the old row.
void BattleStartPage::ClearEnemyList() {
    if (engine::GameObject* list = m_scrollContentEnemy.Get())
        for (const auto& child : list->Children()) engine::Destroy(child.get());
}

// --- Powers and the enemy list ---

void BattleStartPage::SetStageInformation() {
    // The hero's power is recalculated before it is read, so a change of equipment since the last
    // calculation is reflected in the text.
    if (HeroStats* hero = HeroStats::Instance()) {
        hero->CalcHeroPower();
        if (engine::Text* text = heroPower.Get()) text->SetText(std::to_string(hero->heroPower));
    }
    ClearEnemyList();
    totalVillainPower = 0;
    engine::GameObject* list = m_scrollContentEnemy.Get();
    const GameEventManager* events = GameEventManager::Instance();
    const MainBattleManager* battle = MainBattleManager::Instance();
    int index = 0;
    if (events)
        for (const auto& [key, count] : events->totalEnemyDic) {
            // Only the card depends on the list object. CalcVillainPower runs for each enemy
            // either way, so the total is right even without a place to draw the cards.
            if (list) {
                // The key itself serves as the name when the battle manager is absent or has no
                // display name for this enemy.
                std::string name = key;
                if (battle)
                    for (const auto& [unitKey, shown] : battle->villainKeyNameDic)
                        if (unitKey == key) name = shown;
                std::string icon = "Sprite/enemyIcon/" + key;
                if (SpriteDictionary* sprites = SpriteDictionary::Instance())
                    icon = SpriteDictionary::AddIcon(sprites->enemyIconSpr, "Sprite/enemyIcon/", key);
                // Cards are placed by their centres from the row's left edge, a card and a gap
                // apart: x is 60, 190, 320 and so on.
                engine::Image* card = shellui::Panel(list, key, kEnemyIconTint, {0.0f, 1.0f}, kEnemyCard,
                                                     {kEnemyCard.x * 0.5f + (kEnemyCard.x + kEnemyCardGap) * index,
                                                      -kEnemyCard.y * 0.5f});
                card->SetSprite(icon);
                card->raycastTarget = false;
                engine::Text* nameText = shellui::Label(card->gameObject, "textName", name, 19.0f,
                                                        engine::Colors::white, {0.5f, 0.0f}, {116.0f, 50.0f},
                                                        {0.0f, 27.0f});
                engine::Text* countText =
                    shellui::Label(card->gameObject, "textCount", std::to_string(count), 26.0f, kGold, {1.0f, 1.0f},
                                   {56.0f, 34.0f}, {-30.0f, -19.0f});
                countText->alignment = engine::Text::Anchor::MiddleRight;
                countText->bold = true;
                countText->SetOutline({0.0f, 0.0f, 0.0f, 0.8f});
                nameText->SetOutline({0.0f, 0.0f, 0.0f, 0.8f});
                // The highlight goes by "Boss" in the key, while the power formula goes by the
                // type column of the enemy table. A new boss needs both to be treated as one
                // throughout.
                if (key.find("Boss") != std::string::npos)
                    for (engine::Text* text : {nameText, countText}) {
                        text->color = kBossNameColor;
                        text->SetOutline(kBossNameOutline);
                    }
                ++index;
            }
            CalcVillainPower(key, count);
        }
    if (list) {
        auto* rect = engine::RectTransform::Of(list);
        // The row is as wide as its cards without the gap after the last: three cards give 3 * 130
        // - 10 = 380. With no cards the formula gives -10, which is held at 0. The view is 560
        // wide, so scrolling matters from the fifth card, at 640.
        rect->sizeDelta.x = std::max(0.0f, (kEnemyCard.x + kEnemyCardGap) * index - kEnemyCardGap);
    }
    if (engine::Text* text = villainPower.Get()) text->SetText(std::to_string(totalVillainPower));
}

// Turns the villain gauge into a factor on enemy stats. It rises by half a percent per point, so 0
// gives 1.0 and 50 gives 1.25; from 100 on the factor is 1.0 again.
float BattleStartPage::VillainGaugeAffi(float villainGauge) {
    return villainGauge >= 100.0f ? 1.0f : 1.0f + villainGauge * 0.5f / 100.0f;
}

// Scales one table figure by city level and gauge factor, rounding up. A power of 100 at level 2
// with factor 1.25 and growth 1.06 becomes 100 * 1.1236 * 1.25 = 140.45, so 141. Bosses keep their
// table figure whatever the level or gauge.
int BattleStartPage::ConvertStat(const std::string& enemyType, int cityLevel, float villainGaugeAffi,
                                 int originValue, float raised) {
    if (enemyType == "boss") return originValue;
    return CeilToInt(std::pow(raised, static_cast<float>(cityLevel)) * static_cast<float>(originValue) *
                     villainGaugeAffi);
}

// Gives the power of a single enemy as a share of its health times its power. An ordinary enemy
// with power 100 and health 200 at level 2 and gauge 50 has p = 141 and h = 373 (372.1 rounded
// up); with both level factors at 1 that is 37.3 * 141 = 5259.3, so 5259. A boss with the same
// table figures gets 200 / 5 * 100 = 4000.
int BattleStartPage::EnemyPower(const std::string& type, int cityLevel, float villainGauge, int power, int health,
                                float levelAffiPower, float levelAffiHealth) {
    const float g = VillainGaugeAffi(villainGauge);
    const int p = ConvertStat(type, cityLevel, g, power, kPowerRaised);
    // The health factor is applied and rounded here, before the division, while the power factor
    // multiplies the final product. Moving either one changes the rounding and so the figure
    // shown.
    const int h = RoundHalfEven(levelAffiHealth * static_cast<float>(ConvertStat(type, cityLevel, g, health, kHealthRaised)));
    const float d = type == "boss" ? kBossHealthDivisor : kEnemyHealthDivisor;
    return RoundHalfEven(static_cast<float>(h) / d * static_cast<float>(p) * levelAffiPower);
}

// Adds one kind of enemy to the running total, which must be reset to 0 before a new list is
// counted. Of the table's columns, 1 is the key, 2 the type, 3 the power and 4 the health.
void BattleStartPage::CalcVillainPower(const std::string& enemyKey, int enemyCount) {
    const std::vector<std::string>* row = nullptr;
    // Rows with fewer than five cells are passed over, because the cells up to index 4 are read
    // below. The first row with the key wins, and the pointer stays good as long as the table is
    // not reloaded.
    for (const std::vector<std::string>& cells : enemyUnitData)
        if (cells.size() > 4 && cells[1] == enemyKey) {
            row = &cells;
            break;
        }
    int power = 0, health = 0;
    // The row is tested first, since the two reads go through it. An enemy that is missing or has
    // an unreadable figure is logged and adds nothing to the total, though its card is still
    // shown.
    if (!row || !ParseInt((*row)[3], power) || !ParseInt((*row)[4], health)) {
        engine::Log::Errorf("{} 의 전투력을 적 능력치 표에서 찾지 못했습니다", enemyKey);
        return;
    }
    GameManager* gm = GameManager::Instance();
    const engine::Json record = gm ? gm->dataJSON["ID"] : engine::Json::Object();
    const MainBattleManager* battle = MainBattleManager::Instance();
    const int p = EnemyPower((*row)[2], record["CITY_LEVEL"].AsInt(), record["VILLAIN_GAUGE"].AsFloat(), power, health,
                             battle ? battle->levelAffiPower : 1.0f, battle ? battle->levelAffiHealth : 1.0f);
    // A huge table figure is held at the int range rather than wrapping round.
    const int64_t total = static_cast<int64_t>(totalVillainPower) + static_cast<int64_t>(enemyCount) * p;
    totalVillainPower = static_cast<int>(std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max()));
    // The game state's copy follows the running sum, so after the last enemy it matches the figure
    // on the page.
    if (gm) gm->villainPower = totalVillainPower;
}

// --- Booster slots and their chooser ---

int BattleStartPage::SlotOf(int getOrder) const {
    // GETORDER is what ties a slot to its inventory record; two stacks of the same item are told
    // apart by it. Empty slots are skipped before it is read, and -1 means the record is in no
    // slot.
    engine::Json slots = Slots();
    for (int slot = 0; slot < kBoosterSlots; ++slot)
        if (!IsEmptySlot(slots[slot]) && slots[slot]["GETORDER"].AsInt() == getOrder) return slot;
    return -1;
}

// A filled slot is emptied by the tap and the chooser stays closed; an empty one opens the
// chooser. Swapping a booster therefore takes two taps on the slot.
void BattleStartPage::TouchConsumableBtn(int slot) {
    if (slot < 0 || slot >= kBoosterSlots) return;
    // Remembered for TouchItemBtn, which learns only the chosen record from its button and needs
    // this to know where to put it.
    selectedOrder = slot;
    if (!IsEmptySlot(Slots()[slot])) DetachConsumable(slot);
    else SetConsumablePage();
}

void BattleStartPage::SetConsumablePage() { SetInventoryBtn(kBoosterClass, kBoosterType); }

// Rebuilds the chooser's list from the inventory each time it opens, so counts and the covers on
// slotted boosters are current. When the inventory has no array for this class and type, the
// chooser still opens, with an empty list.
void BattleStartPage::SetInventoryBtn(const std::string& category, const std::string& type) {
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children()) engine::Destroy(child.get());
    itemJSONArray = engine::Json::Array();
    if (GameManager* gm = GameManager::Instance()) {
        const engine::Json held = gm->inventoryJSON[category][type];
        if (held.IsArray()) {
            // Has to be set before the next call, which takes its records from this field and not
            // from a parameter.
            itemJSONArray = held;
            CreateItemBtnInScrollBox();
        }
    }
    if (engine::GameObject* chooser = consumablePage.Get()) chooser->SetActive(true);
}

// Builds one button per record. The order in which children are added is a contract with
// SetBtnInformation, which finds them by index: 0 name, 1 rating frame with the icon inside, 2
// description, 4 cover. A new child belongs after these.
void BattleStartPage::CreateItemBtnInScrollBox() {
    engine::GameObject* list = m_scrollContent.Get();
    if (!list) return;
    const std::vector<engine::Json> records = itemJSONArray.Elements();
    engine::Ref<BattleStartPage> self(this);
    float y = 0.0f;
    for (const engine::Json& stored : records) {
        // The click handler keeps this copy, so what it hands over does not shift if the inventory
        // record changes while the chooser is open.
        const engine::Json record = stored.Clone();
        // y is the top edge of the next button and runs downward from 0, so the centres lie at
        // -56, -178, -300 and so on.
        engine::Image* face = shellui::Panel(list, "item" + std::to_string(record["GETORDER"].AsInt()), kBoxColor,
                                             {0.5f, 1.0f}, kItemButton, {0.0f, y - kItemButton.y * 0.5f});
        auto* button = face->gameObject->AddComponent<engine::Button>();
        button->OnClick().AddListener(this, [self, record] {
            if (self) self->TouchItemBtn(record);
        });
        TutorialHook::AddTutorialListener(button);
        engine::GameObject* object = face->gameObject;
        shellui::Label(object, "textName", "", 26.0f, engine::Colors::white, {0.0f, 1.0f}, {400.0f, 40.0f},
                       {330.0f, -28.0f})
            ->alignment = engine::Text::Anchor::MiddleLeft;
        engine::Image* frame =
            shellui::Panel(object, "ratingFrame", engine::Colors::white, {0.0f, 0.5f}, {92.0f, 92.0f}, {56.0f, 0.0f});
        frame->raycastTarget = false;
        engine::Image* icon = shellui::Panel(frame->gameObject, "icon", engine::Colors::white, {0.5f, 0.5f},
                                             {72.0f, 72.0f});
        icon->raycastTarget = false;
        icon->showSpriteLabel = true;
        engine::Text* desc = shellui::Label(object, "textDesc", "", 20.0f, {0.85f, 0.88f, 0.95f, 1.0f}, {0.0f, 0.0f},
                                            {400.0f, 56.0f}, {330.0f, 34.0f});
        desc->alignment = engine::Text::Anchor::UpperLeft;
        // Takes child index 3 and so keeps the cover at index 4, even though it starts hidden.
        engine::Image* mark = shellui::StretchPanel(object, "selectMark", {1.0f, 0.82f, 0.2f, 0.25f});
        mark->raycastTarget = false;
        mark->gameObject->SetActive(false);
        engine::Image* cover = shellui::StretchPanel(object, "cover", {0.0f, 0.0f, 0.0f, 0.6f});
        // The cover only darkens the button. It takes no taps itself; a slotted record is refused
        // because SetBtnInformation makes the button not interactable.
        cover->raycastTarget = false;
        shellui::Label(cover->gameObject, "textInSlot", "장착됨", 24.0f, kGold, {1.0f, 0.5f}, {110.0f, 40.0f},
                       {-65.0f, 0.0f})
            ->bold = true;
        cover->gameObject->SetActive(false);
        engine::Image* newMark =
            shellui::Panel(object, "newMark", {1.0f, 0.3f, 0.2f, 1.0f}, {1.0f, 1.0f}, {16.0f, 16.0f}, {-14.0f, -14.0f});
        newMark->raycastTarget = false;
        newMark->gameObject->SetActive(false);
        // Comes after the last child is added, because it looks the children up by their index.
        SetBtnInformation(record, record["KEY"].AsString(), object);
        y -= kItemButton.y + kItemButtonGap;
    }
    // Three buttons leave y at -366, which gives a height of 356 without the last gap. An empty
    // list would give -10 and is held at 0.
    engine::RectTransform::Of(list)->sizeDelta.y = std::max(0.0f, -y - kItemButtonGap);
}

// Fills a button from its record: colours by rating, name with count, stat lines, frame, icon and
// the cover. Missing children are skipped, so a button with fewer parts is still filled as far as
// it goes.
void BattleStartPage::SetBtnInformation(const engine::Json& record, const std::string& key,
                                        engine::GameObject* button) {
    if (!button) return;
    const int rating = record["RATING"].AsInt();
    if (engine::Image* face = ImageOf(button)) face->color = RatingButtonColor(rating);
    engine::Text* name = TextOf(button->Child(0));
    engine::Text* desc = TextOf(button->Child(2));
    for (engine::Text* text : {name, desc})
        if (text) text->SetOutline(RatingOutlineColor(rating));
    const std::string catalogueKey = CatalogueKey(key);
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    // Without a catalogue this is only a placeholder iterator. It must not be compared or read,
    // which is why "known" tests the catalogue first and the uses below test "known".
    const auto item = catalogue ? catalogue->allItem.find(catalogueKey) : std::map<std::string, ItemData>::const_iterator{};
    const bool known = catalogue && item != catalogue->allItem.end();
    // An unknown booster is logged but still listed, under its raw key and with an icon looked up
    // as a booster.
    if (!known) engine::Log::Errorf("{} 은 아이템 목록에 없는 부스터입니다", key);
    // The stack's size after the name, as the inventory shows a booster: the start spends one of it.
    if (name) name->SetText((known ? item->second.viewName : key) + " x " + std::to_string(record["COUNT"].AsInt()));
    std::string lines;
    // Each stat becomes one line of the description. The catalogue supplies a text by stat code,
    // and the value takes the place of its first "{0}", so "+{0}%" with 10 reads "+10%". A stat
    // without a text leaves a blank line.
    for (const auto& [statKey, value] : record["STAT"].Items()) {
        const std::string stat = statKey.empty() ? key : statKey;
        const std::string shown = statKey.empty() ? std::string(kEmptyStatValue) : value.AsString();
        std::string format;
        if (catalogue)
            if (const auto found = catalogue->itemStatCodeDic.find(stat); found != catalogue->itemStatCodeDic.end())
                format = found->second;
        if (const size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, shown);
        lines += format + "\n";
    }
    if (desc) desc->SetText(lines);
    engine::GameObject* frame = button->Child(1);
    if (engine::Image* image = ImageOf(frame)) image->SetSprite(SpriteDictionary::RatingFrame(rating));
    if (engine::Image* icon = ImageOf(frame ? frame->Child(0) : nullptr))
        icon->SetSprite(ItemIconOf(known ? item->second.itemType : kBoosterType, catalogueKey));
    // A record already in a slot is covered and cannot go into a second one.
    const bool slotted = SlotOf(record["GETORDER"].AsInt()) >= 0;
    // Cover and interactable are set from the same test, so a button that looks taken also refuses
    // the tap.
    if (engine::GameObject* cover = button->Child(4)) cover->SetActive(slotted);
    if (auto* pressable = button->GetComponent<engine::Button>()) pressable->interactable = !slotted;
}

// Puts the chosen booster into the slot tapped last. The range check matters because selectedOrder
// indexes both the slot list and the array of slot buttons.
void BattleStartPage::TouchItemBtn(const engine::Json& record) {
    if (selectedOrder < 0 || selectedOrder >= kBoosterSlots) return;
    // The slot gets its own copy, whose COUNT may go stale. That is why the battle start looks at
    // the inventory again and does not rely on the slot.
    Slots()[selectedOrder] = record.Clone();
    const std::string key = record["KEY"].AsString();
    if (engine::GameObject* slot = btnConsumable[selectedOrder].Get())
        if (engine::Image* icon = ImageOf(slot->Child(0))) {
            icon->SetSprite(ItemIconOf(ItemTypeOf(key), CatalogueKey(key)));
            icon->color = engine::Colors::white;
            // Child 0 of a slot button is the icon and child 1 the "+" sign, in the order Build
            // adds them. The sign gives way to the icon here and returns in DetachConsumable.
            if (engine::GameObject* empty = slot->Child(1)) empty->SetActive(false);
        }
    ExitConsumablePage();
}

// Empties a slot in the game state and on its button. It may be called on a slot that is already
// empty, as OnDisable does, and the state is cleared even when the button is gone.
void BattleStartPage::DetachConsumable(int slot) {
    if (slot < 0 || slot >= kBoosterSlots) return;
    Slots()[slot] = engine::Json::Object();
    if (engine::GameObject* button = btnConsumable[slot].Get())
        if (engine::Image* icon = ImageOf(button->Child(0))) {
            icon->SetSprite("");
            // Full transparency hides the image, which would otherwise show as a plain white
            // square without a sprite. TouchItemBtn sets it back to opaque white.
            icon->color = {1.0f, 1.0f, 1.0f, 0.0f};
            if (engine::GameObject* empty = button->Child(1)) empty->SetActive(true);
        }
}

void BattleStartPage::DetachConsumables() {
    for (int slot = 0; slot < kBoosterSlots; ++slot) DetachConsumable(slot);
}

void BattleStartPage::ExitConsumablePage() {
    if (engine::GameObject* chooser = consumablePage.Get()) chooser->SetActive(false);
}

// --- The start ---

void BattleStartPage::TouchBattleStartBtn() {
    if (engine::Button* start = btnBattleStart.Get()) start->interactable = false;
    if (NewsQueue::Instance()) NewsQueue::Instance()->canShowMessage = false;
    GameManager* gm = GameManager::Instance();
    // Boosters last one battle: what an earlier battle's left in the stats and the battle's flags goes
    // before this battle's are applied (the city has read the flags after that battle).
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->villainGaugeStop = battle->villainGaugeBoost = battle->crystalRadar = battle->materialRadar =
            battle->cashRadar = false;
    // Has to run before the loop below: ItemStatApply then adds to freshly calculated stats,
    // whereas a recalculation afterwards could undo the boosters.
    if (StatCalculator* stats = StatCalculator::Instance()) stats->CalcFinalStat();
    engine::Json slots = Slots();
    // Without a game state no booster is applied or spent, but the battle still starts.
    for (int slot = 0; gm && slot < kBoosterSlots; ++slot) {
        const engine::Json record = slots[slot];
        if (IsEmptySlot(record)) continue;
        const int getOrder = record["GETORDER"].AsInt();
        // Only a booster still held is applied: one of its stack is spent, the rest stays.
        bool held = false;
        // The inventory is read again for each slot, so a stack used up by an earlier slot no
        // longer counts as held for a later one.
        for (const engine::Json& stored : gm->inventoryJSON[kBoosterClass][kBoosterType].Elements())
            if (stored["GETORDER"].AsInt() == getOrder && stored["COUNT"].AsInt() > 0) held = true;
        if (!held) {
            engine::Log::Errorf("{} 번 부스터가 가방에 없어 쓰지 않았습니다", getOrder);
            continue;
        }
        if (StatCalculator* stats = StatCalculator::Instance())
            stats->ItemStatApply(CatalogueKey(record["KEY"].AsString()), record["RATING"].AsInt());
        // Reached only for a booster that passed the check above, so nothing is taken from the
        // inventory for a slot that was skipped.
        Inventory::RemoveInventoryItem(getOrder, kBoosterClass, kBoosterType, true);
    }
    GameModes::nowBattle = true;
    LocalMapUIViewController* hud = lmuivc ? lmuivc.Get() : LocalMapUIViewController::Instance();
    // Comes last because this hands control to the HUD. If that hides the page, OnDisable empties
    // the slots, and by now their boosters have been applied and spent.
    if (hud) hud->TouchBtnBattleStart();
}

// --- The page's objects ---

BattleStartPage* BattleStartPage::Build(LocalMapUIViewController& hud) {
    engine::GameObject* canvas = hud.gameObject;
    engine::Image* panel =
        shellui::Panel(canvas, "missionBoxObj", kPanelColor, {1.0f, 0.5f}, kPageSize, {-kPageSize.x * 0.5f - 20.0f, -42.0f});
    engine::GameObject* root = panel->gameObject;
    // Switched off before the page component is added, so OnEnable does not run against fields
    // that are only filled in further down.
    root->SetActive(false);
    auto* page = root->AddComponent<BattleStartPage>();
    page->lmuivc = &hud;
    engine::Ref<BattleStartPage> self(page);
    shellui::Label(root, "textMission", "빌런 출현 지역", 30.0f, engine::Colors::white, {0.5f, 1.0f}, {380.0f, 48.0f},
                   {0.0f, -32.0f})
        ->bold = true;

    // The two powers side by side.
    const auto powerBox = [&](const char* name, const char* caption, engine::Color tint, float x) {
        engine::Image* box = shellui::Panel(root, name, kBoxColor, {0.5f, 1.0f}, {270.0f, 92.0f}, {x, -112.0f});
        // The box is display only, so it leaves taps to whatever lies behind it.
        box->raycastTarget = false;
        shellui::Label(box->gameObject, "Caption", caption, 22.0f, tint, {0.5f, 1.0f}, {250.0f, 32.0f}, {0.0f, -20.0f});
        engine::Text* value = shellui::Label(box->gameObject, "Value", "", 32.0f, engine::Colors::white, {0.5f, 0.0f},
                                             {250.0f, 44.0f}, {0.0f, 28.0f});
        value->bold = true;
        return value;
    };
    // The boxes are 270 wide and centred 140 to either side, which leaves a gap of 10 between
    // them. The labels returned are the ones SetStageInformation writes the powers into.
    page->heroPower = powerBox("heroPower", "영웅 전투력", kHeroBlue, -140.0f);
    page->villainPower = powerBox("villainPower", "빌런 전투력", kVillainRed, 140.0f);

    // The enemies that will come: a row of cards that scrolls sideways.
    shellui::Label(root, "textEnemyCaption", "출현 빌런", 22.0f, kGold, {0.0f, 1.0f}, {200.0f, 30.0f},
                   {130.0f, -178.0f})
        ->alignment = engine::Text::Anchor::MiddleLeft;
    engine::GameObject* enemyView = engine::GameObject::Create("enemyList", root);
    engine::RectTransform::Of(enemyView)->SetFixed({0.5f, 1.0f}, {560.0f, 124.0f}, {0.0f, -260.0f});
    auto* enemyScroll = enemyView->AddComponent<engine::ScrollView>();
    enemyScroll->vertical = false;
    enemyScroll->horizontal = true;
    engine::GameObject* enemyContent = engine::GameObject::Create("Content", enemyView);
    auto* enemyRect = engine::RectTransform::Of(enemyContent);
    // Anchor and pivot at the top left make the row grow to the right, which matches the card
    // positions counted from the left edge. Its width starts at 0 and is set once the enemies are
    // known.
    enemyRect->anchorMin = enemyRect->anchorMax = {0.0f, 1.0f};
    enemyRect->pivot = {0.0f, 1.0f};
    enemyRect->sizeDelta = {0.0f, kEnemyCard.y};
    enemyRect->anchoredPosition = {0.0f, -2.0f};
    enemyScroll->content = enemyRect;
    page->m_scrollContentEnemy = enemyContent;

    // The booster slots, siblings 0 to 2 of their group, and the button that empties them all.
    shellui::Label(root, "textBoosterCaption", "부스터", 22.0f, kGold, {0.0f, 1.0f}, {200.0f, 30.0f},
                   {130.0f, -346.0f})
        ->alignment = engine::Text::Anchor::MiddleLeft;
    engine::GameObject* slotGroup = engine::GameObject::Create("btnConsumable", root);
    engine::RectTransform::Of(slotGroup)->SetFixed({0.0f, 1.0f}, {370.0f, kSlotSize.y}, {205.0f, -422.0f});
    for (int slot = 0; slot < kBoosterSlots; ++slot) {
        // Slot centres lie at 55, 185 and 315, so the third slot ends at 370, the width of the
        // group.
        engine::Image* face = shellui::Panel(slotGroup, "btnConsumable" + std::to_string(slot), kBoxColor,
                                             {0.0f, 0.5f}, kSlotSize, {kSlotSize.x * 0.5f + 130.0f * slot, 0.0f});
        auto* button = face->gameObject->AddComponent<engine::Button>();
        engine::Ref<engine::GameObject> pressed(face->gameObject);
        button->OnClick().AddListener(page, [self, pressed] {
            // The slot number is read from the sibling position at the time of the press, so the
            // group must hold nothing but the slots, in their order.
            if (self && pressed) self->TouchConsumableBtn(pressed->SiblingIndex());
        });
        // The icon must be added before the "+" label, because the slot code finds them as child 0
        // and child 1. It starts transparent, in the look DetachConsumable gives an empty slot.
        engine::Image* icon =
            shellui::Panel(face->gameObject, "icon", {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 0.5f}, {90.0f, 90.0f});
        icon->raycastTarget = false;
        icon->showSpriteLabel = true;
        shellui::Label(face->gameObject, "textEmpty", "+", 44.0f, {0.6f, 0.65f, 0.75f, 1.0f}, {0.5f, 0.5f},
                       {60.0f, 60.0f});
        page->btnConsumable[slot] = face->gameObject;
    }
    shellui::MakeButton(root, "DetachConsumables", "비우기", kButtonColor, {1.0f, 1.0f}, {120.0f, 60.0f},
                        {-80.0f, -422.0f}, [self] {
                            if (self) self->DetachConsumables();
                        });

    // The start turns itself off, so a second tap cannot start a second loading.
    engine::Button* start = shellui::MakeButton(root, "TouchBtnBattleStart", "전투 시작", kStartColor, {0.5f, 0.0f},
                                                {250.0f, 72.0f}, {-135.0f, 56.0f}, nullptr);
    start->OnClick().AddListener(page, [self] {
        if (self) self->TouchBattleStartBtn();
    });
    page->btnBattleStart = start;
    // The back button goes to the HUD, not to the page, and checks its reference in case the HUD
    // is already gone.
    engine::Ref<LocalMapUIViewController> hudRef(&hud);
    shellui::MakeButton(root, "TouchToMainForBattle", "돌아가기", kButtonColor, {0.5f, 0.0f}, {250.0f, 72.0f},
                        {135.0f, 56.0f}, [hudRef] {
                            if (hudRef) hudRef->TouchToMainForBattle();
                        });

    // The chooser over the whole page: the boosters in the inventory, one button each.
    engine::Image* chooser = shellui::StretchPanel(root, "consumablePage", {0.06f, 0.07f, 0.11f, 1.0f});
    shellui::Label(chooser->gameObject, "textTitle", "부스터 선택", 30.0f, kGold, {0.5f, 1.0f}, {280.0f, 48.0f},
                   {0.0f, -36.0f})
        ->bold = true;
    engine::GameObject* itemView = engine::GameObject::Create("itemList", chooser->gameObject);
    engine::RectTransform::Of(itemView)->SetStretch(30.0f, 20.0f, 30.0f, 72.0f);
    itemView->AddComponent<engine::ScrollView>();
    engine::GameObject* itemContent = engine::GameObject::Create("Content", itemView);
    auto* itemRect = engine::RectTransform::Of(itemContent);
    // Anchored at the top centre, the list grows downward as its height is set, which fits the
    // negative y positions of the item buttons.
    itemRect->anchorMin = itemRect->anchorMax = {0.5f, 1.0f};
    itemRect->pivot = {0.5f, 1.0f};
    itemRect->sizeDelta = {kItemButton.x, 0.0f};
    itemView->GetComponent<engine::ScrollView>()->content = itemRect;
    page->m_scrollContent = itemContent;
    shellui::MakeButton(chooser->gameObject, "ExitConsumablePage", "닫기", kButtonColor, {1.0f, 1.0f},
                        {120.0f, 54.0f}, {-72.0f, -36.0f}, [self] {
                            if (self) self->ExitConsumablePage();
                        });
    // Starts closed; SetInventoryBtn opens it after filling the list, and a choice, the close
    // button or hiding the page closes it again.
    chooser->gameObject->SetActive(false);
    page->consumablePage = chooser->gameObject;
    hud.missionBoxObj = root;
    return page;
}
