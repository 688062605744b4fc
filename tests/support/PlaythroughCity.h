// The city half of a whole game: once a round in the city a planner looks at what the next level
// still needs (population, buildings, peace, safety, satisfaction) and at what the city lacks to run
// (electricity, water, material, room next to the roads), then does what a player would about it:
// starts a research, and fills the free build power from the construction page with the buildings
// that help most, each on the tile where it helps most. It reads the game freely to decide, but acts
// only by taps on named controls, drags of the map and taps where the camera shows a tile.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "city/growth/InvestController.h"
#include "city/growth/NextLevelChecker.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/BuildingInfo.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MapPick.h"
#include "city/ui/ResearchPage.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/ResearchLevel.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/BuildingNeeds.h"
#include "engine/automation/Harness.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"
#include "support/PlaythroughTaps.h"

namespace playthrough {

// What the city has on its tiles, finished or being built, and what that will come to.
struct CityPlan {
    std::map<char, int> byClass;       // tiles by class letter ('r', 'c', 'i', 'p', 'q', ...)
    std::map<std::string, int> byKey;  // tiles by building key
    int buildings = 0;                 // every building tile
    int electricSupply = 0, electricDemand = 0;
    int waterSupply = 0, waterDemand = 0;
    int safetyDemand = 0, safetyPerHour = 0;
    int populationRoom = 0;
    int materialPerDay = 0;

    int Of(char cls) const {
        const auto found = byClass.find(cls);
        return found == byClass.end() ? 0 : found->second;
    }
};

class CityPlanner {
public:
    CityPlanner(engine::Harness& harness, std::ostream* log) : h(harness), log(log) {}

    // One round's growth; the number of constructions begun.
    int Grow() {
        if (!InCity()) return 0;
        ClearRuins();
        StopRoadInvestment();
        StartAResearch();
        int started = Build();
        // Walled in: every tile beside the roads is built on and the open ground lies behind the
        // buildings. A player knocks one down to lead a road through.
        if (roomShort && OpenAWay()) {
            roadThisRound = false;  // the road through comes before anything else takes the ground
            started += Build();
        }
        if (log) *log << "  " << Status() << "\n";
        return started;
    }

    // The next level's needs as the city meets them, and the figures that drive them.
    static std::string Status() {
        const CityEconomy* economy = CityEconomy::Instance();
        const size_t next = NextLevel();
        return fmt::format(
            "도시: 인구 {}/{} (수용 {}), 건물 {}/{}, 치안 {:.2f}, 안전 {:.2f}, 만족 {:.2f}, 전기 {}/{}, 수도 {}/{}, 건설력 {}, 자재 +{}/일, 시각 {}",
            economy->currentCityPopulation, kNeedPopul[next], economy->cityPopulation,
            BuildQueue::Instance()->totalBuilingCount, kNeedBuildingCount[next],
            NeedRatio(economy->peaceSupply, economy->peaceDemand), NeedRatio(economy->safetySupply, economy->safetyDemand),
            NeedRatio(economy->satisfactionFinal, economy->satisfactionAll), economy->electricSupply, economy->electricDemand,
            economy->waterSupply, economy->waterDemand, economy->buildPower, economy->dailyMatIncome,
            engine::Clock::Current().EpochSeconds());
    }

private:
    static constexpr int kReach = 2;          // a building's influence reaches this many tiles around it
    static constexpr float kRatioAim = 0.85f;  // a little over the level's 0.8, to stay over it
    static constexpr int kMaxStartsPerRound = 12;
    static constexpr int kMaxRuinsPerRound = 12;
    static constexpr int kMaxDemolitionsPerRound = 2;
    static constexpr int kBuildingsPerPoliceBox = 6;
    static constexpr int kHousesPerPark = 5;
    static constexpr int kMaterialPerDayAim = 600;           // a day's material wanted per city level

    static bool InCity() {
        return engine::World::Get().ActiveSceneName() == "LocalMap" && LocalMapLoader::Instance() &&
               ConstPageController::Instance() && CityEconomy::Instance() && BuildQueue::Instance();
    }
    static GameManager* Game() { return GameManager::Instance(); }
    static engine::Json Record() { return GameManager::Instance()->dataJSON["ID"]; }
    static int Level() { return Record()["CITY_LEVEL"].AsInt(); }
    static size_t NextLevel() { return static_cast<size_t>(std::clamp(Level() + 1, 1, 10)); }

    static bool Shown(const char* path) { return playthrough::Shown(path) != nullptr; }
    bool Tap(const std::string& path) { return TapControl(h, path); }
    bool TapObject(const engine::GameObject* object) { return TapWhereShown(h, object, 2); }
    // Answers the question on top with yes; false when there was none (a notice is closed).
    bool AnswerYes() {
        PopUpController* popups = PopUpController::Instance();
        if (!popups || !popups->Top()) return false;
        engine::GameObject* no = popups->btnNoObj.Get();
        const bool question = no && no->ActiveInHierarchy();
        TapObject(popups->btnYesObj.Get());
        h.RunFrames(3);
        return question;
    }
    void CloseNotices() {
        for (int i = 0; i < 5; ++i) {
            PopUpController* popups = PopUpController::Instance();
            if (!popups || !popups->Top()) return;
            engine::GameObject* no = popups->btnNoObj.Get();
            TapObject(no && no->ActiveInHierarchy() ? no : popups->btnYesObj.Get());
            h.RunFrames(3);
        }
    }

    // --- Investment ---

    // The loot invested in roads lays them at random beside the roads' ends; over a whole game they
    // take more than half of the ground and leave too little for the buildings of the last levels.
    // The planner's own roads lead everywhere, so that sector is stopped on the investment page.
    void StopRoadInvestment() {
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        engine::GameObject* pageObject = hud ? hud->investPageObj.Get() : nullptr;
        InvestController* page = pageObject ? pageObject->GetComponent<InvestController>() : nullptr;
        // The levels live in the preferences; the page reads them when it opens.
        if (!page || engine::Platform::Get().prefs.GetInt(kInvestPrefKeys[0], 1) == 0) return;
        if (!Tap("UICanvas/sideUI/TouchBtnInvestPage")) return;
        Tap("UICanvas/InvestPage/ChangeInvestlevel0");
        CloseNotices();
        if (Shown("UICanvas/InvestPage/TouchToMain")) Tap("UICanvas/InvestPage/TouchToMain");
        h.RunSeconds(0.3f);
        if (log)
            *log << fmt::format("  투자: 도로 {}\n",
                                engine::Platform::Get().prefs.GetInt(kInvestPrefKeys[0], 1) == 0 ? "중단" : "그대로");
    }

    // --- Research ---

    // The population line first, then the build time, each while the points allow.
    void StartAResearch() {
        GameManager* gm = Game();
        const engine::Json research = Record()["RESEARCH"];
        if (!research["NOW_RESEARCH"].IsNull()) return;
        const ResearchPage* page = ResearchPage::Instance();
        if (!page) return;
        int pick = -1;
        for (const int order : {5, 1, 0, 6}) {
            const int level = ResearchLevelAt(research, order);
            const int cost = page->price[static_cast<size_t>(order)];
            if (level < 5 && cost > 0 && gm->nowResearchPoint >= cost) {
                pick = order;
                break;
            }
        }
        if (pick < 0) return;
        if (!Tap("UICanvas/uIBtnGroup/TouchBtnResearchPage")) return;
        if (Tap(fmt::format("UICanvas/ResearchPage/TouchBtn{}", pick))) AnswerYes();
        CloseNotices();
        if (Shown("UICanvas/ResearchPage/TouchToMain")) Tap("UICanvas/ResearchPage/TouchToMain");
        h.RunSeconds(0.3f);
        if (log && !Record()["RESEARCH"]["NOW_RESEARCH"].IsNull())
            *log << fmt::format("  연구 시작: {}\n", Record()["RESEARCH"]["NOW_RESEARCH_NAME"].AsString());
    }

    // --- What stands ---

    static std::string KeyOf(const GeneralTileScript* gts) { return gts->tileType.substr(0, 4); }
    static bool IsBuilding(const GeneralTileScript* gts) {
        return gts && !gts->tileType.empty() && gts->tileType[0] != 'e' && gts->tileType[0] != 'w' &&
               gts->tileType[0] != 'W';
    }

    CityPlan Survey() const {
        CityPlan plan;
        const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
        const int popLevel = Record()["RESEARCH"][kPopulationResearchKey].AsInt();
        LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (!IsBuilding(gts)) return;
            const std::string key = KeyOf(gts);
            ++plan.byClass[key[0]];
            ++plan.byKey[key];
            ++plan.buildings;
            if (const BuildingNeeds* needs = FixedNeedsOf(key)) {
                plan.electricDemand += needs->electricDemand;
                plan.waterDemand += needs->waterDemand;
                plan.safetyDemand += needs->safetyDemand;
            }
            if (!catalogue) return;
            for (const BuildingEffect& effect : catalogue->EffectsOf(key)) {
                const int value = static_cast<int>(std::lround(effect.value));
                if (effect.statKey == "electric") plan.electricSupply += value;
                else if (effect.statKey == "water") plan.waterSupply += value;
                else if (effect.statKey == "safety") plan.safetyPerHour += value;
                else if (effect.statKey == "matIncome") plan.materialPerDay += value;
                else if (effect.statKey == "population")
                    plan.populationRoom += static_cast<int>(std::ceil(effect.value * (1.0f + 0.1f * static_cast<float>(popLevel))));
            }
        });
        return plan;
    }

    // The larger of two buildings when it is wanted, unlocked and within the city's whole build
    // power (so that it can begin at all); the smaller otherwise.
    static const char* Larger(const char* smaller, const char* larger, bool wanted) {
        return wanted && Unlocked(larger) && PowerOf(larger) <= CityEconomy::Instance()->buildPower ? larger : smaller;
    }

    static bool Unlocked(const std::string& key) {
        const std::string list = ":" + Record()["CONSTRUCTABLE"].AsString() + ":";
        return list.find(":" + key + ":") != std::string::npos;
    }
    static int MaterialOf(const std::string& key) {
        const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
        const BuildingListRecord* record = catalogue ? catalogue->FindBuilding(key) : nullptr;
        return record ? record->material : 1 << 30;
    }
    static int PowerOf(const std::string& key) {
        const BuildingCatalogue* catalogue = BuildingCatalogue::Instance();
        const BuildingListRecord* record = catalogue ? catalogue->FindBuilding(key) : nullptr;
        return record ? record->buildPower : 1 << 30;
    }

    // --- Choosing ---

    // A building to begin and whether it goes on a house of the size below (an upgrade).
    struct Choice {
        std::string key;
        bool upgrade = false;
        std::string why;
    };

    std::optional<Choice> Choose(const CityPlan& plan, int startedThisRound) const {
        const CityEconomy* economy = CityEconomy::Instance();
        const size_t next = NextLevel();
        const auto once = [&](const std::string& key) { return !startedSpecials.count(key); };
        const auto twice = [&](const std::string& key) {
            const auto found = startedSpecials.find(key);
            return found == startedSpecials.end() || found->second < 2;
        };
        // What the city needs to run comes first: electricity and water short cut every income.
        if (plan.electricSupply < plan.electricDemand + 40 && once("p"))
            return Choice{Larger("p1_0", "p2_0", plan.electricDemand > 1500), false, "전기"};
        if (plan.waterSupply < plan.waterDemand + 40 && once("s"))
            return Choice{Larger("s1_0", "s2_0", plan.waterDemand > 1500), false, "수도"};
        // The safety the buildings give each hour holds the decay to its least.
        if (plan.safetyPerHour * 24 < plan.safetyDemand / 20 + 24 && once("f"))
            return Choice{Larger("f1_0", "f2_0", plan.safetyDemand > 4000), false, "안전"};
        const float peace = NeedRatio(economy->peaceSupply, economy->peaceDemand);
        // A police box for every few buildings keeps the peace ahead of the city; more while it is short.
        if (plan.buildings > 0 && (peace < kRatioAim || plan.Of('g') * kBuildingsPerPoliceBox < plan.buildings) &&
            twice("g"))
            return Choice{Larger("g1_0", "g2_0", true), false, fmt::format("치안 {:.2f}", peace)};
        const float satis = NeedRatio(economy->satisfactionFinal, economy->satisfactionAll);
        if (plan.buildings > 0 && (satis < kRatioAim || plan.Of('q') * kHousesPerPark < plan.Of('r')) && twice("q")) {
            if (const std::optional<Choice> fix = SatisfactionFix(plan)) return fix;
        }
        // Material keeps the building going: factories while the day's material is short of a few
        // buildings of the level, but never more of them than houses.
        if (plan.materialPerDay < kMaterialPerDayAim * (Level() + 1) && plan.Of('i') < plan.Of('r') + 2 &&
            industryThisRound < 2)
            return Choice{"i1_0", false, "자재"};
        const bool populationShort = plan.populationRoom < kNeedPopul[next] + kNeedPopul[next] / 10;
        const bool buildingsShort = plan.buildings < kNeedBuildingCount[next];
        if (populationShort && !buildingsShort) {
            for (const char* key : {"r3_0", "r2_0"})
                if (Unlocked(key) && HasBelow(key)) return Choice{key, true, "인구"};
        }
        if (populationShort || buildingsShort) {
            // A shop for every few houses lifts their satisfaction; houses otherwise.
            if (plan.Of('c') * 4 < plan.Of('r') && once("c")) return Choice{"c1_0", false, "상업"};
            return Choice{"r1_0", false, populationShort ? "인구" : "건물 수"};
        }
        (void)startedThisRound;
        return std::nullopt;
    }

    // The special building for the class whose satisfaction is lowest.
    std::optional<Choice> SatisfactionFix(const CityPlan& plan) const {
        (void)plan;
        // Residential is most of the city: a park lifts it; shops and factories have their own.
        int r = 0, c = 0, i = 0;
        LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (!IsBuilding(gts)) return;
            const char cls = gts->tileType[0];
            const int weight = SatisfactionWeight(gts->tileType.size() > 1 ? gts->tileType[1] : '0');
            if (cls == 'r') r += std::max(0, 30 - gts->rSatis) * weight;
            if (cls == 'c') c += std::max(0, 30 - gts->cSatis) * weight;
            if (cls == 'i') i += std::max(0, 30 - gts->iSatis) * weight;
        });
        // Below the level's aim the class that lacks most; over it, parks for the houses.
        const CityEconomy* economy = CityEconomy::Instance();
        if (NeedRatio(economy->satisfactionFinal, economy->satisfactionAll) < kRatioAim) {
            if (c > r && c >= i && Unlocked("b1_0")) return Choice{Larger("b1_0", "b2_0", true), false, "상업 만족"};
            if (i > r && i > c && Unlocked("h1_0")) return Choice{Larger("h1_0", "h2_0", true), false, "공업 만족"};
        }
        if (Unlocked("q3_0") && Game()->nowMaterial > MaterialOf("q3_0") * 2) return Choice{"q3_0", false, "주거 만족"};
        if (Unlocked("q2_0") && Game()->nowMaterial > MaterialOf("q2_0") * 2) return Choice{"q2_0", false, "주거 만족"};
        return Choice{"q1_0", false, "주거 만족"};
    }

    static bool HasBelow(const std::string& key) {
        bool found = false;
        LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            const auto* site = tile->GetComponent<ConstructionTileScript>();
            if (!IsBuilding(gts) || (site && site->nowConst) || found) return;
            const std::string have = KeyOf(gts);
            found = have[0] == key[0] && have[1] + 1 == key[1] && have[3] == key[3];
        });
        return found;
    }

    // --- Where ---

    // The tiles within reach of (x, y), (x, y) itself left out.
    template <typename Visit>
    static void AroundTile(int x, int y, int reach, const Visit& visit) {
        LocalMapLoader* loader = LocalMapLoader::Instance();
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                if (dx == 0 && dy == 0) continue;
                engine::GameObject* tile = loader->TileObject(x + dx, y + dy);
                const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
                if (gts) visit(gts);
            }
    }

    // How much a building of `key` on the tile at (x, y) helps (higher better).
    double Score(const std::string& key, const GeneralTileScript* at) const {
        const char cls = key[0];
        const int x = at->posX, y = at->posY;
        double score = 0.0;
        const auto centre = [&] {
            const OpenArea& area = LocalMapLoader::Instance()->openArea;
            const double cx = 0.5 * (area.minX + area.maxX), cy = 0.5 * (area.minY + area.maxY);
            return -0.05 * (std::abs(x - cx) + std::abs(y - cy));
        };
        switch (cls) {
            case 'g':
                // Peace goes where the buildings have least of it.
                AroundTile(x, y, key == "g2_0" ? 3 : kReach, [&](const GeneralTileScript* gts) {
                    if (IsBuilding(gts)) score += std::max(0, 40 - gts->buildingPeace);
                });
                break;
            case 'q':
                AroundTile(x, y, kReach, [&](const GeneralTileScript* gts) {
                    if (IsBuilding(gts) && gts->tileType[0] == 'r')
                        score += std::max(0, 35 - gts->rSatis) *
                                 SatisfactionWeight(gts->tileType.size() > 1 ? gts->tileType[1] : '0');
                });
                break;
            case 'b':
                AroundTile(x, y, kReach, [&](const GeneralTileScript* gts) {
                    if (IsBuilding(gts) && gts->tileType[0] == 'c') score += std::max(0, 35 - gts->cSatis);
                });
                break;
            case 'h':
                AroundTile(x, y, kReach, [&](const GeneralTileScript* gts) {
                    if (IsBuilding(gts) && gts->tileType[0] == 'i') score += std::max(0, 35 - gts->iSatis);
                });
                break;
            case 'i':
                // Factories together, away from the houses.
                AroundTile(x, y, kReach, [&](const GeneralTileScript* gts) {
                    if (!IsBuilding(gts)) return;
                    // A factory's neighbours of the other classes lose satisfaction and with it peace.
                    if (gts->tileType[0] == 'i') score += 5;
                    if (gts->tileType[0] == 'r' || gts->tileType[0] == 'c') score -= 15;
                });
                score += 0.5 * std::abs(x - LocalMapLoader::Instance()->openArea.minX - 1) * -0.2;
                break;
            case 'c':
                AroundTile(x, y, kReach, [&](const GeneralTileScript* gts) {
                    if (!IsBuilding(gts)) return;
                    if (gts->tileType[0] == 'r') score += 5;
                    if (gts->tileType[0] == 'i') score -= 10;
                });
                break;
            case 'r':
                // Where the neighbours already please and keep the peace.
                score += at->rSatis + 0.5 * at->buildingPeace;
                AroundTile(x, y, kReach, [&](const GeneralTileScript* gts) {
                    if (IsBuilding(gts) && gts->tileType[0] == 'i') score -= 15;
                });
                break;
            default: score += centre(); break;
        }
        return score + centre();
    }

    // The empty tiles where a building may go now.
    std::vector<engine::GameObject*> FreeTiles() const {
        std::vector<engine::GameObject*> free;
        CityTileLists* lists = CityTileLists::Instance();
        if (!lists) return free;
        for (const auto& ref : lists->constructableTile["e"]) {
            engine::GameObject* tile = ref.Get();
            const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            if (!gts || !gts->isContructable || gts->tileType.empty() || gts->tileType[0] != 'e') continue;
            if (!LocalMapLoader::Instance()->openArea.Contains(gts->posX, gts->posY)) continue;
            if (taken.count({gts->posX, gts->posY})) continue;
            free.push_back(tile);
        }
        return free;
    }

    // Roads run in rows every fourth line from the first road and in a column every eighth, so that
    // every tile between them lies next to a road or next to a building that does.
    static bool OnRoadPlan(int x, int y) { return ((y - 15) % 4 + 4) % 4 == 0 || ((x - 26) % 8 + 8) % 8 == 0; }

    static bool NextToRoad(int x, int y) {
        LocalMapLoader* loader = LocalMapLoader::Instance();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            engine::GameObject* tile = loader->TileObject(x + dx, y + dy);
            const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            if (gts && !gts->tileType.empty() && (gts->tileType[0] == 'w' || gts->tileType[0] == 'W')) return true;
        }
        return false;
    }

    // An empty tile of the open area beside (x, y) that no road reaches yet.
    static bool LeadsToGroundWithoutRoad(int x, int y) {
        LocalMapLoader* loader = LocalMapLoader::Instance();
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            engine::GameObject* tile = loader->TileObject(x + dx, y + dy);
            const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            if (gts && gts->isContructable && !gts->tileType.empty() && gts->tileType[0] == 'e' &&
                loader->openArea.Contains(gts->posX, gts->posY) && !NextToRoad(gts->posX, gts->posY))
                return true;
        }
        return false;
    }

    // The tile for a road: on the plan's lines, next to a road, nearest the open area's middle; off
    // the lines only where buildings have closed them and the road leads on to ground without one.
    engine::GameObject* RoadTile() const {
        engine::GameObject* best = nullptr;
        engine::GameObject* detour = nullptr;
        double bestScore = -1e9, detourScore = -1e9;
        for (engine::GameObject* tile : FreeTiles()) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (!NextToRoad(gts->posX, gts->posY)) continue;
            const double score = Score("w", gts);
            if (OnRoadPlan(gts->posX, gts->posY)) {
                if (score > bestScore) bestScore = score, best = tile;
            } else if (LeadsToGroundWithoutRoad(gts->posX, gts->posY) && score > detourScore) {
                detourScore = score, detour = tile;
            }
        }
        return best ? best : detour;
    }

    // The best tile for `choice`; buildings keep off the road plan's lines.
    engine::GameObject* BuildingTile(const Choice& choice) const {
        engine::GameObject* best = nullptr;
        double bestScore = -1e9;
        const auto consider = [&](engine::GameObject* tile) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            const double score = Score(choice.key, gts);
            if (score > bestScore) bestScore = score, best = tile;
        };
        if (choice.upgrade) {
            LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
                const auto* gts = tile->GetComponent<GeneralTileScript>();
                const auto* site = tile->GetComponent<ConstructionTileScript>();
                if (!IsBuilding(gts) || (site && site->nowConst) || taken.count({gts->posX, gts->posY})) return;
                const std::string have = KeyOf(gts);
                if (have[0] == choice.key[0] && have[1] + 1 == choice.key[1] && have[3] == choice.key[3]) consider(tile);
            });
            return best;
        }
        for (engine::GameObject* tile : FreeTiles()) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (OnRoadPlan(gts->posX, gts->posY)) continue;
            consider(tile);
        }
        return best;
    }

    // --- Building ---

    int Build() {
        GameManager* gm = Game();
        int started = 0;
        bool pageOpen = false;
        const auto open = [&] {
            if (pageOpen) return true;
            pageOpen = Tap("UICanvas/uIBtnGroup/TouchBtnConstPage") && ConstPageController::Instance()->nowViewConstPage;
            return pageOpen;
        };
        for (int attempt = 0; attempt < kMaxStartsPerRound; ++attempt) {
            const int freePower = CityEconomy::Instance()->buildPower - BuildQueue::Instance()->usedBuildPower;
            const CityPlan plan = Survey();
            // Room first: a road when few tiles are left for buildings.
            std::optional<Choice> choice;
            engine::GameObject* tile = nullptr;
            size_t freeForBuildings = 0;
            for (engine::GameObject* t : FreeTiles())
                if (const auto* gts = t->GetComponent<GeneralTileScript>(); !OnRoadPlan(gts->posX, gts->posY))
                    ++freeForBuildings;
            if (freeForBuildings < 4 && !roadThisRound) {
                tile = RoadTile();
                if (tile) choice = Choice{"w", false, "도로"};
            }
            if (!choice) {
                choice = Choose(plan, started);
                if (!choice) break;
                tile = BuildingTile(*choice);
                if (!tile && !roadThisRound) {
                    tile = RoadTile();
                    if (tile) choice = Choice{"w", false, "도로"};
                }
                if (!tile && !choice->upgrade) roomShort = !RoadTile();
            }
            if (!tile) {
                Halt(fmt::format("{} 지을 곳 없음", choice->key));
                break;
            }
            const int power = choice->upgrade ? PowerOf(choice->key) * 4 / 5 : PowerOf(choice->key);
            const int material = choice->upgrade ? MaterialOf(choice->key) * 4 / 5 : MaterialOf(choice->key);
            if (power > freePower) {
                Halt(fmt::format("{} 건설력 {}/{}", choice->key, freePower, power));
                break;
            }
            // Short of material: the tax and the battles bring more by the next round.
            if (material > gm->nowMaterial) {
                Halt(fmt::format("{} 자재 {}/{}", choice->key, gm->nowMaterial, material));
                break;
            }
            if (!open()) break;
            if (!Start(*choice, tile)) {
                const auto* gts = tile->GetComponent<GeneralTileScript>();
                taken.insert({gts->posX, gts->posY});
                continue;
            }
            ++started;
            if (choice->key == "i1_0") ++industryThisRound;
            if (choice->key == "w") roadThisRound = true;
            else if (std::string("pfsgqbhic").find(choice->key[0]) != std::string::npos)
                // Parks and the shops' and factories' specials answer one need: one count.
                ++startedSpecials[std::string(1, std::string("bh").find(choice->key[0]) != std::string::npos ? 'q' : choice->key[0])];
            if (log)
                *log << fmt::format("  건설: {} ({}) 자재 {}\n", choice->key, choice->why, gm->nowMaterial);
        }
        if (pageOpen) Leave();
        return started;
    }

    // Why the round's building stopped, when it stopped before anything began.
    void Halt(const std::string& why) const {
        if (log) *log << "  건설 멈춤: " << why << "\n";
    }

    // The page's tab and button for `key`, yes, the tile on the map, OK. True when it was queued.
    bool Start(const Choice& choice, engine::GameObject* tile) {
        const std::string& key = choice.key;
        const char cls = key[0];
        const int tab = cls == 'w' ? 0 : cls == 'r' ? 1 : cls == 'c' ? 2 : cls == 'i' ? 3 : 4;
        Tap(fmt::format("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn{}", tab));
        if (tab >= 1 && tab <= 3) Tap(fmt::format("UICanvas/ConstPage/boxBtnGroup/TouchBoxBtn{}", key[1] - '1'));
        if (!Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/" + key)) return false;
        if (!AnswerYes()) return false;
        ConstPageController* page = ConstPageController::Instance();
        const size_t rows = Game()->buildQueue["BUILDQUEUE"].Count();
        const auto* gts = tile->GetComponent<GeneralTileScript>();
        taken.insert({gts->posX, gts->posY});
        if (!TapTile(tile, choice.upgrade)) {
            if (Shown("UICanvas/boxConstPop")) Tap("UICanvas/boxConstPop/BoxBtnNo");
            h.RunSeconds(0.2f);
            if (Shown("UICanvas/btnCancelConst")) Tap("UICanvas/btnCancelConst");
            return false;
        }
        Tap("UICanvas/boxConstPop/BoxBtnOK");
        CloseNotices();
        if (!page->nowViewConstPage && Shown("UICanvas/btnCancelConst")) Tap("UICanvas/btnCancelConst");
        return Game()->buildQueue["BUILDQUEUE"].Count() > rows;
    }

    static bool OnScreen(glm::vec3 p) {
        return p.z > 0.0f && p.x > 60.0f && p.y > 160.0f && p.x < static_cast<float>(engine::Screen::width) - 60.0f &&
               p.y < static_cast<float>(engine::Screen::height) - 260.0f;
    }

    // Drags the map until the tile shows (near `aim` when given); its screen point, or none when it
    // never came into view.
    std::optional<glm::vec3> BringIntoView(const engine::GameObject* tile, std::optional<glm::vec2> aim = std::nullopt) {
        const glm::vec2 middle{static_cast<float>(engine::Screen::width) * 0.5f,
                               static_cast<float>(engine::Screen::height) * 0.5f};
        const glm::vec2 goal = aim.value_or(middle);
        const auto there = [&](glm::vec3 at) {
            return OnScreen(at) && (!aim || glm::length(glm::vec2(at.x, at.y) - goal) < 120.0f ||
                                    at.x < static_cast<float>(engine::Screen::width) * 0.5f);
        };
        for (int drag = 0; drag < 10; ++drag) {
            const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(tile->transform.Position());
            if (there(at)) return at;
            glm::vec2 step = goal - glm::vec2(at.x, at.y);
            const float length = glm::length(step);
            if (length > 300.0f) step *= 300.0f / length;
            h.Drag(middle - step * 0.5f, middle + step * 0.5f, 0.4f);
            h.RunSeconds(0.3f);
        }
        const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(tile->transform.Position());
        if (there(at)) return at;
        return std::nullopt;
    }

    // --- Demolition ---

    static bool Demolishable(const engine::GameObject* tile) {
        const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        const auto* site = tile ? tile->GetComponent<ConstructionTileScript>() : nullptr;
        return IsBuilding(gts) && !(site && site->nowConst) && std::string("rci").find(gts->tileType[0]) != std::string::npos;
    }

    // For every house, shop or factory, how many of them stand between it and the open ground that no
    // road reaches (0: that ground is beside it); none when they close no way there.
    static std::map<const engine::GameObject*, int> BuildingsToOpenGround() {
        LocalMapLoader* loader = LocalMapLoader::Instance();
        std::map<const engine::GameObject*, int> depth;
        std::vector<std::pair<int, int>> frontier;
        loader->ForEachTile([&](engine::GameObject* tile) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (Demolishable(tile) && LeadsToGroundWithoutRoad(gts->posX, gts->posY)) {
                depth[tile] = 0;
                frontier.emplace_back(gts->posX, gts->posY);
            }
        });
        for (int d = 1; !frontier.empty(); ++d) {
            std::vector<std::pair<int, int>> next;
            for (const auto& [x, y] : frontier)
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const engine::GameObject* tile = loader->TileObject(x + dx, y + dy);
                    if (!Demolishable(tile) || depth.count(tile)) continue;
                    depth[tile] = d;
                    next.emplace_back(x + dx, y + dy);
                }
            frontier = std::move(next);
        }
        return depth;
    }

    // Knocks down the houses, shops or factories beside the roads that close their way to the open
    // ground, those with fewest behind them and on the road plan's lines first; true when one came down.
    bool OpenAWay() {
        std::vector<std::pair<double, engine::GameObject*>> candidates;
        const std::map<const engine::GameObject*, int> depth = BuildingsToOpenGround();
        LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
            const auto found = depth.find(tile);
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (found == depth.end() || !NextToRoad(gts->posX, gts->posY)) return;
            const int size = gts->tileType.size() > 1 ? gts->tileType[1] - '0' : 1;
            // Through the fewest and smallest: a big house is many people's home.
            if (found->second > 2) return;
            const double rank = (OnRoadPlan(gts->posX, gts->posY) ? 30.0 : 0.0) - 100.0 * found->second -
                                40.0 * size + Score("w", gts);
            candidates.emplace_back(rank, tile);
        });
        std::sort(candidates.begin(), candidates.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        int demolished = 0;
        for (const auto& [rank, tile] : candidates) {
            if (demolished >= kMaxDemolitionsPerRound) break;
            if (Demolish(tile)) ++demolished;
        }
        roomShort = false;
        return demolished > 0;
    }

    // The building-information mode, a tap on the building, demolish, yes, and out of the mode.
    bool Demolish(engine::GameObject* tile) {
        const auto* gts = tile->GetComponent<GeneralTileScript>();
        const std::string was = gts->tileType;
        const int x = gts->posX, y = gts->posY;
        // Left of the middle: the information box covers the right of the screen.
        const glm::vec2 aim{static_cast<float>(engine::Screen::width) * 0.3f, static_cast<float>(engine::Screen::height) * 0.5f};
        const std::optional<glm::vec3> at = BringIntoView(tile, aim);
        if (!at) {
            if (log) *log << fmt::format("  철거: {} ({}, {}) 실패: 화면에 보이지 않음\n", was, x, y);
            return false;
        }
        engine::GameObject* mode = engine::World::Get().Find("UICanvas/BuildingInfo", true);
        BuildingInfo* info = mode ? mode->GetComponent<BuildingInfo>() : nullptr;
        if (!info || !Tap("UICanvas/uIBtnGroup/TouchBuildingInfoBtn")) return false;
        h.RunSeconds(0.3f);  // the buildings take taps a moment after the mode opens
        // A taller building in front can hide the middle of this one: somewhere near it that picks it.
        std::optional<glm::vec2> point;
        for (int radius = 0; radius <= 48 && !point; radius += 12)
            for (int dy = -radius; dy <= radius && !point; dy += 12)
                for (int dx = -radius; dx <= radius && !point; dx += 12) {
                    const glm::vec2 p{at->x + static_cast<float>(dx), at->y + static_cast<float>(dy)};
                    if (!engine::UISystem::Get().Raycast(p) && PickBuildingTile(p) == tile) point = p;
                }
        bool removed = false;
        const char* why = "";
        if (!mode->ActiveInHierarchy()) why = " 실패: 건물 정보 모드가 열리지 않음";
        else if (!point) why = " 실패: 건물을 누를 곳이 없음";
        if (!*why) {
            h.TapXY(point->x, point->y);
            h.RunFrames(3);
            if (info->selectedTile.Get() == tile && Tap("UICanvas/BuildingInfo/boxInfo/TouchBtnDestroy")) {
                AnswerYes();
                CloseNotices();
                const auto* now = LocalMapLoader::Instance()->TileObject(x, y);
                const auto* nowGts = now ? now->GetComponent<GeneralTileScript>() : nullptr;
                removed = nowGts && !nowGts->tileType.empty() && nowGts->tileType[0] == 'e';
            }
            if (!removed) why = " 실패: 철거되지 않음";
        }
        if (Shown("UICanvas/BuildingInfo/boxInfo/DeselectBuilding")) Tap("UICanvas/BuildingInfo/boxInfo/DeselectBuilding");
        if (Shown("UICanvas/BuildingInfo/TouchToMain")) Tap("UICanvas/BuildingInfo/TouchToMain");
        h.RunSeconds(0.3f);
        if (log) *log << fmt::format("  철거: {} ({}, {}){}\n", was, x, y, why);
        return removed;
    }

    // Ruins that battles left are cleared by a tap each on the map: the ground is free to build on
    // again and part of the material comes back.
    void ClearRuins() {
        std::vector<engine::GameObject*> ruins;
        LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
            const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
            if (gts && gts->m_tileClassDetail == "destroy") ruins.push_back(tile);
        });
        int cleared = 0;
        for (engine::GameObject* ruin : ruins) {
            if (cleared >= kMaxRuinsPerRound) break;
            std::optional<glm::vec3> at = BringIntoView(ruin);
            // A ruin under the HUD's buttons is brought to the middle: the tap would be theirs.
            const glm::vec2 middle{static_cast<float>(engine::Screen::width) * 0.5f,
                                   static_cast<float>(engine::Screen::height) * 0.5f};
            if (at && engine::UISystem::Get().Raycast({at->x, at->y})) at = BringIntoView(ruin, middle);
            if (!at || engine::UISystem::Get().Raycast({at->x, at->y})) continue;
            h.TapXY(at->x, at->y);
            h.RunFrames(3);
            CloseNotices();
            ++cleared;
        }
        if (cleared > 0) h.RunSeconds(1.0f);  // the refund numbers rise and go
        if (log && cleared > 0) *log << fmt::format("  폐허 정리: {} / {}\n", cleared, ruins.size());
    }

    // Brings the tile into view by dragging the map, taps it and checks the pick.
    bool TapTile(engine::GameObject* tile, bool upgrade) {
        SelectConstructionTile* select = ConstPageController::Instance()->tileSelect.Get();
        if (!select) return false;
        const std::optional<glm::vec3> shown = BringIntoView(tile);
        if (!shown) return false;
        const glm::vec3 at = *shown;
        select->selectedTile = nullptr;
        h.TapXY(at.x, at.y);
        h.RunFrames(3);
        engine::GameObject* picked = select->selectedTile.Get();
        if (!picked) return false;
        if (picked != tile && picked->Parent() != tile && !(upgrade && picked->Parent() && picked->Parent()->Parent() == tile))
            return false;
        return Shown("UICanvas/boxConstPop");
    }

    void Leave() {
        if (Shown("UICanvas/btnCancelConst")) Tap("UICanvas/btnCancelConst");
        CloseNotices();
        if (Shown("UICanvas/ConstPage/TouchToMain")) Tap("UICanvas/ConstPage/TouchToMain");
        h.RunSeconds(0.3f);
    }

    engine::Harness& h;
    std::ostream* log;
    std::set<std::pair<int, int>> taken;  // tiles tried or used this round
    std::map<std::string, int> startedSpecials;  // begun this round, by class letter
    bool roadThisRound = false;
    bool roomShort = false;  // a building found no tile and no road could make room
    int industryThisRound = 0;
};

}  // namespace playthrough
