// The VIP market, the store's fifth tab: special offers paid in crystals (the mayor ranks, the rank
// upgrade, the starter, money, box and lottery packs), each sold once but the lottery pack, with the
// bought ones recorded in "VIP_ITEMS" and shown sold out or locked.
#pragma once

#include <string>
#include <vector>

#include "core/save/SaveDataController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class GetItemScript;
class LocalMapUIViewController;

// Texts of the market.
inline constexpr const char* kVipUnknownOffer = "지정되지 않은 상품 Key 에러!!!";
inline constexpr const char* kVipBought = "성공적으로 구매했습니다!";
inline constexpr const char* kVipBetaThanks = "베타 테스트에 참여해주셔서 감사합니다.{0}2등급 시장 임명서가 지급되었습니다.";
inline constexpr const char* kVipNoCrystal = "소지금이 부족합니다.";

// The mayor rank ("MAYOR_LEVEL") each rank offer gives.
inline constexpr int kSecondGradeMayorLevel = 1;
inline constexpr int kFirstGradeMayorLevel = 2;

class VIPMarketPage : public engine::Component, public engine::Singleton<VIPMarketPage> {
public:
    CsvTable vipMarketItemList;          // the loaded table, row 0 its header
    std::vector<std::string> vipItems;   // the pieces of "VIP_ITEMS" split at ":", as loaded
    bool showOnlyAvailable = true;       // list only the offers on sale
    engine::Ref<GetItemScript> getItemScript;
    engine::Ref<LocalMapUIViewController> localMapUIViewController;
    // An entry's children: 0 icon, 1 name, 2 crystal mark, 3 price, 4 cover, 5 sold-out mark, 6 locked mark.
    engine::Ref<engine::GameObject> m_content;  // parent of the list entries
    engine::Ref<engine::GameObject> detailPageObj;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Text> textName, textDesc, textPrice;
    engine::Ref<engine::GameObject> crystalObj;
    engine::Ref<engine::Button> btnBuyItem;
    engine::Ref<engine::GameObject> toggleAvailable;  // the filter switch; its child "knob" shows the side
    std::string detailKey;                            // the offer the detail page shows
    int detailPrice = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The table and the bought pieces of "VIP_ITEMS".
    void LoadDefaultData();
    // The list: one entry per sellable row of the table, in table order.
    void SetItemBtn();
    // Fills `entry` from table row `row`, runs the sale rules; false when the entry was dropped
    // (not on sale while the filter is on).
    bool SetSingleItemBtn(engine::GameObject* entry, size_t row);
    // The sale rules for the entry of `key`: true when it is on sale, else the entry is locked or sold out.
    bool CheckAvailable(engine::GameObject* entry, const std::string& key);
    static void SetBtnLock(engine::GameObject* entry, bool isSoldOut);
    void SetItemDetail(size_t row);
    // Buys the offer `key` at `price` crystals: refused (nothing paid, recorded or saved) for an offer
    // the table or the market does not know, a price that is not the table's, an offer already
    // bought, too few crystals or no network.
    void BtnBuy(const std::string& key, int price);
    void BtnDetailBack();
    void ToggleAvailable();
    // The effect of `key`, then the full save and the reload; false (nothing changed, nothing saved,
    // logged) for a key the market does not know. A rank never goes down.
    bool SetBoughtItem(const std::string& key);
    // Appends ":" + key + "_" + the game clock's Unix seconds to "VIP_ITEMS".
    static void AddItemToJSON(const std::string& key);
    bool CheckItemAlreadyBuy(const std::string& checkItemKey) const;
    // The second-grade mayor rank as the beta testers' thank-you gift.
    void GetBetaBonus();

    // Why the offer cannot be bought now ("" when it can): sold out or locked by the sale rules.
    std::string SaleBlock(const std::string& key) const;
    // The table row of `key`, 0 when the table has no sellable row of it.
    size_t RowOf(const std::string& key) const;
    // The list entries now shown, in order.
    std::vector<engine::GameObject*> ListEntries() const;

    // Builds the market into `vipMarketObj` (kept as it is, shown or not) and returns it.
    static VIPMarketPage* Build(engine::GameObject& vipMarketObj, LocalMapUIViewController& hud);

private:
    void ClearList();
    void SetToggleKnob();
};

// The icon of an offer, "Sprite/vipIcon/" + key, drawn once; a key without a picture is logged and
// gets the default one.
std::string VipIconSprite(const std::string& key);
