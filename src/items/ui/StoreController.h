// The store of the city: boxes, equipment sets, consumables, skills and money for gold or crystals,
// by class tab and category, each entry's detail with its price buttons, the purchase through the
// grants and the full save after it; a fifth tab shows the VIP market in the same page.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class GetItemScript;
class LocalMapUIViewController;

// The four class tabs of the store in tab order; the fifth tab is the VIP market.
inline constexpr std::array<const char*, 4> kStoreClasses{"EQUIP", "CONSUMABLE", "SKILL", "MONEY"};
inline constexpr int kVipTab = 4;
// Texts of the store's popups.
inline constexpr const char* kNeedMoney = "소지금이 부족합니다.";
inline constexpr const char* kNowPreparing = "준비중입니다.";
inline constexpr const char* kBuyDone = "성공적으로 구매했습니다.";
inline constexpr const char* kAskBuy = "{0}구매하시겠습니까?";
// What a purchase with the money type "nextButton" costs in crystals.
inline constexpr int kNextButtonCrystals = 120;
// Alpha of a price text the wallet cannot pay.
inline constexpr float kShortPriceAlpha = 0.25f;

class StoreController : public engine::Component, public engine::Singleton<StoreController> {
public:
    GetItemScript* getItemScript = nullptr;  // the grants; found when the store first needs them
    engine::Json storeItemJSON = engine::Json::Object();     // the catalogue, built once per page
    engine::Json itemJSONArray = engine::Json::Array();      // entries of the shown category
    engine::Json selectedItemJSON = engine::Json::Object();  // the entry in the detail
    // The class and category the entry in the detail was chosen from: a purchase follows them, not the
    // tab shown since (a tab change keeps the detail).
    std::string selectedClassKey = "EQUIP";
    std::string selectedCategoryKey = "BOX";
    bool initPage = false;  // set while the page opens: the first tab and entry are taken
    std::string m_classKey = "EQUIP";
    std::string m_categoryKey = "BOX";

    engine::Ref<engine::GameObject> leftBtnGroup;  // the five tab buttons; index 4 is the VIP tab
    engine::Ref<engine::GameObject> boxBtnGroup;   // one category group per class, in class order
    engine::Ref<engine::GameObject> selectedBoxBtnGroup;  // the group shown
    engine::Ref<engine::GameObject> m_scrollContent;      // parent of the list entries
    engine::Ref<engine::GameObject> itemIconObj;          // detail: rating frame, the icon as child 0
    engine::Ref<engine::Text> textItemName, textItemDesc;
    engine::Ref<engine::GameObject> btnItemCashPrice, btnItemCrystalPrice;  // "cash" and "crystal"
    engine::Ref<engine::GameObject> probabilityBtn;  // the odds of the equipment boxes
    std::string probabilityTemplate;                 // the odds box's template
    engine::Ref<engine::GameObject> normalStoreObj, vipMarketObj;
    engine::Ref<LocalMapUIViewController> localMapUIViewController;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Pours the shipped table into its template; the rows that cannot be sold are logged and left out.
    void BuildCatalogue();
    bool catalogueWaitsForItems = false;  // poured before the item table was read: pour again on show

    // --- Tabs, categories and the list ---
    // The class tab `tab` (0 while the page opens).
    void TouchLeftBtn(int tab = 0);
    void TouchVIPBtn();
    // The category button at `order` of the current class.
    void TouchBoxBtn(int order);
    void SetStoreBtn(const std::string& _classKey, const std::string& _categoryKey);
    void SetBtnInformation(const engine::Json& entry, engine::GameObject* button);
    // The entry at `index` of the list in the detail (entry 0 of "EQUIP"/"BOX" while the page opens).
    void BtnCheck(int index = 0);
    // The list entries now shown, in order.
    std::vector<engine::GameObject*> ListEntries() const;

    // --- Buying ---
    // Asks before buying the detail's entry with `moneyType` ("cash" or "crystal": the price button's name).
    void TouchBtnBuyItem(const std::string& moneyType);
    // Takes the price of `moneyType` and grants the entry, then saves in full. Refused with the shortage
    // notice when the wallet is short, and without a change for a money type or entry it cannot sell.
    // True when bought.
    bool BuyItem(const std::string& _moneyType);
    void ReduceMoney(const std::string& _moneyType);
    void EnoughMoneyCheck(int cashPrice, int crystalPrice);
    static std::string SetSkillDesc(const std::string& _key, int _rating);
    void NeedMoney();
    void NowPreparing();
    void ShowProbability();

    // Builds the page "StorePage" under the HUD's canvas, inactive; sets hud.storePageObj.
    static StoreController* Build(LocalMapUIViewController& hud);

private:
    // The price of `moneyType` for the detail's entry and the wallet it is paid from; false for a
    // money type the entry is not sold for.
    bool PriceOf(const std::string& moneyType, int& price, int*& wallet) const;
    void ShowBody(bool store);
};
