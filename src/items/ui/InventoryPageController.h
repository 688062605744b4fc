// The inventory page of the city: the held items by class tab and category, sorted by grade or by
// grant time, their use (wear, heal, open a stack of boxes, scratch a ticket), the hero figure with
// its eight worn slots and stat panel, the full-set display and the three-into-one upgrade.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class GetItemScript;
class HPRecover;
class LocalMapUIViewController;
class SkinChanger;

// The four tabs: class key, first category and the categories in button order.
struct InventoryTab {
    const char* classKey;
    const char* firstCategory;
    std::vector<const char*> categories;
    bool showUpgrade;
};
inline const std::array<InventoryTab, 4> kInventoryTabs{{
    {"EQUIPMENT", "clothesUp", {"clothesUp", "clothesDown", "glove", "shoes", "accesary"}, true},
    {"CONSUMABLE", "restore", {"restore", "booster"}, false},
    {"SKILL", "normal", {"normal", "ex"}, true},
    {"BOX", "box", {"box"}, false},
}};
// The worn slots, in the order the page draws them.
inline constexpr std::array<const char*, 8> kItemSlots{"clothesUp", "clothesDown", "glove",  "shoes",
                                                       "accesary1", "accesary2",   "normal", "ex"};

// Texts of the page's popups.
inline constexpr const char* kAskEquip = "해당 장비를 장착하시겠습니까?";
inline constexpr const char* kAskRestore = "해당 회복 아이템을 사용하시겠습니까?";
inline constexpr const char* kHpEnough = "HP가 충분하여 사용할 수 없습니다.";
inline constexpr const char* kBoosterNotice = "전투 시작 시 장착 가능합니다.";
inline constexpr const char* kAskLottery = "선택한 복권을 사용하시겠습니까?";
inline constexpr const char* kAskOpenBox = "선택한 상자를 개봉하시겠습니까?";
inline constexpr const char* kRestored = "HP가 회복되었습니다.";
inline constexpr const char* kAskDetach = "선택한 장비를 해제 하시겠습니까?";

// "SAMEITEM" of every record of `list`: the records of the list with the same "KEY" and "RATING".
void CreateSameItemCountList(engine::Json list);
// The records of `list` by grade: rating 5 down to 1, within a rating grouped by catalogue key in
// catalogue order, one key's records in their order. A record of another rating or of a key outside
// the catalogue follows the sorted ones in its order, so nothing is lost or doubled.
engine::Json GradeSortedRecords(const engine::Json& list);
// The records of `list`, the newest grant ("GETORDER" largest) first; equal orders keep their order.
engine::Json TimeSortedRecords(const engine::Json& list);
// The slot an item of `itemKey` goes to, with the accessory rule (a worn key's slot, an empty slot,
// else one of the two drawn); "" for an item that is not worn.
std::string SlotForItem(const std::string& itemKey, const engine::Json& equip);

class InventoryPageController : public engine::Component, public engine::Singleton<InventoryPageController> {
public:
    engine::Ref<LocalMapUIViewController> localMapUIViewController;
    engine::Ref<engine::GameObject> m_scrollContent;  // parent of the list entries
    engine::Ref<engine::GameObject> leftBtnGroup;     // the four tab buttons, in tab order
    engine::Ref<engine::GameObject> boxBtnGroupParent;
    std::array<engine::Ref<engine::GameObject>, 4> selectedBoxBtnGroup;  // the category buttons of each tab
    engine::Ref<engine::GameObject> boxBtnGroup;                         // those of the current tab
    std::string m_classKey = "EQUIPMENT";
    std::string m_categoryKey = "clothesUp";
    engine::Ref<engine::GameObject> sortingBtn;
    std::string nowSortingMode;  // "grade" or "time"; unset counts as time
    engine::Json itemJSONArray = engine::Json::Array();  // the records behind the shown list, in list order
    bool afterUpgrade = false;  // set before a reveal, so the page shown again keeps its tab
    bool afterBoxOpen = false;

    std::map<std::string, engine::Ref<engine::GameObject>> itemSlot;     // slot key -> slot button
    std::map<std::string, engine::Ref<engine::Text>> statTextObj;        // base stat key -> its value text
    engine::Ref<engine::GameObject> characterObj;                        // the hero figure
    std::map<std::string, engine::Ref<engine::Image>> figureParts;       // slot key -> the figure's part
    std::vector<engine::Ref<engine::GameObject>> fullSetEffectGroup;     // shown while a full set is worn
    engine::Ref<engine::Image> passiveIconSpr;
    engine::Ref<engine::GameObject> upgradeBtn;
    engine::Ref<engine::GameObject> upgradeText;
    std::vector<int> upgradeItemGetorderList;  // "GETORDER" of the items chosen for an upgrade, three at most
    bool upgradeMode = false;                  // the list offers upgrade candidates

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // --- Tabs, categories and the list ---
    void TouchLeftEquipment() { TouchLeft(0); }
    void TouchLeftConsumable() { TouchLeft(1); }
    void TouchLeftSkill() { TouchLeft(2); }
    void TouchLeftOther() { TouchLeft(3); }
    void TouchLeft(int tab);
    // The category button at `order` of the current tab.
    void SetBoxBtn(int order);
    void SetInventoryBtn(const std::string& _itemCategory, const std::string& _itemType);
    void CreateItemBtnInScrollBox(bool isUpgrade);
    void SetBtnInformation(const engine::Json& record, const std::string& key, engine::GameObject* button);
    static std::vector<std::string> SplitKeyCount(const std::string& _originKey);
    void SetBoxWithSorting();
    void SortingByTime();
    void SortingByGrade(bool isUpgrade);
    void ResetBtnState();
    // The list entries now shown, in order.
    std::vector<engine::GameObject*> ListEntries() const;

    // --- Item taps ---
    void TouchItemBtn(int order);
    void UseRestoreItem(const engine::Json& record);
    void OpenRandomBox(const engine::Json& record);
    void UseLottery(const engine::Json& record);

    // --- Equipment ---
    void EquipWithSound(const engine::Json& _itemInfo);
    void EquipItem(const engine::Json& _itemInfo);
    // Redraws every worn slot and the hero; a slot whose record is no longer held is emptied.
    void SetEquipment();
    void SetEquipPage(const engine::Json& _itemInfo, const std::string& _slotKey);
    void DetachEquip(const std::string& slotKey);
    void DetachEquipAction(const std::string& _key);
    void CheckFullSetEffect(bool isFullset);
    void ChangeDetailBoxStat();

    // --- Upgrade ---
    void TouchUpgradeBtn();
    void SelectUpgradeItem(int order);
    void UpgradeAction(const std::string& _key, int _rating);
    void SetInventoryBtnUpgrade();
    static void DisableButton(engine::GameObject* btn);
    static void EnableButton(engine::GameObject* btn);

    // Builds the page "InventoryPage" under the HUD's canvas; sets hud.inventoryPageObj.
    static InventoryPageController* Build(LocalMapUIViewController& hud);

private:
    engine::Json Equip() const;
    // Empties every slot that holds the record of `getOrder` (the record is leaving the inventory).
    void ReleaseSlotsOf(int getOrder);
    bool IsWorn(int getOrder) const;
    void DrawEmptySlot(const std::string& slotKey);
    void RefreshHero();
    void PaintFigure();
    void SetUpgradeButton(bool tappable, int picture);
    engine::Routine BlinkNewMark(engine::Ref<engine::Image> image);
    // One blink per new mark and one waiting clear per record, however often the list is drawn again.
    std::map<const engine::GameObject*, engine::RoutineHandle> newMarkBlinks;
    std::shared_ptr<std::set<std::string>> pendingNewMarkClears = std::make_shared<std::set<std::string>>();
    engine::Json shownRecords = engine::Json::Array();  // the records behind the entries (candidates in choice mode)
    std::string chosenKey;
    int chosenRating = 0;
};
