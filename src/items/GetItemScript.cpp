// Item grants: box draws with their rating odds, stat rolls from the stat code table, sets, money.
#include "items/GetItemScript.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/events/EventManager.h"
#include "core/state/GameManager.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"

namespace {

// The extra stat of an S item is drawn among the stat code rows 1 to 17 (the first row never).
constexpr int kExtraStatFirstIndex = 1;
constexpr int kExtraStatLastIndex = 17;
// Ends the search when every row that can be drawn is already among the item's stats.
constexpr int kExtraStatMaxDraws = 1000;
constexpr int kExtraStatMissBonus = 15;  // the main stat's raise when no extra stat was found

struct BoxOdds {
    std::string_view boxType;
    RatingOdds odds;
};
// Each row adds up to 100. The first row is also the fallback of BoxOddsOf, so the order matters.
constexpr std::array<BoxOdds, 3> kBoxOdds{{{"entryEquipBox", {74.8f, 20.0f, 4.0f, 1.0f, 0.2f}},
                                           {"normalEquipBox", {0.0f, 76.0f, 20.0f, 3.0f, 1.0f}},
                                           {"specialEquipBox", {0.0f, 0.0f, 80.0f, 15.0f, 5.0f}}}};

bool IsBoxKey(const std::string& key) {
    // Whole names only; RandomBoxOpen cuts a suffix off before it uses a key as a box type.
    return key == "entryEquipBox" || key == "normalEquipBox" || key == "specialEquipBox";
}

engine::Json StatCodes() {
    if (ItemCatalogue* catalogue = ItemCatalogue::Instance()) return catalogue->itemStatCodeJSON["ItemStatCode"];
    return engine::Json();
}

bool HasStat(const ItemStatMap& stat, const std::string& key) {
    return std::any_of(stat.begin(), stat.end(), [&](const auto& entry) { return entry.first == key; });
}

// An equipment grant's rating, held to 1..5 (logged when it was outside).
int HeldRating(int rating, const std::string& itemKey) {
    // A rating of 7 becomes 5, and 0 becomes 1.
    const int held = std::clamp(rating, 1, 5);
    if (held != rating)
        engine::Log::Errorf("{} 의 등급 {} 이(가) 1~5 밖이라 {} 등급으로 지급합니다.", itemKey, rating, held);
    return held;
}

}  // namespace

void GetItemScript::Awake() { ClaimInstance(this, false); }
void GetItemScript::OnDestroy() { ReleaseInstance(this); }

void GetItemScript::RandomBoxOpen(const std::string& boxKey, int boxCount) {
    // "entryEquipBox_3" gives "entryEquipBox"; without a "_" the whole key is kept, because find
    // then returns npos.
    const std::string boxType = boxKey.substr(0, boxKey.find('_'));
    // UnpackBox appends to this array, so it starts empty for each opening.
    newItemJSON = engine::Json::Array();
    for (int i = 0; i < boxCount; ++i) UnpackBox(boxType);
    // Every record is in the inventory by now: the reveal only shows them.
    if (!randomBoxAnimation) {
        engine::Log::Error("상자 연출이 없어 새 아이템을 보여 줄 수 없습니다.");
        return;
    }
    // Set before the reveal starts, as it decides where the OK button leads.
    randomBoxAnimation->isStore = isStore;
    randomBoxAnimation->ShowAnimation(newItemJSON);
}

void GetItemScript::UnpackBox(const std::string& boxType) {
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    if (!catalogue || catalogue->equipItemKeyList.empty()) {
        engine::Log::Error("장비 목록이 비어 있어 상자에서 아이템을 꺼낼 수 없습니다.");
        return;
    }
    const std::vector<std::string>& keys = catalogue->equipItemKeyList;
    // The upper bound is not drawn, so the list size is right and the last index is size - 1.
    const std::string key = keys[static_cast<size_t>(engine::Random::Game().Range(0, static_cast<int>(keys.size())))];
    const int rating = SetRating(boxType);
    // The roll needs the rating and leaves its result in `stat`, which the next line hands to the
    // inventory.
    SetStat(key, rating);
    engine::Json record = Inventory::AddInventoryItem(key, rating, stat, false);
    // A null record means nothing was added, so the reveal can show fewer items than boxes opened.
    if (!record.IsNull()) newItemJSON.Add(record);
}

RatingOdds GetItemScript::BoxOddsOf(const std::string& boxType) {
    for (const BoxOdds& box : kBoxOdds)
        if (box.boxType == boxType) return box.odds;
    engine::Log::Error("박스 확률 설정 에러!!!");
    return kBoxOdds[0].odds;
}

int GetItemScript::SetRating(const std::string& boxType) {
    const RatingOdds odds = BoxOddsOf(boxType);
    return RandomRating(odds.d, odds.c, odds.b, odds.a, odds.s);
}

int GetItemScript::RandomRating(float dProb, float cProb, float bProb, float aProb, float sProb) {
    return RatingFromDraw(engine::Random::Game().Range(0.0f, 100.0f), dProb, cProb, bProb, aProb, sProb);
}

int GetItemScript::RatingFromDraw(float r, float dProb, float cProb, float bProb, float aProb, float sProb) {
    (void)sProb;  // S takes whatever the other four leave to 100
    // The odds are summed into rising limits. For "normalEquipBox" these are 0, 76, 96 and 99: a
    // draw of 76 gives 3, 96.5 gives 4 and 99 or more gives 5. Odds of 0 for D leave no draw below
    // the first limit, so that rating cannot come up.
    float threshold = dProb;
    if (r < threshold) return 1;
    threshold += cProb;
    if (r < threshold) return 2;
    threshold += bProb;
    if (r < threshold) return 3;
    threshold += aProb;
    if (r < threshold) return 4;
    return 5;
}

int GetItemScript::RollStat(const std::string& statKey, int rank) {
    const engine::Json row = StatCodes()[statKey];
    if (!row.IsObject()) {
        engine::Log::Errorf("능력치 표에 {} 이(가) 없어 0으로 정합니다.", statKey);
        return 0;
    }
    // Bounds are looked up by name, such as "rank2min" and "rank2max".
    const std::string prefix = "rank" + std::to_string(rank);
    int low = row[prefix + "min"].AsInt();
    int high = row[prefix + "max"].AsInt();
    if (low > high) {
        engine::Log::Errorf("능력치 표의 {} {}단계 범위가 {}~{} 로 뒤집혀 있어 그 사이에서 정합니다.", statKey, rank,
                            low, high);
        std::swap(low, high);
    }
    // The integer draw leaves out its upper bound, hence the + 1: bounds of 5 and 8 draw from 5 to
    // 8. The clamp needs low <= high, which the swap above ensures.
    return std::clamp(engine::Random::Game().Range(low, high + 1), low, high);
}

void GetItemScript::SetStat(const std::string& itemKey, int itemRating) {
    // Cleared before any check, so an early return leaves no stats rather than those of the
    // previous item.
    stat.clear();
    // A rating of 0 or less means an item without stats and is not logged; one above 5 is held to
    // 5.
    if (itemRating <= 0) return;
    if (itemRating > 5) itemRating = HeldRating(itemRating, itemKey);
    const ItemData* item = ItemCatalogue::Find(itemKey);
    if (!item) {
        engine::Log::Errorf("{} 은(는) 아이템 목록에 없어 능력치를 정할 수 없습니다.", itemKey);
        return;
    }
    // The main stat must go in first, because AddExtraStat raises the front entry when its search
    // runs out.
    stat.emplace_back(item->mainStat, RollStat(item->mainStat, itemRating));
    // The second stat starts at rating 3 and rolls two ranks lower: rating 3 uses rank 1, 4 uses
    // rank 2 and 5 uses rank 3.
    if (itemRating >= 3 && !item->subStat.empty())
        stat.emplace_back(item->subStat, RollStat(item->subStat, itemRating - 2));
    // Comes after both other stats, so the extra one is compared with them.
    if (itemRating == 5) AddExtraStat();
}

void GetItemScript::AddExtraStat() {
    const std::vector<std::pair<std::string, engine::Json>> rows = StatCodes().Items();
    // A table shorter than the usual eighteen rows draws among the rows it has.
    const int last = std::min(kExtraStatLastIndex, static_cast<int>(rows.size()) - 1);
    // With 10 rows the last index is 9. With fewer than two rows there is nothing to draw once the
    // first is left out.
    if (last < kExtraStatFirstIndex) {
        engine::Log::Error("능력치 표가 너무 짧아 추가 능력치를 정할 수 없습니다.");
        return;
    }
    std::string key;
    // Draws again while the row is already one of the item's stats. In a table of three rows the
    // main and second stat can fill both rows that may be drawn, and then only the draw limit ends
    // the loop.
    for (int draws = 1;; ++draws) {
        key = rows[static_cast<size_t>(engine::Random::Game().Range(kExtraStatFirstIndex, last + 1))].first;
        if (draws == kExtraStatMaxDraws) {
            engine::Log::Error("아이템 스탯 설정 에러");
            stat.front().second += kExtraStatMissBonus;
            break;
        }
        if (!HasStat(stat, key)) break;
    }
    // Tested again because the loop can also end at the limit, where the last key may be a stat
    // the item already has. The extra stat rolls at rank 1 although the item's rating is 5.
    if (!HasStat(stat, key)) stat.emplace_back(key, RollStat(key, 1));
}

void GetItemScript::UpgradeItemRandomStat(const std::string& itemKey, int itemRating) {
    // Held before SetStat, which would give a rating of 0 no stats at all.
    itemRating = HeldRating(itemRating, itemKey);
    SetStat(itemKey, itemRating);
    engine::Json record = Inventory::AddInventoryItem(itemKey, itemRating, stat, false);
    if (record.IsNull()) return;  // nothing was added (logged by the inventory)
    if (!upgradeAnimation) {
        engine::Log::Error("강화 연출이 없어 강화 결과를 보여 줄 수 없습니다.");
        return;
    }
    // The reveal gets its own copy, so changes it makes do not reach the record the inventory
    // returned.
    upgradeAnimation->UpgradeAnimationAction(record.Clone(), itemKey, itemRating);
}

void GetItemScript::GetPackageItem(const std::string& packageKey, int itemRating) {
    if (packageKey != "semiHero" && packageKey != "redHero") return;
    itemRating = HeldRating(itemRating, packageKey);
    // SetStat clears the last roll, so every piece has stats of its own.
    for (const SetPieceSuffix& piece : kSetPieceSuffixes) {
        const std::string key = packageKey + std::string(piece.suffix);
        SetStat(key, itemRating);
        Inventory::AddInventoryItem(key, itemRating, stat, false);
    }
}

void GetItemScript::GetStaticItem(const std::string& itemClass, const std::string& itemKey, int itemRating,
                                  int itemCount) {
    // Money goes to the balances and not into the inventory; `itemCount` matters only here, as the
    // item paths below make one inventory call whatever it says.
    if (IsMoney(itemKey)) {
        GameManager* game = GameManager::Instance();
        if (!game) {
            engine::Log::Errorf("게임 데이터가 없어 {} 을(를) 지급할 수 없습니다.", itemKey);
            return;
        }
        // A negative amount changes nothing and sends no event; an amount of 0 still sends it.
        if (itemCount < 0) {
            engine::Log::Errorf("{} 지급량 {} 이(가) 음수라 지급하지 않습니다.", itemKey, itemCount);
            return;
        }
        // The last branch relies on IsMoney accepting just three keys: a fourth one added there
        // would be paid out as crystals.
        if (itemKey == "cash") game->nowGold += itemCount;
        else if (itemKey == "material") game->nowMaterial += itemCount;
        else game->nowCrystal += itemCount;
        // Sent after the balance has changed, so listeners read the new amount.
        EventManager::Instance().Broadcast("getMoney");
        return;
    }
    // Despite its name, a true result means the item does get a stat roll.
    if (CheckNoneStatItem(itemClass, itemKey)) {
        const ItemData* item = ItemCatalogue::Find(itemKey);
        // Only equipment is held to 1..5. Other items keep their rating, and one of 0 is stored
        // with an empty stat list.
        if (item && IsEquipmentType(item->itemType)) itemRating = HeldRating(itemRating, itemKey);
        SetStat(itemKey, itemRating);
        Inventory::AddInventoryItem(itemKey, itemRating, stat, false);
        return;
    }
    // Boxes and skills are stored with no stat list at all, and the last argument is true for
    // boxes alone.
    Inventory::AddInventoryItem(itemKey, itemRating, std::nullopt, IsBoxKey(itemKey));
}

bool GetItemScript::IsMoney(const std::string& itemKey) {
    return itemKey == "cash" || itemKey == "crystal" || itemKey == "material";
}

bool GetItemScript::CheckNoneStatItem(const std::string& itemClass, const std::string& key) {
    return !IsBoxKey(key) && itemClass != "SKILL";
}
