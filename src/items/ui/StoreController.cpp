// The store page: the catalogue poured from its table, the class tabs and category buttons, the list
// and the detail of an entry with its price buttons, and the purchase: payment, grant, one full save.
#include "items/ui/StoreController.h"

#include <algorithm>
#include <map>
#include <set>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/SaveDataController.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/TutorialHook.h"
#include "core/tables/DataCheckStore.h"
#include "core/tables/ItemTypes.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "items/GetItemScript.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"
#include "items/ui/ItemPageLook.h"
#include "items/ui/ItemReveals.h"
#include "items/ui/VIPMarketPage.h"

namespace {

using namespace itempage;

// Children of a list entry, in the order the page reads them.
constexpr size_t kNameChild = 0;
constexpr size_t kFrameChild = 1;
constexpr size_t kPriceChild = 2;
constexpr size_t kMoneyChild = 3;
// SetStoreBtn creates the five children in exactly this order, and SetBtnInformation and BtnCheck
// find them again by index. A child added before one of them shifts the indices after it, so both
// sides have to change together.
constexpr size_t kSelectChild = 4;
// Children of a price button: its price text, then its money icon.
constexpr size_t kPriceTextChild = 0;
// The button's own caption serves as the price text at index 0. MakePriceButton adds the icon
// after it, which is what puts it at index 1.
constexpr size_t kPriceIconChild = 1;
constexpr int kTopRating = 5;

// The page's look, in the house colours of the item pages.
const engine::Color kCashButton{0.62f, 0.46f, 0.12f, 1.0f};
const engine::Color kCrystalButton{0.2f, 0.42f, 0.7f, 1.0f};
const char* const kTabCaptions[] = {"장비", "소모품", "스킬", "재화", "VIP"};
const char* const kTabNames[] = {"EQUIP", "CONSUMABLE", "SKILL", "MONEY", "VIP"};
// Captions are looked up by the category key from the catalogue. Build shows the raw key for a
// category that has no caption here.
const std::map<std::string, std::string> kCategoryCaptions{
    {"BOX", "상자"},       {"PACKAGE", "세트"},      {"restore", "회복"}, {"booster", "부스터"},
    {"normal", "일반 스킬"}, {"ex", "특수 스킬"},      {"cash", "골드"},    {"material", "자재"},
    {"crystal", "크리스탈"}};
// The body of the page beside the tabs (insets left, bottom, right, top); the VIP market takes the
// same rectangle.
const glm::vec4 kBodyInsets{170.0f, 20.0f, 20.0f, 80.0f};
constexpr glm::vec2 kEntrySize{600.0f, 104.0f};
constexpr float kEntryGap = 8.0f;
// Four whole entries with the gaps between them and none after the last: 4 * (104 + 8) - 8 = 440.
constexpr float kListHeight = 4.0f * (kEntrySize.y + kEntryGap) - kEntryGap;
constexpr glm::vec2 kPriceButton{300.0f, 64.0f};
// The price buttons' places in the detail: the first price, and the crystal price under a gold one.
constexpr glm::vec2 kFirstPricePlace{0.0f, 170.0f};
// Both places are measured from the bottom centre of the detail. The step between them is 170 - 96
// = 74, which leaves 10 between two buttons 64 high.
constexpr glm::vec2 kSecondPricePlace{0.0f, 96.0f};


// Accepts null, so a caller can pass the result of a child lookup straight in and test just the
// returned component.
engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }
engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

// Turns each "{0}" of a table or popup text into a line break. The search goes on one character
// later, just past the single character that was put in.
std::string ReplaceBreaks(std::string text) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + 1))
        text.replace(at, 3, "\n");
    return text;
}

// Key before "_" and the number after it (0 without one).
std::pair<std::string, int> SplitEntryKey(const std::string& key) {
    // Splits at the first underscore: "abc_10" gives {"abc", 10}, and "abc" gives {"abc", 0}.
    const size_t at = key.find('_');
    if (at == std::string::npos) return {key, 0};
    int count = 0;
    // A suffix that does not parse as a number counts as 0, the same as no suffix at all. BuyItem
    // later turns that 0 into one piece for entries that are neither boxes nor sets.
    if (!SaveDataController::ParseTableInt(key.substr(at + 1), count)) count = 0;
    return {key.substr(0, at), count};
}

// The catalogue key whose type and icon an entry shows: a set shows its first piece.
std::string IconItemKey(const std::string& entryKey, const std::string& category) {
    const std::string key = SplitEntryKey(entryKey).first;
    // The number is cut off before the suffix goes on, so a set keyed "abc_1" looks up "abcUp".
    return category == "PACKAGE" ? key + "Up" : key;
}

// An item the catalogue does not know is passed on with an empty type. Without a sprite dictionary
// the icon path is put together from the key alone.
std::string IconOf(const std::string& itemKey) {
    const ItemData* item = ItemCatalogue::Find(itemKey);
    const std::string type = item ? item->itemType : std::string();
    if (SpriteDictionary* sprites = SpriteDictionary::Instance()) return sprites->ItemIcon(type, itemKey);
    return "Sprite/itemIcon/" + itemKey;
}

// The price icons: 0 gold, 1 crystal.
std::string MoneyIcon(bool crystal) { return IconOf(crystal ? "crystal" : "cash"); }

// Without a popup controller the text is dropped silently, so a purchase under way is not held up
// by its notice.
void Notice(const std::string& text) {
    if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(text);
}

void SetPrice(engine::GameObject* button, int price, bool crystal) {
    if (!button) return;
    if (engine::Text* text = TextOf(button->Child(kPriceTextChild))) text->SetText(std::to_string(price));
    if (engine::Image* icon = ImageOf(button->Child(kPriceIconChild))) icon->SetSprite(MoneyIcon(crystal));
}

// A price button the wallet can pay is tappable with a white text; a short one is not, its text dimmed.
void SetPayable(engine::GameObject* button, bool payable) {
    // The two price buttons may be unset, so a null button is skipped. The tap and the text's
    // alpha change together: an affordable price gets alpha 1, a short one kShortPriceAlpha.
    if (!button) return;
    if (auto* tap = button->GetComponent<engine::Button>()) tap->interactable = payable;
    if (engine::Text* text = TextOf(button->Child(kPriceTextChild)))
        text->color = {1.0f, 1.0f, 1.0f, payable ? 1.0f : kShortPriceAlpha};
}

engine::GameObject* MakePriceButton(engine::GameObject* parent, const std::string& name, engine::Color color) {
    // The "0", the place and the missing click handler are starting values. BtnCheck sets the
    // price and the place for each entry, and Build adds the listener that asks before buying.
    engine::Button* button = shellui::MakeButton(parent, name, "0", color, {0.5f, 0.0f}, kPriceButton, kFirstPricePlace,
                                                 nullptr);
    engine::GameObject* object = button->gameObject;
    if (engine::Text* text = TextOf(object->Child(kPriceTextChild))) {
        // Makes room for the icon: on a button 300 wide the text runs from 80 to 280 measured from
        // the left edge, while the icon takes 28 to 72.
        engine::RectTransform::Of(text->gameObject)->SetFixed({0.5f, 0.5f}, {200.0f, kPriceButton.y}, {30.0f, 0.0f});
        text->alignment = engine::Text::Anchor::MiddleLeft;
    }
    engine::Image* icon =
        shellui::Panel(object, "moneyIcon", engine::Colors::white, {0.0f, 0.5f}, {44.0f, 44.0f}, {50.0f, 0.0f});
    // The icon lies on top of the button, so it must not take the tap meant for the button.
    icon->raycastTarget = false;
    icon->showSpriteLabel = true;
    return object;
}

}  // namespace

// --- Lifecycle ---

void StoreController::Awake() { ClaimFirst(this); }

// Gives up the instance that Awake claimed, so that the singleton does not keep pointing at a
// destroyed page.
void StoreController::OnDestroy() { ReleaseInstance(this); }

// Gathers the known item keys, loads the table and its template, and pours the rows into
// storeItemJSON. Each problem the pour reports is logged. It runs in Build and again from OnEnable
// while the catalogue is absent or still waits for the items.
void StoreController::BuildCatalogue() {
    std::set<std::string> itemKeys;
    if (const ItemCatalogue* catalogue = ItemCatalogue::Instance())
        for (const auto& [key, item] : catalogue->allItem) itemKeys.insert(key);
    std::vector<std::string> problems;
    CsvTable rows = SaveDataController::LoadCsvData(kStoreTable);
    // The city's pages are made before the game state has read the item table: the shelves stand
    // empty then, and the goods go on them when the page first shows.
    catalogueWaitsForItems = itemKeys.empty();
    // Only row 0 stays, so the pour gets no goods rows to check against an empty set of keys. The
    // flag set above makes OnEnable pour again.
    if (catalogueWaitsForItems && rows.size() > 1) rows.resize(1);
    const engine::Json format = SaveDataController::LoadJSONFromResources(kStoreTemplate);
    storeItemJSON.Rebind(PourStoreTable(rows, format, itemKeys, problems));
    for (const std::string& problem : problems) engine::Log::Error(problem);
}

// The order matters. The catalogue has to be there before the list is filled, and initPage has to
// be set before TouchLeftBtn and BtnCheck, because both read it to fall back to their first
// choice. BtnCheck clears it, so it has to come last.
void StoreController::OnEnable() {
    if (!storeItemJSON["STORE"].IsObject() || catalogueWaitsForItems) BuildCatalogue();
    ShowBody(true);
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    initPage = true;
    TouchLeftBtn();
    BtnCheck();
}

// Exactly one of the two bodies is shown at a time, as they share the same rectangle. A reference
// that is not set is skipped.
void StoreController::ShowBody(bool store) {
    if (engine::GameObject* vip = vipMarketObj.Get()) vip->SetActive(!store);
    if (engine::GameObject* body = normalStoreObj.Get()) body->SetActive(store);
}

// --- Tabs, categories and the list ---

void StoreController::TouchLeftBtn(int tab) {
    ShowBody(true);
    // Anything outside 0 to 3 becomes tab 0, which keeps the index into kStoreClasses and the
    // group lookup below in range. While the page opens the requested tab is ignored as well.
    if (initPage || tab < 0 || tab >= static_cast<int>(kStoreClasses.size())) tab = 0;
    // The VIP tab is the child at index 4. Since `tab` is at most 3 here, this loop also takes the
    // highlight off the VIP tab when the player comes back from the market.
    if (engine::GameObject* tabs = leftBtnGroup.Get())
        for (size_t i = 0; i < tabs->ChildCount(); ++i)
            if (engine::Image* face = ImageOf(tabs->Child(i)))
                face->color = static_cast<int>(i) == tab ? kTabActive : kTabInactive;
    engine::GameObject* groups = boxBtnGroup.Get();
    // The child index of a group equals its class index, because Build creates the groups by
    // walking kStoreClasses.
    if (groups)
        for (size_t i = 0; i < groups->ChildCount(); ++i) groups->Child(i)->SetActive(static_cast<int>(i) == tab);
    selectedBoxBtnGroup = groups ? groups->Child(static_cast<size_t>(tab)) : nullptr;
    m_classKey = kStoreClasses[static_cast<size_t>(tab)];
    // The first key of the class becomes the open category. A class without categories leaves the
    // key empty, and SetStoreBtn then finds no array and shows an empty list.
    const std::vector<std::string> categories = storeItemJSON["STORE"][m_classKey].Keys();
    m_categoryKey = categories.empty() ? std::string() : categories.front();
    // Buttons are matched by object name, since Build names each one after its category key.
    if (engine::GameObject* group = selectedBoxBtnGroup.Get())
        for (size_t i = 0; i < group->ChildCount(); ++i)
            if (engine::Image* face = ImageOf(group->Child(i)))
                face->color = group->Child(i)->name == m_categoryKey ? kCategorySelected : kCategoryPlain;
    // Just the list is replaced. BtnCheck is not called, so the detail keeps its entry, and the
    // selectedClassKey and selectedCategoryKey stored with it still describe what a purchase would
    // grant.
    SetStoreBtn(m_classKey, m_categoryKey);
}

// Swaps the body and moves the highlight, but leaves the class, the category and the chosen entry
// as they were. TouchLeftBtn fills the list anew on the way back.
void StoreController::TouchVIPBtn() {
    ShowBody(false);
    if (engine::GameObject* tabs = leftBtnGroup.Get())
        for (size_t i = 0; i < tabs->ChildCount(); ++i)
            if (engine::Image* face = ImageOf(tabs->Child(i)))
                face->color = static_cast<int>(i) == kVipTab ? kTabActive : kTabInactive;
}

void StoreController::TouchBoxBtn(int order) {
    // The position of m_classKey in kStoreClasses is also the index of its button group, so the
    // group can be found without remembering the tab number.
    const auto found = std::find(kStoreClasses.begin(), kStoreClasses.end(), m_classKey);
    engine::GameObject* groups = boxBtnGroup.Get();
    if (found == kStoreClasses.end() || !groups) return;
    engine::GameObject* group = groups->Child(static_cast<size_t>(found - kStoreClasses.begin()));
    // A missing group or an order outside its buttons changes nothing: the old category and list
    // stay.
    if (!group || order < 0 || static_cast<size_t>(order) >= group->ChildCount()) return;
    // The button's name is the category key. It has to be stored before SetStoreBtn runs, because
    // SetBtnInformation reads m_categoryKey to pick the icons.
    m_categoryKey = group->Child(static_cast<size_t>(order))->name;
    SetStoreBtn(m_classKey, m_categoryKey);
    for (size_t i = 0; i < group->ChildCount(); ++i)
        if (engine::Image* face = ImageOf(group->Child(i)))
            face->color = static_cast<int>(i) == order ? kCategorySelected : kCategoryPlain;
}

// Replaces the list with the entries of one category. Callers set m_classKey and m_categoryKey to
// the same values first: the icons depend on m_categoryKey, and a tap on an entry looks it up
// under both.
void StoreController::SetStoreBtn(const std::string& _classKey, const std::string& _categoryKey) {
    engine::GameObject* list = m_scrollContent.Get();
    // An entry being destroyed can still be among the list's children for a while, which is why
    // ListEntries leaves such children out.
    if (list)
        for (const auto& child : list->Children()) engine::Destroy(child.get());
    // Emptied before the check below, so a category without an array leaves no entries of the
    // previous one behind.
    itemJSONArray.Rebind(engine::Json::Array());
    const engine::Json entries = storeItemJSON["STORE"][_classKey][_categoryKey];
    // A new list starts at its top.
    if (auto* scroll = list ? list->Parent()->GetComponent<engine::ScrollView>() : nullptr) scroll->ResetContent();
    if (!list || !entries.IsArray()) return;
    itemJSONArray.Rebind(entries);
    // The click handlers hold this reference and test it, so a tap that arrives after the page is
    // gone does nothing.
    engine::Ref<StoreController> self(this);
    float y = 0.0f;
    const std::vector<engine::Json> elements = entries.Elements();
    for (size_t order = 0; order < elements.size(); ++order) {
        // Entries hang from the top edge of the content and are placed by their centres. With a
        // height of 104 and a step of 112, entry 0 sits at -52, entry 1 at -164 and entry 2 at
        // -276.
        engine::Image* face = shellui::Panel(list, "item" + std::to_string(order), kBoxColor, {0.5f, 1.0f}, kEntrySize,
                                             {0.0f, y - kEntrySize.y * 0.5f});
        auto* button = face->gameObject->AddComponent<engine::Button>();
        // The handler keeps the index, not the entry. BtnCheck uses it on the catalogue array of
        // the current class and category, so the buttons must stay in the order of that array.
        const int index = static_cast<int>(order);
        button->OnClick().AddListener(this, [self, index] {
            if (self) self->BtnCheck(index);
        });
        TutorialHook::AddTutorialListener(button);
        engine::GameObject* object = face->gameObject;
        engine::Text* name = shellui::Label(object, "textName", "", 26.0f, engine::Colors::white, {0.0f, 0.5f},
                                            {300.0f, 40.0f}, {270.0f, 0.0f});
        name->alignment = engine::Text::Anchor::MiddleLeft;
        name->bold = true;
        engine::Image* frame =
            shellui::Panel(object, "ratingFrame", engine::Colors::white, {0.0f, 0.5f}, {84.0f, 84.0f}, {56.0f, 0.0f});
        frame->raycastTarget = false;
        engine::Image* icon = shellui::Panel(frame->gameObject, "icon", engine::Colors::white, {0.5f, 0.5f}, {66.0f, 66.0f});
        icon->raycastTarget = false;
        icon->showSpriteLabel = true;
        engine::Text* price = shellui::Label(object, "textPrice", "", 24.0f, engine::Colors::white, {1.0f, 0.5f},
                                             {110.0f, 40.0f}, {-70.0f, 0.0f});
        price->alignment = engine::Text::Anchor::MiddleLeft;
        price->bold = true;
        engine::Image* money =
            shellui::Panel(object, "moneyIcon", engine::Colors::white, {1.0f, 0.5f}, {36.0f, 36.0f}, {-150.0f, 0.0f});
        money->raycastTarget = false;
        money->showSpriteLabel = true;
        engine::Image* mark = shellui::StretchPanel(object, "selectMark", {1.0f, 0.82f, 0.2f, 0.25f});
        mark->raycastTarget = false;
        // The mark starts hidden and BtnCheck shows it on a tap. After a change of tab or category
        // no entry is marked, although the detail still shows the earlier choice.
        mark->gameObject->SetActive(false);
        SetBtnInformation(elements[order], object);
        y -= kEntrySize.y + kEntryGap;
    }
    // Takes back the gap after the last entry: three entries leave y at -336, which gives a height
    // of 328. An empty list would come out at -8, so it is held at 0.
    engine::RectTransform::Of(list)->sizeDelta.y = std::max(0.0f, -y - kEntryGap);
}

// Fills the children SetStoreBtn has just made, relying on the index constants at the top. The
// entry's own category is not passed in, so m_categoryKey must already name it.
void StoreController::SetBtnInformation(const engine::Json& entry, engine::GameObject* button) {
    if (!button) return;
    const int rating = entry["RATING"].AsInt();
    if (engine::Image* face = ImageOf(button)) {
        face->SetSprite(ItemButtonSprite(rating));
        face->color = RatingButtonColor(rating);
    }
    engine::Text* name = TextOf(button->Child(kNameChild));
    engine::Text* price = TextOf(button->Child(kPriceChild));
    for (engine::Text* text : {name, price})
        if (text) text->SetOutline(RatingOutlineColor(rating));
    if (name) name->SetText(entry["NAME"].AsString());
    engine::GameObject* frame = button->Child(kFrameChild);
    if (engine::Image* image = ImageOf(frame)) image->SetSprite(SpriteDictionary::RatingFrame(rating));
    // The icon is a child of the rating frame, not of the button. A missing frame passes null on
    // and the icon is skipped.
    if (engine::Image* icon = ImageOf(frame ? frame->Child(0) : nullptr))
        icon->SetSprite(IconOf(IconItemKey(entry["KEY"].AsString(), m_categoryKey)));
    const int cash = entry["CASH_PRICE"].AsInt();
    // The row has room for one price. Gold wins when there is any, so an entry sold for both shows
    // its gold price here and the crystal price in the detail alone.
    const bool crystal = cash == 0;
    if (price) price->SetText(std::to_string(crystal ? entry["CRYSTAL_PRICE"].AsInt() : cash));
    if (engine::Image* money = ImageOf(button->Child(kMoneyChild))) money->SetSprite(MoneyIcon(crystal));
}

// Leaves out children that are being destroyed. Otherwise, right after a list change, the old
// entries would shift the indices BtnCheck compares with.
std::vector<engine::GameObject*> StoreController::ListEntries() const {
    std::vector<engine::GameObject*> entries;
    if (engine::GameObject* list = m_scrollContent.Get())
        for (const auto& child : list->Children())
            if (!child->IsDestroying()) entries.push_back(child.get());
    return entries;
}

// Moves the selection mark, looks the entry up by index and fills the detail and the price buttons
// from it. What it stores in selectedItemJSON, selectedClassKey and selectedCategoryKey is what
// BuyItem later works from.
void StoreController::BtnCheck(int index) {
    if (initPage) {
        // Opening lands on the first entry of the first class's boxes whatever was tapped.
        m_classKey = "EQUIP";
        m_categoryKey = "BOX";
        index = 0;
        initPage = false;
    }
    const std::vector<engine::GameObject*> entries = ListEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (engine::GameObject* mark = entries[i]->Child(kSelectChild)) mark->SetActive(static_cast<int>(i) == index);
    // A negative index reads entry 0, though the loop above marks nothing for it. An index without
    // an entry fails the IsObject test and ends in the empty detail below.
    const engine::Json entry = storeItemJSON["STORE"][m_classKey][m_categoryKey][static_cast<size_t>(std::max(index, 0))];
    if (!entry.IsObject()) {
        // An empty object has no "KEY", so BuyItem refuses it. Both price buttons are hidden too,
        // leaving nothing to tap.
        selectedItemJSON.Rebind(engine::Json::Object());
        if (engine::GameObject* cash = btnItemCashPrice.Get()) cash->SetActive(false);
        if (engine::GameObject* crystal = btnItemCrystalPrice.Get()) crystal->SetActive(false);
        return;
    }
    selectedItemJSON.Rebind(entry);
    // Copied now because m_classKey and m_categoryKey move on with the next tab tap, while the
    // entry in the detail stays.
    selectedClassKey = m_classKey;
    selectedCategoryKey = m_categoryKey;
    const int rating = entry["RATING"].AsInt();
    engine::GameObject* frame = itemIconObj.Get();
    if (engine::Image* image = ImageOf(frame)) image->SetSprite(SpriteDictionary::RatingFrame(rating));
    if (engine::Image* icon = ImageOf(frame ? frame->Child(0) : nullptr))
        icon->SetSprite(IconOf(IconItemKey(entry["KEY"].AsString(), m_categoryKey)));
    if (engine::Text* name = textItemName.Get()) {
        name->SetText(entry["NAME"].AsString());
        name->SetOutline(RatingOutlineColor(rating));
    }
    // A skill's text is made from its key and rating, other classes bring theirs in "DESC". Either
    // way "{0}" becomes a line break.
    if (engine::Text* desc = textItemDesc.Get())
        desc->SetText(ReplaceBreaks(m_classKey == "SKILL" ? SetSkillDesc(entry["KEY"].AsString(), rating)
                                                          : entry["DESC"].AsString()));
    if (engine::GameObject* odds = probabilityBtn.Get()) odds->SetActive(m_categoryKey == "BOX");
    const int cashPrice = entry["CASH_PRICE"].AsInt();
    const int crystalPrice = entry["CRYSTAL_PRICE"].AsInt();
    // Sets whether each button can be tapped, and the code below decides whether it is shown. A
    // price of 0 passes the wallet test with an empty wallet, so hiding that button is what keeps
    // it out of reach.
    EnoughMoneyCheck(cashPrice, crystalPrice);
    engine::GameObject* cash = btnItemCashPrice.Get();
    engine::GameObject* crystal = btnItemCrystalPrice.Get();
    if (!cash || !crystal) return;
    cash->SetActive(cashPrice != 0);
    SetPrice(cash, cashPrice, false);
    engine::RectTransform::Of(cash)->anchoredPosition = kFirstPricePlace;
    // A gold-only entry shows no crystal button; a crystal-only one shows its button first.
    crystal->SetActive(crystalPrice != 0);
    SetPrice(crystal, crystalPrice, true);
    // With a gold price the crystal button goes to 96, under the gold one at 170. Without one it
    // moves up to 170, so no hole is left.
    engine::RectTransform::Of(crystal)->anchoredPosition = cashPrice != 0 ? kSecondPricePlace : kFirstPricePlace;
}

std::string StoreController::SetSkillDesc(const std::string& _key, int _rating) { return SkillDescription(_key, _rating); }

// --- Buying ---

void StoreController::TouchBtnBuyItem(const std::string& moneyType) {
    // Without a popup controller there is nobody to ask, so nothing is bought.
    if (!selectedItemJSON.IsObject() || !PopUpController::Instance()) return;
    engine::Ref<StoreController> self(this);
    // The question begins with "{0}", which becomes a line break and puts the name on its own
    // line. The handler carries just the money type: BuyItem reads the chosen entry when the
    // player confirms.
    PopUpController::Instance()->ShowPopUp(selectedItemJSON["NAME"].AsString() + ReplaceBreaks(kAskBuy),
                                           [self, moneyType] {
                                               if (self) self->BuyItem(moneyType);
                                           },
                                           {});
}

// On success `wallet` points into the GameManager, so BuyItem compares with the live balance. The
// outputs mean something only when the result is true, as a price of 0 fills them in and still
// returns false.
bool StoreController::PriceOf(const std::string& moneyType, int& price, int*& wallet) const {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    if (moneyType == "cash") {
        price = selectedItemJSON["CASH_PRICE"].AsInt();
        wallet = &gm->nowGold;
    } else if (moneyType == "crystal") {
        price = selectedItemJSON["CRYSTAL_PRICE"].AsInt();
        wallet = &gm->nowCrystal;
    } else if (moneyType == "nextButton") {
        price = kNextButtonCrystals;
        wallet = &gm->nowCrystal;
        // This price is a constant and does not depend on the entry, so the zero test at the end
        // is not needed.
        return true;
    } else {
        return false;
    }
    // A price of 0 means the entry is not sold for that money, not that it is free.
    return price > 0;
}

// Every refusal comes before ReduceMoney: no chosen entry, no price for this money, a short
// wallet, no grant script. Once the money is taken the function goes straight through grant and
// save, so a new check belongs above the payment.
bool StoreController::BuyItem(const std::string& _moneyType) {
    if (!selectedItemJSON.IsObject() || !selectedItemJSON.Has("KEY")) {
        engine::Log::Error("상점: 고른 상품이 없어 구매하지 않습니다.");
        return false;
    }
    const std::string key = selectedItemJSON["KEY"].AsString();
    int price = 0;
    int* wallet = nullptr;
    if (!PriceOf(_moneyType, price, wallet)) {
        engine::Log::Errorf("상점: {} 은(는) {} (으)로 살 수 없습니다. 아무것도 바뀌지 않습니다.", key, _moneyType);
        return false;
    }
    // A balance equal to the price is enough, which matches the >= in EnoughMoneyCheck.
    if (*wallet < price) {
        NeedMoney();
        return false;
    }
    // Fetched once and kept. It has to be known before the payment, or the player would pay with
    // nothing there to hand over the goods.
    if (!getItemScript) getItemScript = GetItemScript::Instance();
    if (!getItemScript) {
        engine::Log::Errorf("상점: 지급 기능이 없어 {} 을(를) 팔지 않습니다.", key);
        return false;
    }
    // For "abc_10" the item key is "abc" and the count 10. Sets and single items are granted by
    // the short key, whereas a box is opened by its full key with the count passed beside it.
    const auto [itemKey, count] = SplitEntryKey(key);
    const int rating = selectedItemJSON["RATING"].AsInt();
    // The payment goes first: whatever the grant asks to save, the save after it holds both.
    ReduceMoney(_moneyType);
    getItemScript->isStore = true;
    // Decided by the category the entry was chosen from, not the one shown now. The tab may have
    // changed since, and the shown category could send a box down the wrong branch.
    if (selectedCategoryKey == "BOX") {
        getItemScript->RandomBoxOpen(key, count);
    } else if (selectedCategoryKey == "PACKAGE") {
        Notice(kBuyDone);
        getItemScript->GetPackageItem(itemKey, rating);
    } else {
        Notice(kBuyDone);
        // A key without a number has count 0, which means one piece here.
        getItemScript->GetStaticItem(selectedClassKey, itemKey, rating, count > 0 ? count : 1);
    }
    if (SaveDataController* saves = SaveDataController::Instance()) saves->ServerSave(false);
    return true;
}

// Takes the money without checking the balance, so BuyItem must have compared it first. The three
// money types and their prices have to match those in PriceOf, or the amount checked and the
// amount taken would differ.
void StoreController::ReduceMoney(const std::string& _moneyType) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX("buyItem");
    if (_moneyType == "cash") gm->nowGold -= selectedItemJSON["CASH_PRICE"].AsInt();
    else if (_moneyType == "crystal") gm->nowCrystal -= selectedItemJSON["CRYSTAL_PRICE"].AsInt();
    else if (_moneyType == "nextButton") gm->nowCrystal -= kNextButtonCrystals;
    if (LocalMapUIViewController* hud = localMapUIViewController.Get()) hud->SetCashMaterialCrystal();
    // The wallet has just shrunk, so the price buttons are judged again. With 100 gold and a price
    // of 60, the first purchase leaves 40 and the gold button goes dim.
    EnoughMoneyCheck(selectedItemJSON["CASH_PRICE"].AsInt(), selectedItemJSON["CRYSTAL_PRICE"].AsInt());
}

// Judges both buttons whether they are shown or not. BtnCheck calls it for a new entry and
// ReduceMoney after a payment.
void StoreController::EnoughMoneyCheck(int cashPrice, int crystalPrice) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    SetPayable(btnItemCashPrice.Get(), gm->nowGold >= cashPrice);
    SetPayable(btnItemCrystalPrice.Get(), gm->nowCrystal >= crystalPrice);
}

void StoreController::NeedMoney() { Notice(kNeedMoney); }

void StoreController::NowPreparing() { Notice(kNowPreparing); }

void StoreController::ShowProbability() {
    // The template name is set in Build. If nothing can be made from it, the failure is logged and
    // the store stays as it is.
    if (!engine::Prefabs::Instantiate(probabilityTemplate))
        engine::Log::Errorf("상점: 확률 안내 {} 을(를) 만들 수 없습니다.", probabilityTemplate);
}

// --- The page ---

StoreController* StoreController::Build(LocalMapUIViewController& hud) {
    engine::GameObject* canvas = hud.gameObject;
    engine::GameObject* root =
        shellui::StretchPanel(canvas, "StorePage", kPanelColor, {40.0f, 20.0f, 40.0f, 20.0f})->gameObject;
    // Switched off before the component is added, so OnEnable waits for the first showing, when
    // the references filled in below are set.
    root->SetActive(false);
    auto* page = root->AddComponent<StoreController>();
    page->localMapUIViewController = &hud;
    page->probabilityTemplate = kProbabilityShowerTemplate;
    hud.storePageObj = root;
    // The button handlers below hold this checked reference instead of the bare pointer, as they
    // may outlive the page.
    engine::Ref<StoreController> self(page);

    shellui::Label(root, "Title", "상점", 36.0f, kGold, {0.0f, 1.0f}, {160.0f, 50.0f}, {95.0f, -36.0f})->bold = true;
    engine::Ref<LocalMapUIViewController> hudRef(&hud);
    shellui::MakeButton(root, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f}, {120.0f, 54.0f},
                        {-72.0f, -36.0f}, [hudRef] {
                            if (hudRef) hudRef->TouchToMain();
                        });

    // The five tabs down the left side; the last one is the VIP market.
    engine::GameObject* tabs = engine::GameObject::Create("leftBtnGroup", root);
    engine::RectTransform::Of(tabs)->SetFixed({0.0f, 1.0f}, {130.0f, 430.0f}, {85.0f, -315.0f});
    page->leftBtnGroup = tabs;
    // Creation order fixes the child indices that the highlight loops compare with, so the VIP tab
    // has to come last. The buttons are 72 high at a step of 86, which leaves 14 between them.
    for (int tab = 0; tab <= kVipTab; ++tab) {
        shellui::MakeButton(tabs, kTabNames[tab], kTabCaptions[tab], kTabInactive, {0.5f, 1.0f}, {130.0f, 72.0f},
                            {0.0f, -40.0f - 86.0f * static_cast<float>(tab)}, [self, tab] {
                                if (!self) return;
                                if (tab == kVipTab) self->TouchVIPBtn();
                                else self->TouchLeftBtn(tab);
                            });
    }

    // The store body beside the tabs; the VIP market shows in the same rectangle instead.
    engine::Image* bodyPanel = shellui::StretchPanel(root, "normalStore", {0.0f, 0.0f, 0.0f, 0.0f}, kBodyInsets);
    // The panel is invisible and serves as a parent, so it must not catch taps.
    bodyPanel->raycastTarget = false;
    engine::GameObject* body = bodyPanel->gameObject;
    page->normalStoreObj = body;
    engine::GameObject* vip = engine::GameObject::Create("VIPMarketPage", root);
    engine::RectTransform::Of(vip)->SetStretch(kBodyInsets.x, kBodyInsets.y, kBodyInsets.z, kBodyInsets.w);
    vip->SetActive(false);
    page->vipMarketObj = vip;
    VIPMarketPage::Build(*vip, hud);

    // One group of category buttons per class, named by class key, over the list.
    page->BuildCatalogue();
    engine::GameObject* groups = engine::GameObject::Create("boxBtnGroup", body);
    engine::RectTransform::Of(groups)->SetFixed({0.0f, 1.0f}, {kEntrySize.x, 56.0f}, {kEntrySize.x * 0.5f + 10.0f, -28.0f});
    page->boxBtnGroup = groups;
    for (size_t tab = 0; tab < kStoreClasses.size(); ++tab) {
        // One group per class, even for a class without categories, so that the child index stays
        // equal to the class index.
        engine::GameObject* group = engine::GameObject::Create(kStoreClasses[tab], groups);
        engine::RectTransform::Of(group)->SetStretch();
        // Needs the catalogue poured just above. The buttons are made once, here: a later pour in
        // OnEnable refills the goods but adds no buttons, so the category keys must already be
        // present now.
        const std::vector<std::string> categories = page->storeItemJSON["STORE"][kStoreClasses[tab]].Keys();
        for (size_t i = 0; i < categories.size(); ++i) {
            const int order = static_cast<int>(i);
            const auto caption = kCategoryCaptions.find(categories[i]);
            // The object name carries the category key, which TouchBoxBtn and TouchLeftBtn read
            // back. Renaming these buttons would break the choice of category.
            shellui::MakeButton(group, categories[i], caption == kCategoryCaptions.end() ? categories[i] : caption->second,
                                kCategoryPlain, {0.0f, 0.5f}, {140.0f, 52.0f},
                                {70.0f + 150.0f * static_cast<float>(i), 0.0f}, [self, order] {
                                    if (self) self->TouchBoxBtn(order);
                                });
        }
        group->SetActive(tab == 0);
    }
    page->selectedBoxBtnGroup = groups->Child(0);

    // The list.
    engine::GameObject* view = engine::GameObject::Create("itemList", body);
    // The category buttons take the top 56 of the body. The list's upper edge is at -70, so 14
    // stays free between them.
    engine::RectTransform::Of(view)->SetFixed({0.0f, 1.0f}, {kEntrySize.x, kListHeight},
                                              {kEntrySize.x * 0.5f + 10.0f, -70.0f - kListHeight * 0.5f});
    view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = engine::GameObject::Create("Content", view);
    auto* contentRect = engine::RectTransform::Of(content);
    // Anchor and pivot both sit at the top centre, so the content grows downwards and SetStoreBtn
    // has to set just its height.
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    contentRect->sizeDelta = {kEntrySize.x, 0.0f};
    // The scroll view sits on the content's parent, which is where SetStoreBtn looks for it when
    // it sends a new list back to the top.
    view->GetComponent<engine::ScrollView>()->content = contentRect;
    page->m_scrollContent = content;

    // The detail of the chosen entry.
    engine::Image* detail = shellui::Panel(body, "detail", kBoxColor, {1.0f, 0.5f}, {660.0f, 570.0f}, {-340.0f, 0.0f});
    engine::GameObject* box = detail->gameObject;
    engine::Image* frame =
        shellui::Panel(box, "itemIcon", engine::Colors::white, {0.5f, 1.0f}, {150.0f, 150.0f}, {0.0f, -95.0f});
    frame->raycastTarget = false;
    // Must be the first child of the frame, since BtnCheck reaches the icon as child 0.
    engine::Image* icon = shellui::Panel(frame->gameObject, "icon", engine::Colors::white, {0.5f, 0.5f}, {120.0f, 120.0f});
    icon->raycastTarget = false;
    icon->showSpriteLabel = true;
    page->itemIconObj = frame->gameObject;
    engine::Text* name =
        shellui::Label(box, "textItemName", "", 32.0f, engine::Colors::white, {0.5f, 1.0f}, {600.0f, 48.0f}, {0.0f, -205.0f});
    name->bold = true;
    page->textItemName = name;
    engine::Text* desc = shellui::Label(box, "textItemDesc", "", 22.0f, {0.86f, 0.89f, 0.96f, 1.0f}, {0.5f, 1.0f},
                                        {600.0f, 100.0f}, {0.0f, -285.0f});
    desc->alignment = engine::Text::Anchor::UpperCenter;
    page->textItemDesc = desc;
    engine::Button* odds = shellui::MakeButton(box, "ShowProbability", "확률 정보", {0.3f, 0.3f, 0.4f, 1.0f}, {1.0f, 1.0f},
                                               {140.0f, 46.0f}, {-85.0f, -35.0f}, [self] {
                                                   if (self) self->ShowProbability();
                                               });
    if (engine::Text* caption = TextOf(odds->gameObject->Child(0))) caption->fontSize = 22.0f;
    page->probabilityBtn = odds->gameObject;
    for (const char* moneyType : {"cash", "crystal"}) {
        const bool crystal = std::string(moneyType) == "crystal";
        engine::GameObject* button = MakePriceButton(box, moneyType, crystal ? kCrystalButton : kCashButton);
        // Each handler keeps its own copy of the money type, the same string PriceOf and
        // ReduceMoney compare with.
        const std::string type = moneyType;
        button->GetComponent<engine::Button>()->OnClick().AddListener(page, [self, type] {
            if (self) self->TouchBtnBuyItem(type);
        });
        TutorialHook::AddTutorialListener(button->GetComponent<engine::Button>());
        (crystal ? page->btnItemCrystalPrice : page->btnItemCashPrice) = button;
    }
    return page;
}
