// The city's own builds for the investment: which unlocked building, on which free tile, with the free
// build power it needs, through the ordinary build queue.
#include "city/growth/InvestLocationFinder.h"

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "city/growth/BuildingUnlockOffers.h"
#include "city/growth/InvestController.h"
#include "city/map/CityTileLists.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/state/GameManager.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// Chooses what the city builds by itself and where, then hands the job to the build queue. SetInit
// sorts the unlocked keys of the save into nine lists by class and size, and Build draws a key
// from them. The tile lists are made anew for each build, because free tiles and satisfaction
// change between builds, and the best band that has a tile wins. Build gives up at the first thing
// it lacks and returns false, on which the investment keeps its material. Keys are joined by
// colons, and empty pieces are dropped.
std::vector<std::string> SplitKeys(const std::string& text) {
    std::vector<std::string> keys;
    size_t start = 0;
    // The test includes the end of the text, so a trailing colon leads to one last empty piece and
    // a clean stop. The text ":r1::c2" yields "r1" and "c2".
    while (start <= text.size()) {
        const size_t end = text.find(':', start);
        const std::string key = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!key.empty()) keys.push_back(key);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return keys;
}

// A true result also proves that the tile and its GeneralTileScript exist, which FindProferTile
// relies on when it reads the satisfaction.
bool InsideOpenMap(engine::GameObject* tile) {
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    return gts && loader && loader->openArea.Contains(gts->posX, gts->posY);
}

// The pointer aims into the list, so it is good only until that list is cleared or refilled.
template <typename T>
const T* SelectRandomItemInList(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(engine::Random::Game().Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void InvestLocationFinder::SetInit() {
    // Has to come before the split, which reads the unlocked keys from the save. A key added to
    // the save later can be drawn only after another split.
    BuildingUnlockOffers::AddDefaultBuilding();
    SplitContructableBuilding();
}

void InvestLocationFinder::SplitContructableBuilding() {
    for (auto* list :
         {&constructableResi_1, &constructableResi_2, &constructableResi_3, &constructableComm_1, &constructableComm_2,
          &constructableComm_3, &constructableIndu_1, &constructableIndu_2, &constructableIndu_3})
        list->clear();
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    for (const std::string& key : SplitKeys(gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString())) {
        // The second character is read as the size, so one-letter keys such as "w" are passed
        // over. "r2" goes to the residential list of size 2.
        if (key.size() < 2) continue;
        const int size = key[1] - '0';
        // SizeList is const so that it can serve reading too. This object is not const, so writing
        // through the cast is allowed.
        auto* list = const_cast<std::vector<std::string>*>(SizeList(key[0], size));
        if (list) list->push_back(key);
    }
}

const std::vector<std::string>* InvestLocationFinder::SizeList(char buildingClass, int size) const {
    const std::vector<std::string>* lists[3][3] = {{&constructableResi_1, &constructableResi_2, &constructableResi_3},
                                                   {&constructableComm_1, &constructableComm_2, &constructableComm_3},
                                                   {&constructableIndu_1, &constructableIndu_2, &constructableIndu_3}};
    const int row = buildingClass == 'r' ? 0 : (buildingClass == 'c' ? 1 : (buildingClass == 'i' ? 2 : -1));
    // An unknown class or a size outside 1 to 3 gives null, which lets the split ignore keys it
    // has no list for.
    if (row < 0 || size < 1 || size > 3) return nullptr;
    return lists[row][size - 1];
}

void InvestLocationFinder::FindProferTile(const std::string& buildingClass) {
    // All lists are emptied first, whatever the class, so tiles found for the previous build
    // cannot be drawn for this one.
    for (auto* list : {&proper75OverList, &proper50OverList, &proper25OverList, &proper0OverList, &properRoadStTileList,
                       &properRoadTileList})
        list->clear();
    CityTileLists* build = CityTileLists::Instance();
    if (!build) return;
    if (buildingClass == "infra") {
        for (const auto& tile : build->constructableTile["ewSt"])
            if (InsideOpenMap(tile.Get())) properRoadStTileList.push_back(tile);
        for (const auto& tile : build->constructableTile["ew"])
            if (InsideOpenMap(tile.Get())) properRoadTileList.push_back(tile);
        return;
    }
    const auto& roadSide = build->constructableTile["ewSt"];
    for (const auto& tile : build->constructableTile["e"]) {
        if (!InsideOpenMap(tile.Get())) continue;
        bool besideRoadEnd = false;
        for (const auto& st : roadSide) besideRoadEnd = besideRoadEnd || st.Get() == tile.Get();
        // Tiles in the "ewSt" list are kept for roads, so other buildings do not take them.
        if (besideRoadEnd) continue;
        const auto* gts = tile->GetComponent<GeneralTileScript>();
        int satis = 0;
        if (buildingClass == "r") satis = gts->rSatis;
        else if (buildingClass == "c") satis = gts->cSatis;
        else if (buildingClass == "i") satis = gts->iSatis;
        else engine::Log::Errorf("자동 건설 시 {} 에 해당하는 buildingClass를 찾을 수 없음", buildingClass);
        // The shift by 50 turns satisfaction into a band: 30 becomes 80 and goes to the top list,
        // 0 becomes 50, -25 becomes 25, and -26 falls into the lowest list.
        const int band = satis + 50;
        if (band >= 75) proper75OverList.push_back(tile);
        else if (band >= 50) proper50OverList.push_back(tile);
        else if (band >= 25) proper25OverList.push_back(tile);
        else proper0OverList.push_back(tile);
    }
}

std::string InvestLocationFinder::SelectBuiling(const std::string& buildingClass, int buildingSize) {
    if (buildingClass == "infra") {
        if (buildingSize == 1) return "w";
        engine::Log::Errorf("{} 기반 시설 buildingSize 에러!", buildingSize);
        return {};
    }
    if (buildingClass != "r" && buildingClass != "c" && buildingClass != "i") {
        engine::Log::Errorf("{} 에 해당하는 타입 없음! 건설 타입 설정 오류!", buildingClass);
        return {};
    }
    const char letter = buildingClass[0];
    const std::vector<std::string>* one = SizeList(letter, 1);
    const std::vector<std::string>* two = SizeList(letter, 2);
    const std::vector<std::string>* three = SizeList(letter, 3);
    // Size 1 is the fallback for a larger size with nothing unlocked. Size 3 takes the size-2 list
    // when only its own is empty, and an empty size-1 list ends in an empty key.
    const std::vector<std::string>* chosen = one;
    if (buildingSize == 2) chosen = two->empty() ? one : two;
    else if (buildingSize == 3) chosen = two->empty() ? one : (three->empty() ? two : three);
    const std::string* key = SelectRandomItemInList(*chosen);
    return key ? *key : std::string();
}

engine::GameObject* InvestLocationFinder::SelectBuildTile(const std::string& buildingClass) {
    FindProferTile(buildingClass);
    if (buildingClass == "infra") {
        const int draw = engine::Random::Game().Range(0, 100);
        // Draws of 0 to 90 take a tile from the "ewSt" list if it has one, and the rest go to the
        // "ew" list.
        const auto* pick = draw <= 90 && !properRoadStTileList.empty() ? SelectRandomItemInList(properRoadStTileList)
                                                                       : SelectRandomItemInList(properRoadTileList);
        return pick ? pick->Get() : nullptr;
    }
    // Chance works only inside a band. A lower band is looked at only when all the better ones are
    // empty.
    for (const auto* band : {&proper75OverList, &proper50OverList, &proper25OverList, &proper0OverList})
        if (const auto* pick = SelectRandomItemInList(*band)) return pick->Get();
    return nullptr;
}

bool InvestLocationFinder::Build(const std::string& buildingClass, int buildingSize) {
    const std::string key = SelectBuiling(buildingClass, buildingSize);
    if (key.empty()) {
        engine::Log::Warningf("자동 건설할 {} 건물이 열려 있지 않음!", buildingClass);
        return false;
    }
    engine::GameObject* tile = SelectBuildTile(buildingClass);
    if (!tile) {
        engine::Log::Info("건설할 수 있는 위치가 없음!");
        return false;
    }
    GameManager* gm = GameManager::Instance();
    const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
    BuildQueue* build = BuildQueue::Instance();
    // Without a catalogue this is just an empty iterator. The condition below tests the catalogue
    // first, so that iterator is not compared.
    const auto scale =
        catalogue ? catalogue->buildingScaleDic.find(key) : decltype(catalogue->buildingScaleDic.end()){};
    // The row must have at least three fields because fields 1 and 2 are read next.
    if (!gm || !catalogue || !build || scale == catalogue->buildingScaleDic.end() || scale->second.size() < 3) {
        engine::Log::Errorf("자동 건설할 {} 의 건설력과 자재를 찾을 수 없음", key);
        return false;
    }
    const int power = std::atoi(scale->second[1].c_str());
    const int material = std::atoi(scale->second[2].c_str());
    // Only power not already used by running builds counts, and an exact match is enough: 20 in
    // all with 15 used allows a building that needs 5.
    if (CityEconomy::Instance()->buildPower - build->usedBuildPower < power) {
        engine::Log::Info("건설력 부족!");
        return false;
    }
    // The duration grows with the material, so a building of 30 material takes 300 seconds.
    // CheckGaugeTobuild takes the threshold off the store only when this returns true.
    return BuildQueue::StartConstruction(key, material * kInvestBuildSecondsPerMaterial, material, power, tile, true,
                                         tile);
}
