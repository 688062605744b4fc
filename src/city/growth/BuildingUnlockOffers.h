// The unlock offers: the buildings the research page offers next, from what the player has unlocked,
// and the default unlock set every player holds.
#pragma once

#include "engine/scene/Singleton.h"

#include <string>
#include <vector>

class BuildingUnlockOffers : public engine::Object, public engine::Singleton<BuildingUnlockOffers> {
public:
    BuildingUnlockOffers();
    ~BuildingUnlockOffers();
    BuildingUnlockOffers(const BuildingUnlockOffers&) = delete;
    BuildingUnlockOffers& operator=(const BuildingUnlockOffers&) = delete;

    std::vector<std::string> unlockableBuildingList;  // district buildings that can be unlocked next
    std::vector<std::string> unlockableResiBuildingList;
    std::vector<std::string> unlockableCommBuildingList;
    std::vector<std::string> unlockableInduBuildingList;
    std::vector<std::string> unlockableSpecialBuildingList;  // special buildings that can be unlocked next
    // Rebuilds the offers from the player record's "CONSTRUCTABLE".
    void SetUnlockableBuilding();
    // The same from a "CONSTRUCTABLE" text (keys joined by ":"); the special offers of the next size
    // are those the catalogue (BuildingCatalogue::Instance()) holds.
    void SetUnlockableBuilding(const std::string& constructable);
    void SetDefaultUnlockableSpecialBuilding();

    // The keys of a "CONSTRUCTABLE" text, in order (an empty key between two ":" included).
    static std::vector<std::string> SplitKeys(const std::string& constructable);
    // Appends the default unlock set to "CONSTRUCTABLE": each key not among those it held at the start.
    static std::string AddDefaultBuilding(const std::string& constructable);
    // The same on the player record.
    static void AddDefaultBuilding();
};
