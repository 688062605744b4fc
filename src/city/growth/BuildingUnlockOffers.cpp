// The unlock offers: the buildings the research page offers next, from what the player has unlocked,
// and the default unlock set every player holds.
#include "city/growth/BuildingUnlockOffers.h"

#include <algorithm>
#include <sstream>

#include "core/state/GameManager.h"
#include "core/tables/BuildingCatalogue.h"

namespace {

// The buildings every player may build from the start.
constexpr const char* kDefaultBuildings[] = {"r1_0", "r2_0", "c1_0", "i1_0", "q1_0", "g1_0", "f1_0",
                                             "t1_0", "d1_0", "s1_0", "s2_0", "p1_0", "p2_0"};

// Every rebuild starts the special offers from these keys. All but b1_0 and h1_0 are also default
// buildings, so for a player holding the default set those two are the only ones that remain on
// offer from this list.
constexpr const char* kStartingSpecialOffers[] = {"p2_0", "s2_0", "q1_0", "b1_0", "h1_0",
                                                  "g1_0", "f1_0", "t1_0", "d1_0"};

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Removing a key that is not in the list changes nothing, so callers need no test first.
void Erase(std::vector<std::string>& list, const std::string& key) { std::erase(list, key); }

}  // namespace

BuildingUnlockOffers::BuildingUnlockOffers() { ClaimFirst(this); }

BuildingUnlockOffers::~BuildingUnlockOffers() { ReleaseInstance(this); }

void BuildingUnlockOffers::SetDefaultUnlockableSpecialBuilding() {
    unlockableSpecialBuildingList.assign(std::begin(kStartingSpecialOffers), std::end(kStartingSpecialOffers));
}

void BuildingUnlockOffers::SetUnlockableBuilding() {
    // Without a GameManager the text stays empty, and the rebuild then leaves the starting special
    // offers and no district offers.
    std::string constructable;
    if (GameManager* gm = GameManager::Instance()) constructable = gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString();
    SetUnlockableBuilding(constructable);
}

// Rebuilds all the lists from nothing, so a repeated call adds no duplicates. Each unlocked key is
// withdrawn from the offers and then adds its successors. With "r1_0:r2_0", r1_0 offers r1_1 (r2_0
// is already held), and r2_0 offers r3_0 and finds r1_1 already listed.
void BuildingUnlockOffers::SetUnlockableBuilding(const std::string& constructable) {
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    const std::vector<std::string> unlocked = SplitKeys(constructable);
    unlockableBuildingList.clear();
    SetDefaultUnlockableSpecialBuilding();

    for (const std::string& key : unlocked) {
        // Empty keys do occur: adding the defaults to an empty text makes it begin with ":", which
        // splits into an empty first key.
        if (key.empty()) continue;
        Erase(unlockableBuildingList, key);
        Erase(unlockableSpecialBuildingList, key);
        // The size is read at index 1 and the variation at index 3, so a shorter key cannot be
        // parsed. It has still been withdrawn from the offers above.
        if (key.size() < 4) continue;
        const char letter = key[0];
        const int size = key[1] - '0';
        const int variation = key[3] - '0';
        // A character that is not a digit gives a value outside 0 to 9, and such a key offers
        // nothing.
        if (size < 0 || size > 9 || variation < 0 || variation > 9) continue;
        const std::string cls(1, letter);
        const auto offer = [&](const std::string& next) {
            if (!Contains(unlocked, next) && !Contains(unlockableBuildingList, next))
                unlockableBuildingList.push_back(next);
        };
        if (letter == 'r' || letter == 'c' || letter == 'i') {
            // A district building leads two ways: the next size with the same variation, up to
            // size 3, and the next variation at size 1, up to variation 4. So c2_1 offers c3_1 and
            // c1_2.
            if (size < 3) offer(cls + std::to_string(size + 1) + "_" + std::to_string(variation));
            if (variation <= 3) offer(cls + "1_" + std::to_string(variation + 1));
        } else if (BuildingCatalogue::IsSpecialBuilding(cls)) {
            // A special building only grows in size, as from q1_0 to q2_0, and only if the
            // catalogue has that key; without a catalogue nothing is added. If the larger size is
            // also unlocked, its own turn later in the loop withdraws the offer.
            const std::string next = cls + std::to_string(size + 1) + "_0";
            if (catalogue && catalogue->CheckKeyExistInBuilidngList(next) &&
                !Contains(unlockableSpecialBuildingList, next))
                unlockableSpecialBuildingList.push_back(next);
        }
    }

    unlockableResiBuildingList.clear();
    unlockableCommBuildingList.clear();
    unlockableInduBuildingList.clear();
    // These keys were all built by the offer step above, so none is empty and key[0] can be read
    // directly.
    for (const std::string& key : unlockableBuildingList) {
        if (key[0] == 'r') unlockableResiBuildingList.push_back(key);
        else if (key[0] == 'c') unlockableCommBuildingList.push_back(key);
        else if (key[0] == 'i') unlockableInduBuildingList.push_back(key);
    }
}

// An empty text gives no keys, and a ":" at the very end adds no empty key after it.
std::vector<std::string> BuildingUnlockOffers::SplitKeys(const std::string& constructable) {
    std::vector<std::string> keys;
    std::stringstream stream(constructable);
    for (std::string key; std::getline(stream, key, ':');) keys.push_back(key);
    return keys;
}

std::string BuildingUnlockOffers::AddDefaultBuilding(const std::string& constructable) {
    const std::vector<std::string> held = SplitKeys(constructable);
    std::string result = constructable;
    for (const char* key : kDefaultBuildings) {
        // The test looks at the keys held at the start, not at the growing result. That is enough
        // because the default list has no repeats.
        if (std::find(held.begin(), held.end(), key) != held.end()) continue;
        result += ":";
        result += key;
    }
    return result;
}

void BuildingUnlockOffers::AddDefaultBuilding() {
    if (GameManager* gm = GameManager::Instance()) {
        engine::Json record = gm->dataJSON["ID"];
        record["CONSTRUCTABLE"] = AddDefaultBuilding(record["CONSTRUCTABLE"].AsString());
    }
}
