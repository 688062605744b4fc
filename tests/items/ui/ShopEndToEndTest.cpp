// The shop as a new player goes through it: a purchase the wallet cannot pay refused with the save
// untouched, a box bought in the store and opened through its reveal, a ticket pack bought in the VIP
// market, and one ticket scratched with the finger through to its prize. Each step is in the next save,
// and a new run of the game from that save holds all of it.
#include "support/ItemPageTest.h"

#include <algorithm>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/shell/PopUpController.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/ui/InventoryPageController.h"
#include "items/ui/ItemReveals.h"
#include "items/ui/LotteryScript.h"
#include "items/ui/StoreController.h"
#include "items/ui/VIPMarketPage.h"

namespace {

constexpr const char* kStoreBody = "UICanvas/StorePage/normalStore";
constexpr const char* kBag = "UICanvas/InventoryPage";
constexpr const char* kCard = "UICanvas/Lottery/board";

class ShopEndToEnd : public ItemPageTest {
protected:
    // The store's entry with this key in the category shown, scrolled to and tapped.
    void ChooseStoreEntry(const std::string& key) {
        StoreController* store = StoreController::Instance();
        const std::vector<engine::Json> entries = store->itemJSONArray.Elements();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const engine::Json& entry) { return entry["KEY"].AsString() == key; });
        ASSERT_NE(it, entries.end()) << key;
        const auto index = static_cast<float>(it - entries.begin());
        auto* scroll = store->m_scrollContent->Parent()->GetComponent<engine::ScrollView>();
        scroll->ResetContent();
        scroll->ScrollBy({0.0f, index * engine::RectTransform::Of(store->ListEntries()[0])->sizeDelta.y});
        world->RunFrames(1);
        Tap(std::string(kStoreBody) + "/itemList/Content/item" + std::to_string(it - entries.begin()));
        ASSERT_EQ(store->selectedItemJSON["KEY"].AsString(), key);
    }
    static bool HoldsRecord(const engine::Json& bag, const engine::Json& record) {
        for (const std::string& classKey : bag.Keys())
            if (bag[classKey].IsObject())
                for (const std::string& category : bag[classKey].Keys())
                    for (const engine::Json& held : bag[classKey][category].Elements())
                        if (held["GETORDER"].AsInt() == record["GETORDER"].AsInt() &&
                            held["KEY"].AsString() == record["KEY"].AsString())
                            return true;
        return false;
    }
    // A finger pressed on a point of the card and rubbed there for a few frames.
    void Rub(LotteryScript* card, glm::vec2 cardPoint) {
        engine::GameObject* origin = card->board->FindChild("cardOrigin");
        const glm::vec2 at = engine::RectTransform::Of(origin)->Frame().LocalToScreen(cardPoint * kLotteryCardUnit);
        engine::Input& input = engine::Input::Get();
        input.InjectPointerDown(at.x, at.y);
        world->RunFrames(1);
        for (int i = 0; i < 9; ++i) {
            input.InjectPointerMove(at.x + (i % 2 ? -3.0f : 3.0f), at.y);
            world->RunFrames(1);
        }
        input.InjectPointerUp();
        world->RunFrames(1);
    }

};

}  // namespace

TEST_F(ShopEndToEnd, ABoxATicketPackAndAScratchedTicketAreEachInTheNextSave) {
    // A purchase the wallet cannot pay: the price is greyed, the tap does nothing, and a purchase
    // forced past the button is refused with the shortage notice; the save stays as it was.
    gm->nowGold = 900;
    Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
    StoreController* store = StoreController::Instance();
    ASSERT_NE(store, nullptr);
    ChooseStoreEntry("normalEquipBox_10");
    const std::pair<std::string, std::string> before = SaveFiles();
    const int totalBefore = gm->inventoryJSON["TOTAL"].AsInt();
    EXPECT_FALSE(store->btnItemCashPrice->GetComponent<engine::Button>()->interactable);
    Tap(std::string(kStoreBody) + "/detail/cash");
    EXPECT_EQ(TopPopup(), "") << "the greyed price asks nothing";
    EXPECT_FALSE(store->BuyItem("cash"));
    EXPECT_EQ(TopPopup(), "소지금이 부족합니다.");
    PopUpController::Instance()->SelectNo();
    EXPECT_EQ(gm->nowGold, 900);
    EXPECT_EQ(gm->inventoryJSON["TOTAL"].AsInt(), totalBefore);
    EXPECT_EQ(SaveFiles(), before) << "a refused purchase writes nothing";

    // A box for gold, opened at once: the reveal turned over and closed back to the store.
    gm->nowGold = 5000;
    ChooseStoreEntry("normalEquipBox_1");
    const int boxPrice = store->selectedItemJSON["CASH_PRICE"].AsInt();
    ASSERT_GT(boxPrice, 0);
    Tap(std::string(kStoreBody) + "/detail/cash");
    ASSERT_NE(TopPopup().find("구매하시겠습니까?"), std::string::npos);
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    GetItemScript* grants = GetItemScript::Instance();
    ASSERT_EQ(grants->newItemJSON.Count(), 1u);
    const engine::Json piece = grants->newItemJSON[size_t{0}].Clone();
    auto* reveal = dynamic_cast<RandomBoxAnimation*>(grants->randomBoxAnimation);
    ASSERT_NE(reveal, nullptr);
    ASSERT_TRUE(world->RunUntil([&] { return reveal->touchSceenBtn && reveal->touchSceenBtn->ActiveSelf(); }, 15.0f));
    Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
    ASSERT_TRUE(world->RunUntil([&] { return reveal->btnOKObj && reveal->btnOKObj->ActiveSelf(); }, 15.0f));
    Tap("UpperUICanvas/RandomBoxAnimation/btnOK");
    EXPECT_TRUE(store->gameObject->ActiveSelf());
    EXPECT_EQ(gm->nowGold, 5000 - boxPrice);
    {
        const engine::Json save = SavedDocument();
        EXPECT_EQ(save["CharacterData"]["ID"]["CASH"].AsInt(), 5000 - boxPrice);
        EXPECT_TRUE(HoldsRecord(save["InventoryData"], piece)) << "the box's piece is saved with its payment";
    }

    // Ten tickets from the VIP market for crystals.
    const int crystals = gm->nowCrystal;
    Tap("UICanvas/StorePage/leftBtnGroup/VIP");
    Tap("UICanvas/StorePage/VIPMarketPage/itemList/Content/lotteryPack");
    VIPMarketPage* market = store->vipMarketObj->GetComponent<VIPMarketPage>();
    ASSERT_NE(market, nullptr);
    Tap("UICanvas/StorePage/VIPMarketPage/detailPage/btnBuyItem");
    EXPECT_EQ(TopPopup(), "성공적으로 구매했습니다!");
    PopUpController::Instance()->SelectNo();
    const int packPrice = crystals - gm->nowCrystal;
    EXPECT_GT(packPrice, 0);
    EXPECT_EQ(Held(gm->inventoryJSON, "BOX", "box", "lottery"), 10);
    {
        const engine::Json save = SavedDocument();
        EXPECT_EQ(save["CharacterData"]["ID"]["CRYSTAL"].AsInt(), crystals - packPrice);
        EXPECT_NE(save["CharacterData"]["ID"]["VIP_ITEMS"].AsString().find(":lotteryPack_"), std::string::npos);
        EXPECT_EQ(Held(save["InventoryData"], "BOX", "box", "lottery"), 10);
    }
    Tap("UICanvas/StorePage/TouchToMain");

    // One ticket from the bag, scratched along its winning line until the prize shows.
    Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
    Tap(std::string(kBag) + "/leftBtnGroup/TouchLeftOther");
    InventoryPageController* bag = InventoryPageController::Instance();
    const std::vector<engine::Json> listed = bag->itemJSONArray.Elements();
    const auto ticket = std::find_if(listed.begin(), listed.end(),
                                     [](const engine::Json& record) { return record["KEY"].AsString() == "lottery"; });
    ASSERT_NE(ticket, listed.end());
    Tap(std::string(kBag) + "/itemList/Content/item" + std::to_string(ticket - listed.begin()));
    ASSERT_EQ(TopPopup(), kAskLottery);
    const int goldBefore = gm->nowGold, materialBefore = gm->nowMaterial, crystalBefore = gm->nowCrystal;
    const int totalBeforeCard = gm->inventoryJSON["TOTAL"].AsInt();
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);
    engine::GameObject* cardObject = LocalMapUIViewController::Instance()->lotteryObj.Get();
    ASSERT_NE(cardObject, nullptr);
    LotteryScript* card = cardObject->GetComponent<LotteryScript>();
    ASSERT_NE(card, nullptr);
    for (const auto& hit : card->hitPoints) Rub(card, hit->cardPoint);
    ASSERT_TRUE(card->isShowResult);
    ASSERT_TRUE(world->RunUntil([card] { return card->btnClose->ActiveSelf(); }, 3.0f));
    EXPECT_TRUE(card->btnNext->ActiveSelf()) << "nine tickets are left";
    const std::string kind = card->giveawayItem;
    const int amount = card->giveawayCount;
    Tap(std::string(kCard) + "/TouchBtnCloseLottery");
    EXPECT_TRUE(bag->gameObject->ActiveSelf());

    const int gold = goldBefore + (kind == "cash" ? amount : 0);
    const int material = materialBefore + (kind == "mat" ? amount : 0);
    const int crystal = crystalBefore + (kind == "crystal" ? amount : 0);
    const int boxes = kind.rfind("box", 0) == 0 ? amount : 0;
    EXPECT_EQ(gm->nowGold, gold);
    EXPECT_EQ(gm->nowMaterial, material);
    EXPECT_EQ(gm->nowCrystal, crystal);
    const engine::Json save = SavedDocument();
    const engine::Json id = save["CharacterData"]["ID"];
    EXPECT_EQ(id["CASH"].AsInt(), gold) << kind << " " << amount;
    EXPECT_EQ(id["MATERIAL"].AsInt(), material) << kind << " " << amount;
    EXPECT_EQ(id["CRYSTAL"].AsInt(), crystal) << kind << " " << amount;
    EXPECT_EQ(save["InventoryData"]["TOTAL"].AsInt(), totalBeforeCard + boxes);
    EXPECT_EQ(Held(save["InventoryData"], "BOX", "box", "lottery"), 9);

    // A new run of the game from that save holds the box's piece, the tickets left and the prize.
    const std::string local = SaveFiles().first;
    ReopenCity(local, 0.5f);
    GameManager* again = GameManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(HoldsRecord(again->inventoryJSON, piece));
    EXPECT_EQ(Held(again->inventoryJSON, "BOX", "box", "lottery"), 9);
    EXPECT_EQ(again->nowGold, gold);
    EXPECT_EQ(again->nowMaterial, material);
    EXPECT_EQ(again->nowCrystal, crystal);
}
