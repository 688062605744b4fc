// The inventory's operations: granting items into the game state's "InventoryData" and taking them
// out, with the stack rules, and the first items of a game.
#include "items/Inventory.h"

#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "items/ItemCatalogue.h"

// Grants items into the game state's inventory tree and takes them out again. A grant finds the
// item in the catalogue, uses its class and type to pick the list, then either raises the count of
// a stack with room or appends a new record, and hands the whole inventory to SaveDataController.
// The running "TOTAL" numbers the new records, and removal finds a record by that number; removal
// makes no save call of its own. The starting items go through the same grant, with the
// "initSkill" mark keeping the first skills from being given twice.
std::string Inventory::CheckItemCategory(const std::string& itemKey) {
    std::string_view itemClass;
    if (const ItemData* item = ItemCatalogue::Find(itemKey)) itemClass = ItemClassOfType(item->itemType);
    if (itemClass.empty()) engine::Log::Errorf("{} 에 해당하는 class를 설정할 수 없음!", itemKey);
    return std::string(itemClass);
}

engine::Json Inventory::AddInventoryItem(const std::string& itemKey, int rating,
                                         const std::optional<ItemStatMap>& stats, bool needMerge) {
    GameManager* game = GameManager::Instance();
    if (!game) {
        engine::Log::Errorf("게임 데이터가 없어 {} 을(를) 지급할 수 없습니다.", itemKey);
        return engine::Json();
    }
    SaveDataController::SaveSoon();  // a grant is progress
    const ItemData* item = ItemCatalogue::Find(itemKey);
    if (!item) {
        engine::Log::Errorf("{} 은(는) 아이템 목록에 없는 아이템이라 지급할 수 없습니다.", itemKey);
        return engine::Json();
    }
    const std::string itemClass = CheckItemCategory(itemKey);
    const std::string& itemType = item->itemType;
    engine::Json inventory = game->inventoryJSON;
    const engine::Json classNode = inventory[itemClass];
    engine::Json list = classNode[itemType];
    // A damaged inventory node is left as it is rather than overwritten by the grant.
    if ((!classNode.IsNull() && !classNode.IsObject()) || (!list.IsNull() && !list.IsArray())) {
        engine::Log::Errorf("인벤토리의 {}/{} 가 손상되어 {} 을(를) 지급하지 않습니다.", itemClass, itemType, itemKey);
        return engine::Json();
    }

    // Raised only after the checks above, so a refused grant uses up no number. A merged grant
    // does raise it: from 7, a merge makes it 8 and the next new record gets 9. Removal never
    // lowers it, so a removed record's number is not handed out again.
    const int total = inventory["TOTAL"].AsInt() + 1;
    inventory["TOTAL"] = total;

    if (needMerge && list.IsArray()) {
        const bool unlimited = itemKey == kLotteryItemKey;
        // Full stacks are passed over: with stacks of 5 and 3 the second becomes 4, and with all
        // of them full the code falls through to a new record. Only the key is compared, and the
        // rating and stats passed in are not used for a merge.
        for (engine::Json record : list.Elements()) {
            if (record["KEY"].AsString() != itemKey) continue;
            const int count = record["COUNT"].AsInt();
            if (!unlimited && count >= kMaxStackCount) continue;
            record["COUNT"] = count + 1;
            SaveDataController::CreateNewJSONFile("InventoryData", inventory);
            return engine::Json();
        }
    }

    InventoryItemRecord record;
    record.KEY = itemKey;
    record.RATING = rating;
    record.COUNT = 1;
    // Stats that are given but empty still set hasStat, so the record gets an empty "STAT" object
    // rather than none.
    if (stats) {
        record.hasStat = true;
        record.STAT = *stats;
    }
    record.GETTIME = engine::Clock::Current().EpochSeconds();
    record.GETORDER = total;
    record.ISNEW = true;

    // The first item of a type finds no list yet. Assigning through the handle puts the new array
    // into the inventory itself, so the record added next is part of what is saved.
    if (!list.IsArray()) list = engine::Json::Array();
    list.Add(record.ToJson());
    SaveDataController::CreateNewJSONFile("InventoryData", inventory);
    return list[list.Count() - 1];
}

void Inventory::RemoveInventoryItem(int getOrder, const std::string& classKey, const std::string& categoryKey,
                                    bool isReduceCount) {
    if (!GameManager::Instance()) return;
    engine::Json list = GameManager::Instance()->inventoryJSON[classKey][categoryKey];
    if (!list.IsArray()) return;
    const size_t count = list.Count();
    for (size_t i = 0; i < count; ++i) {
        engine::Json record = list[i];
        if (record["GETORDER"].AsInt() != getOrder) continue;
        if (isReduceCount) {
            // A stack of 3 becomes 2 and stays; a stack of 1 reaches 0 and its record goes, so no
            // empty stack is left behind.
            const int left = record["COUNT"].AsInt() - 1;
            record["COUNT"] = left;
            if (left <= 0) list.RemoveAt(i);
        } else {
            list.RemoveAt(i);
        }
        // Removing shifts the later records and makes `count` too large, so the loop must not go
        // on after a match.
        return;
    }
}

void Inventory::DefaultItemSetting() {
    if (MainManager::Instance() && MainManager::Instance()->isFirstStart) {
        // Cleared before the grants, so a later call skips this block and goes straight to
        // GiveInitSkill.
        MainManager::Instance()->isFirstStart = false;
        // Ten single grants with merging: in an empty inventory the first five fill one stack, the
        // sixth finds it full and opens another, and the result is two stacks of five.
        for (int i = 0; i < 10; ++i) AddInventoryItem("restoreHPLarge", 3, std::nullopt, true);
        AddInventoryItem("heroCharge", 1, std::nullopt, false);
        AddInventoryItem("powerBuff", 1, std::nullopt, false);
        // Two shoes of the first set the store sells: with the set's own pair they are the three equal
        // pieces the equipment tutorial merges.
        for (int i = 0; i < 2; ++i) AddInventoryItem("semiHeroShoes", 2, std::nullopt, false);
        // Must be set before GiveInitSkill runs below, which would otherwise grant the two skills
        // a second time.
        PlayerMarks::SetBool("initSkill", true);
    }
    GiveInitSkill();
}

void Inventory::GiveInitSkill() {
    // The mark is kept in both stores, so the first skills are granted once even without the cloud.
    if (PlayerMarks::GetBool("initSkill")) return;
    AddInventoryItem("heroCharge", 1, std::nullopt, false);
    AddInventoryItem("powerBuff", 1, std::nullopt, false);
    PlayerMarks::SetBool("initSkill", true);
}
