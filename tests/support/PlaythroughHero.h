// The hero's side of a whole game, as a player keeps the hero: in the city it buys equipment boxes,
// boosters in the store with the gold and crystals play has earned, opens what it bought, wears the best
// piece of each slot from the bag and merges three equal pieces into one of the next rating; on a story
// boss's pre-battle page it slots the boosters it holds. Only taps on named controls and drags on lists.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "engine/automation/Harness.h"
#include "engine/core/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "items/ui/InventoryPageController.h"
#include "items/ui/StoreController.h"
#include "support/PlaythroughTaps.h"

namespace playthrough {

class Outfitter {
public:
    explicit Outfitter(engine::Harness& harness, std::ostream* log = nullptr) : h(harness), log(log) {}

    // What the hero's keeper has done so far.
    int boxesBought = 0;
    int boostersBought = 0;
    int piecesWorn = 0;
    int upgrades = 0;
    int boostersSlotted = 0;

    // Gold the store leaves for the city (research, tax, what the city's pages ask for).
    static constexpr int kGoldKept = 3000;
    // Gold kept when buying boosters.
    static constexpr int kGoldKeptForBoosters = 1000;
    // Boosters kept for the next story boss, of each kind.
    static constexpr int kBoostersKept = 2;
    // Villain lures kept for the ordinary battles.
    static constexpr int kLuresKept = 3;

    // In the city with no page open: the store, then the bag; back on the map afterwards.
    void Outfit() {
        if (WorthShopping()) Shop();
        // The bag only when it holds something new since the last look.
        const int held = GameManager::Instance()->inventoryJSON["TOTAL"].AsInt();
        if (held == bagLookedAt) return;
        Wear();
        Upgrade();
        Wear();
        bagLookedAt = GameManager::Instance()->inventoryJSON["TOTAL"].AsInt();
    }

    // On the boss's pre-battle page: each empty booster slot gets a booster from the bag, the attack
    // one first, then health and defence.
    void PrepareForBoss() { SlotBoosters(true); }

    // On an ordinary battle's pre-battle page: the villain lure, so that a won battle fills the gauge
    // twice as fast, and the health and attack boosters beyond those kept for the boss.
    void PrepareForBattle() { SlotBoosters(false); }

private:
    void SlotBoosters(bool boss) {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        std::set<int> slotted;
        for (int slot = 0; slot < 3; ++slot) {
            const engine::Json record = gm->useConsumableJSON[slot];
            if (record.IsObject() && record["GETORDER"].Exists()) slotted.insert(record["GETORDER"].AsInt());
        }
        for (int slot = 0; slot < 3; ++slot) {
            const engine::Json record = gm->useConsumableJSON[slot];
            if (record.IsObject() && record["GETORDER"].Exists()) continue;
            const std::optional<int> order = BoosterToSlot(slotted, boss);
            if (!order) break;
            const std::string slotPath = "UICanvas/missionBoxObj/btnConsumable/btnConsumable" + std::to_string(slot);
            if (!Tap(slotPath)) break;
            if (!TapEntry("UICanvas/missionBoxObj/consumablePage/itemList/Content/item" + std::to_string(*order))) {
                Tap("UICanvas/missionBoxObj/consumablePage/ExitConsumablePage");
                break;
            }
            slotted.insert(*order);
            ++boostersSlotted;
        }
        if (log && boss) {
            const HeroStats* hero = HeroStats::Instance();
            *log << fmt::format("  hero before the boss: attack {:.0f}, health {:.0f}, defense {:.0f}, boosters {}, "
                                "worn {}, bought {} boxes, {} upgrades\n",
                                hero ? hero->finalStat.Get("attack") : 0.0f, hero ? hero->finalStat.Get("health") : 0.0f,
                                hero ? hero->finalStat.Get("defense") : 0.0f, slotted.size(), piecesWorn, boxesBought,
                                upgrades);
        }
    }

    static constexpr const char* kStore = "UICanvas/StorePage";
    static constexpr const char* kStoreBody = "UICanvas/StorePage/normalStore";
    static constexpr const char* kBag = "UICanvas/InventoryPage";

    bool Tap(const std::string& path) {
        engine::GameObject* object = Shown(path);
        if (!object || !engine::UITapPoint(object)) return false;
        return TapControl(h, path);
    }

    // A list entry tapped, the list dragged until it shows (at most a dozen drags either way).
    bool TapEntry(const std::string& path) {
        engine::GameObject* entry = engine::World::Get().Find(path, true);
        if (!entry) return false;
        for (int drag = 0; drag < 24 && !engine::UITapPoint(entry); ++drag) {
            const glm::vec2 middle{static_cast<float>(engine::Screen::width) * 0.5f,
                                   static_cast<float>(engine::Screen::height) * 0.5f};
            // Up a dozen times (the list moves on), then down again.
            const float dy = drag < 12 ? -150.0f : 150.0f;
            h.Drag(middle, middle + glm::vec2(0.0f, dy), 0.2f);
            h.RunFrames(6);
        }
        return Tap(path);
    }

    bool Yes() {
        PopUpController* popups = PopUpController::Instance();
        if (!popups || !popups->Top()) return false;
        return TapWhereShown(h, popups->btnYesObj.Get(), 2);
    }

    void AnswerNotices() {
        for (int i = 0; i < 4; ++i) {
            PopUpController* popups = PopUpController::Instance();
            if (!popups || !popups->Top()) return;
            if (log) *log << "  알림: " << popups->Top()->message << "\n";
            engine::GameObject* no = popups->btnNoObj.Get();
            engine::GameObject* button = no && no->ActiveInHierarchy() ? no : popups->btnYesObj.Get();
            const auto point = button ? engine::UITapPoint(button) : std::nullopt;
            if (!point) return;
            h.TapXY(point->x, point->y);
            h.RunFrames(2);
        }
    }

    // The reveal of a box or an upgrade, turned over and closed.
    void CloseReveals() {
        const auto tappable = [](const char* path) {
            engine::GameObject* object = Shown(path);
            return object && engine::UITapPoint(object);
        };
        for (int step = 0; step < 6; ++step) {
            if (!Shown("UpperUICanvas/RandomBoxAnimation") && !Shown("UpperUICanvas/UpgradeAnimation")) return;
            h.RunUntil(
                [&] {
                    return tappable("UpperUICanvas/RandomBoxAnimation/btnOK") ||
                           tappable("UpperUICanvas/UpgradeAnimation/btnOK") ||
                           tappable("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
                },
                30.0f);
            if (!Tap("UpperUICanvas/RandomBoxAnimation/btnOK") && !Tap("UpperUICanvas/UpgradeAnimation/btnOK"))
                Tap("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
            h.RunFrames(3);
        }
    }

    static int Held(const char* classKey, const char* category, const std::string& key) {
        int count = 0;
        for (const engine::Json& record : GameManager::Instance()->inventoryJSON[classKey][category].Elements())
            if (record["KEY"].AsString() == key) count += std::max(1, record["COUNT"].AsInt());
        return count;
    }

    // The store's entry of `key` in the category shown, bought with `money` ("cash" or "crystal").
    bool Buy(const std::string& key, const char* money) {
        StoreController* store = StoreController::Instance();
        if (!store) return false;
        const std::vector<engine::Json> entries = store->itemJSONArray.Elements();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const engine::Json& entry) { return entry["KEY"].AsString() == key; });
        if (it == entries.end()) return false;
        if (!TapEntry(std::string(kStoreBody) + "/itemList/Content/item" + std::to_string(it - entries.begin())) ||
            store->selectedItemJSON["KEY"].AsString() != key)
            return false;
        if (!Tap(std::string(kStoreBody) + "/detail/" + money)) return false;
        PopUpController* popups = PopUpController::Instance();
        if (!popups || !popups->Top() || popups->Top()->message.find("구매하시겠습니까?") == std::string::npos) {
            AnswerNotices();
            return false;
        }
        Yes();
        h.RunFrames(2);
        CloseReveals();
        AnswerNotices();
        return true;
    }

    // The store has something the purse pays for: a booster short, a box above the city's share.
    bool WorthShopping() const {
        if (Crystal() >= 12 || Gold() >= kGoldKept + 120) return true;
        if (Gold() < kGoldKeptForBoosters + 200) return false;
        for (const auto& [booster, wanted] : BoostersWanted())
            if (Held("CONSUMABLE", "booster", booster) < wanted) return true;
        return false;
    }

    // How many of each booster the bag should hold: the boss's share, a lure for each of the next
    // battles, and spare health and attack for the ordinary battles once the purse is full.
    std::vector<std::pair<const char*, int>> BoostersWanted() const {
        const int spare = Gold() >= kGoldKept * 4 ? 3 : 0;
        return {{"atkBooster", kBoostersKept + spare},
                {"hpBooster", kBoostersKept + spare},
                {"defBooster", kBoostersKept},
                {"villainBoost", kLuresKept}};
    }

    int Gold() const { return GameManager::Instance()->nowGold; }
    int Crystal() const { return GameManager::Instance()->nowCrystal; }

    // Boosters for the next boss, then boxes with what is left over the city's share.
    void Shop() {
        if (!Tap("UICanvas/uIBtnGroup/TouchBtnStorePage")) return;
        if (Tap(std::string(kStore) + "/leftBtnGroup/CONSUMABLE") &&
            Tap(std::string(kStoreBody) + "/boxBtnGroup/CONSUMABLE/booster"))
            for (const auto& [booster, wanted] : BoostersWanted())
                while (Held("CONSUMABLE", "booster", booster) < wanted && Gold() >= kGoldKeptForBoosters + 300 &&
                       Buy(std::string(booster) + "_1", "cash"))
                    ++boostersBought;
        if (Tap(std::string(kStore) + "/leftBtnGroup/EQUIP") && Tap(std::string(kStoreBody) + "/boxBtnGroup/EQUIP/BOX")) {
            for (int i = 0; i < 3 && Crystal() >= 12 && Buy("specialEquipBox_1", "crystal"); ++i) ++boxesBought;
            for (int i = 0; i < 5 && Gold() >= kGoldKept + 1000 && Buy("normalEquipBox_10", "cash"); ++i) boxesBought += 10;
            for (int i = 0; i < 5 && Gold() >= kGoldKept + 120 && Buy("normalEquipBox_1", "cash"); ++i) ++boxesBought;
        }
        Tap(std::string(kStore) + "/TouchToMain");
        AnswerNotices();
        h.RunSeconds(0.3f);
    }

    // How much a piece adds to the hero, in health points: attack counts most, then health.
    static float Worth(const engine::Json& record) {
        static const std::map<std::string, float> weights{
            {"POW", 30.0f},     {"POWRatio", 3.0f},     {"HP", 10.0f},        {"HPRatio", 1.0f},
            {"DEF", 2.0f},      {"DEFRatio", 0.5f},      {"reduceDamage", 8.0f}, {"dodgeRate", 8.0f},
            {"CON", 4.0f},      {"criticalRate", 6.0f}, {"criticalDamage", 1.0f}, {"attackSpeed", 6.0f},
            {"DEX", 3.0f},      {"spGauge", 2.0f},      {"skillEffect", 2.0f}};
        float worth = 0.0f;
        for (const auto& [key, value] : record["STAT"].Items()) {
            const auto weight = weights.find(key);
            worth += (weight != weights.end() ? weight->second : 1.0f) * value.AsFloat();
        }
        return worth;
    }

    static engine::Json Worn() { return GameManager::Instance()->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"]; }

    static std::set<int> WornOrders() {
        std::set<int> orders;
        for (const auto& [slot, record] : Worn().Items())
            if (record.IsObject() && record["GETORDER"].Exists()) orders.insert(record["GETORDER"].AsInt());
        return orders;
    }

    bool OpenBagAt(const char* category) {
        if (!Shown(kBag) && !Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage")) return false;
        return Tap(std::string(kBag) + "/boxBtnGroupParent/EQUIPMENT/" + category);
    }

    void CloseBag() {
        if (Shown(kBag)) Tap(std::string(kBag) + "/TouchToMain");
        AnswerNotices();
        h.RunSeconds(0.3f);
    }

    // The best piece of each slot from the bag, when it is worth more than the worn one (the two best
    // accessories for the two accessory slots).
    void Wear() {
        for (const char* category : {"clothesUp", "clothesDown", "glove", "shoes", "accesary"}) {
            const bool accessory = std::string(category) == "accesary";
            for (int pass = 0; pass < (accessory ? 2 : 1); ++pass) {
                if (!OpenBagAt(category)) return CloseBag();
                InventoryPageController* page = InventoryPageController::Instance();
                if (!page) return CloseBag();
                const engine::Json worn = Worn();
                float wornWorth = 0.0f;
                if (accessory) {
                    const bool both = worn["accesary1"].IsObject() && worn["accesary2"].IsObject();
                    wornWorth = both ? std::min(Worth(worn["accesary1"]), Worth(worn["accesary2"])) : -1.0f;
                } else {
                    wornWorth = worn[category].IsObject() ? Worth(worn[category]) : -1.0f;
                }
                const std::set<int> wornOrders = WornOrders();
                const std::vector<engine::Json> records = page->itemJSONArray.Elements();
                int best = -1;
                float bestWorth = wornWorth;
                for (size_t i = 0; i < records.size(); ++i) {
                    if (wornOrders.count(records[i]["GETORDER"].AsInt())) continue;
                    if (const float worth = Worth(records[i]); worth > bestWorth) best = static_cast<int>(i), bestWorth = worth;
                }
                if (best < 0) break;
                if (!TapEntry(std::string(kBag) + "/itemList/Content/item" + std::to_string(best))) break;
                const size_t before = WornOrders().size();
                if (Yes()) ++piecesWorn;
                AnswerNotices();
                if (accessory && WornOrders().size() == before && pass == 1) break;
            }
        }
        CloseBag();
    }

    // Three equal unworn pieces of a rating below the top merged into one, as long as any are held.
    void Upgrade() {
        for (const char* category : {"clothesUp", "clothesDown", "glove", "shoes", "accesary"}) {
            for (int round = 0; round < 6; ++round) {
                if (!OpenBagAt(category)) return CloseBag();
                InventoryPageController* page = InventoryPageController::Instance();
                if (!page || !Tap(std::string(kBag) + "/upgradeBtn") || !page->upgradeMode) break;
                // The candidates as the page lists them: its records in their (graded) order, three or
                // more unworn of one key and rating below the top.
                const std::set<int> wornOrders = WornOrders();
                const std::vector<engine::Json> records = page->itemJSONArray.Elements();
                std::map<std::string, int> unworn;
                const auto group = [](const engine::Json& r) { return r["KEY"].AsString() + "_" + std::to_string(r["RATING"].AsInt()); };
                for (const engine::Json& r : records)
                    if (!wornOrders.count(r["GETORDER"].AsInt())) ++unworn[group(r)];
                std::vector<engine::Json> shown;
                for (const engine::Json& r : records) {
                    const int rating = r["RATING"].AsInt();
                    if (r["SAMEITEM"].AsInt() < 3 || rating < 1 || rating >= 5) continue;
                    if (wornOrders.count(r["GETORDER"].AsInt()) || unworn[group(r)] < 3) continue;
                    shown.push_back(r);
                }
                if (shown.size() < 3) break;
                const std::string chosen = group(shown[0]);
                int picked = 0;
                for (size_t i = 0; i < shown.size() && picked < 3; ++i)
                    if (group(shown[i]) == chosen &&
                        TapEntry(std::string(kBag) + "/itemList/Content/item" + std::to_string(i)))
                        ++picked;
                if (picked < 3 || page->upgradeItemGetorderList.size() != 3) break;
                if (!Tap(std::string(kBag) + "/upgradeBtn")) break;
                h.RunSeconds(0.5f);
                CloseReveals();
                AnswerNotices();
                ++upgrades;
                if (log) *log << fmt::format("  upgrade: {}\n", chosen);
            }
            // Another category leaves the choice.
        }
        CloseBag();
    }

    // The boosters of the bag not yet in a slot: the attack one first, then health, then defence.
    // Before an ordinary battle only the lure and what is held beyond the boss's share.
    static std::optional<int> BoosterToSlot(const std::set<int>& slotted, bool boss) {
        const std::vector<const char*> keys = boss ? std::vector<const char*>{"atkBooster", "hpBooster", "defBooster"}
                                                   : std::vector<const char*>{"villainBoost", "hpBooster", "atkBooster"};
        for (const char* key : keys) {
            const bool spare = boss || std::string(key) == "villainBoost" ||
                               Held("CONSUMABLE", "booster", key) > kBoostersKept;
            if (!spare) continue;
            for (const engine::Json& record : GameManager::Instance()->inventoryJSON["CONSUMABLE"]["booster"].Elements())
                if (record["KEY"].AsString() == key && record["COUNT"].AsInt() > 0 &&
                    !slotted.count(record["GETORDER"].AsInt()))
                    return record["GETORDER"].AsInt();
        }
        return std::nullopt;
    }

    engine::Harness& h;
    std::ostream* log;
    int bagLookedAt = -1;  // the bag's record count at the last look
};

}  // namespace playthrough
