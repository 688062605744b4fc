// A player for whole games: a seeded new game from the title, through the five tutorials, then day
// after day in the city (the loot taken, popups answered, the hero left to heal, a house built, a
// battle fought with the bot) and the story boss whenever the villain gauge is full, its scenes
// skipped. It only does what a player can: taps on named controls, taps where the camera shows a
// tile, the keys of the battle bot. One line per day goes to the log it is given.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "city/growth/NextLevelChecker.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/tables/GameLayers.h"
#include "engine/automation/Harness.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"
#include "story/TutorialSetup.h"
#include "support/BattleBot.h"
#include "support/BattleFlowWorld.h"
#include "support/BattleScreens.h"
#include "support/DialogueScenes.h"
#include "support/PlaythroughCity.h"
#include "support/PlaythroughHero.h"
#include "support/PlaythroughTaps.h"
#include "support/TutorialDriver.h"

namespace playthrough {

inline std::string SceneName() { return engine::World::Get().ActiveSceneName(); }
inline bool InScene(const char* scene) { return SceneName() == scene; }

// What the run has done so far.
struct Tally {
    int days = 0;
    int battles = 0;
    int won = 0;
    int lost = 0;
    int bosses = 0;
    int bossFights = 0;
    int bossLossesInARow = 0;  // boss battles lost since the last boss beaten
    int daysWithoutBattle = 0;
    int progress = -1;         // city level x 100 + bosses beaten when the driver last looked (-1 not yet)
    int progressDay = 0;       // the day that figure last moved
    int built = 0;
    bool ending = false;
};

class Player {
public:
    explicit Player(engine::Harness& harness, std::ostream* log = nullptr) : h(harness), log(log) {}

    Tally tally;
    // Where the run got stuck, when a step returned false.
    std::string where;

    // From the title of a new player to the city with the tutorial chain complete.
    bool PlayTutorials() {
        std::string stuck;
        if (!StartNewPlayerTutorial(h)) return Stuck("title to the first tutorial: " + DescribeTutorialStep());
        if (!PlayCityManagementTutorial(h)) return Stuck("city tutorial: " + DescribeTutorialStep());
        if (!SkipStory()) return Stuck("the story after the city tutorial");
        if (!TutorialShows("LocalMap", "tutorial_equipment")) return Stuck("no equipment tutorial");
        if (!PlayEquipmentTutorial(h, {}, &stuck)) return Stuck("equipment tutorial: " + stuck);
        // The last step leaves the pre-battle page open; its start goes to the battle.
        if (!h.RunUntil([] { return Shown("UICanvas/missionBoxObj/TouchBtnBattleStart") != nullptr; }, 5.0f) ||
            !Tap("UICanvas/missionBoxObj/TouchBtnBattleStart"))
            return Stuck("the pre-battle page after the equipment tutorial");
        if (!TutorialShows("MainBattle", "tutorial_battle")) return Stuck("no battle tutorial");
        if (!PlayBattleTutorial(h, {}, &stuck)) return Stuck("battle tutorial: " + stuck);
        if (!TutorialShows("LocalMap", "tutorial_gameTarget")) return Stuck("no game-goal tutorial");
        if (!PlayGameTargetTutorial(h, {}, &stuck)) return Stuck("game-goal tutorial: " + stuck);
        if (!SkipStory()) return Stuck("the story after the game-goal tutorial");
        if (!TutorialShows("MainBattle", "tutorial_moratorium")) return Stuck("no first boss tutorial");
        if (!PlayMoratoriumTutorial(h, {}, &stuck)) return Stuck("first boss tutorial: " + stuck);
        if (!SkipStory()) return Stuck("the story after the first boss tutorial");
        if (!SettleInCity()) return Stuck("the city after the tutorials");
        return true;
    }

    // One day in the city: the screens cleared, the hero healed, a building begun, one battle (the
    // story boss when the gauge is full) and back in the city. False when a step did not come.
    bool PlayDay() {
        ++tally.days;
        if (!SettleInCity()) return Stuck("not back in the city");
        ClearScreens();
        if (!Heal()) return Stuck("the hero never healed");
        tally.built += CityPlanner(h, log).Grow();
        ClearScreens();
        outfitter.Outfit();
        if (!FightOneBattle()) return false;
        if (tally.ending || InScene("Ending")) {
            tally.ending = true;
        } else if (!SettleInCity()) {
            return Stuck("not back in the city after the battle");
        }
        LogDay();
        return true;
    }

    // Days until `goal` holds; false when a day got stuck or `maxDays` ran out.
    bool PlayUntil(const std::function<bool()>& goal, int maxDays) {
        while (!goal()) {
            if (tally.days >= maxDays) return Stuck(fmt::format("{} days were not enough", maxDays));
            if (!PlayDay()) return false;
        }
        return true;
    }

    static int CityLevel() { return Record()["CITY_LEVEL"].AsInt(); }
    static int BossesBeaten() { return Record()["CLEAR_BOSS"].AsInt(); }

private:
    // The way back into a run from its save directory (support/PlaythroughResume.h) plays with the same steps.
    friend struct ResumeSteps;

    static constexpr int kMaterialWanted = 1500;  // below this the loot goes into material
    static constexpr size_t kRoadsCompared = 6;    // roads in view whose villains it compares

    static engine::Json Record() { return GameManager::Instance()->dataJSON["ID"]; }

    bool Stuck(const std::string& what) {
        where = what + " (장면 " + SceneName() + ")";
        if (PopUpController* popups = PopUpController::Instance(); popups && popups->Top())
            where += " 알림: " + popups->Top()->message;
        if (log) *log << "멈춤: " << where << "\n";
        return false;
    }

    void LogDay() {
        if (!log) return;
        const GameManager* gm = GameManager::Instance();
        *log << fmt::format("day {}: city level {}, gold {}, material {}, crystal {}, villain gauge {:.1f}, bosses {}, battles {} ({} won)\n",
                            tally.days, CityLevel(), gm->nowGold, gm->nowMaterial, gm->nowCrystal, Record()["VILLAIN_GAUGE"].AsFloat(), BossesBeaten(),
                            tally.battles, tally.won);
        log->flush();
    }

    bool Tap(const std::string& path) { return TapControl(h, path); }
    bool TapObject(const engine::GameObject* object) { return TapWhereShown(h, object, 0); }

    bool TutorialShows(const char* scene, const char* name) {
        return h.RunUntil(
            [scene, name] { return InScene(scene) && RunningTutorial() && RunningTutorial()->tutorialName == name; },
            40.0f);
    }

    // Waits for the story scene and skips it.
    bool SkipStory() {
        if (!h.RunUntil([] { return InScene("DialogueScene") && dialogue::Reader() && !dialogue::Reader()->fileName.empty(); },
                        40.0f))
            return false;
        return dialogue::Skip(h.world());
    }

    // In the city with its loading page gone.
    bool SettleInCity() {
        if (!h.RunUntil([] { return InScene("LocalMap"); }, 60.0f)) return false;
        const bool open = h.RunUntil(
            [] { return !LoadingPageScript::Instance() || !LoadingPageScript::Instance()->IsBusy(); }, 20.0f);
        h.RunSeconds(1.5f);
        return open;
    }

    // Takes the loot a battle left, closes the level-up box and answers the popups the city shows.
    void ClearScreens() {
        for (int round = 0; round < 10; ++round) {
            bool did = false;
            // The loot is kept as it is, or put into material while the city runs short of it.
            if (Shown("UICanvas/AskInvestment/BoxInvestment")) {
                const bool invest = GameManager::Instance()->nowMaterial < kMaterialWanted;
                did = Tap(invest ? "UICanvas/AskInvestment/BoxInvestment/Invest"
                                 : "UICanvas/AskInvestment/BoxInvestment/SaveMoney") ||
                      did;
            }
            if (NextLevelChecker* levels = NextLevelChecker::Instance(); levels && levels->boxLevelUpObj &&
                                                                        levels->boxLevelUpObj->ActiveInHierarchy()) {
                did = TapObject(levels->boxLevelUpObj->Child(0)) || did;
            }
            if (PopUpController* popups = PopUpController::Instance(); popups && popups->Top()) {
                if (log) *log << "  알림: " << popups->Top()->message << "\n";
                // A question is declined; a notice has only its yes.
                engine::GameObject* no = popups->btnNoObj.Get();
                did = TapObject(no && no->ActiveInHierarchy() ? no : popups->btnYesObj.Get()) || did;
            }
            if (!did) return;
            h.RunSeconds(0.5f);
        }
    }

    // A hurt hero waits in the city while the minutes heal it (the full recovery after a loss too).
    bool Heal() {
        const auto healthy = [] {
            const LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
            return Record()["HPRATIO"].AsFloat() >= 0.95f && hud && hud->btnBattleStart &&
                   hud->btnBattleStart->ActiveInHierarchy();
        };
        if (Record()["HPRATIO"].AsFloat() >= 0.6f && healthy()) return true;
        return h.RunUntil(healthy, 40.0f * 60.0f);
    }

    void BackToMap() {
        // The road picker stays open when no road glows; its own button leads back.
        if (Shown("UICanvas/SelectBattleLocation/ReturnToMain")) Tap("UICanvas/SelectBattleLocation/ReturnToMain");
        if (Shown("UICanvas/btnCancelConst")) Tap("UICanvas/btnCancelConst");
        // Any other page or mode still open (the page buttons hidden) is left by its way back.
        if (InScene("LocalMap") && !Shown("UICanvas/uIBtnGroup") && !Shown("UICanvas/missionBoxObj"))
            if (engine::GameObject* canvas = engine::World::Get().Find("UICanvas", true))
                for (size_t i = 0; i < canvas->ChildCount(); ++i) {
                    engine::GameObject* page = canvas->Child(i);
                    if (!page->ActiveInHierarchy()) continue;
                    for (const char* back : {"TouchToMain", "ReturnToMain"}) {
                        const std::string path = "UICanvas/" + page->name + "/" + back;
                        if (!Shown(path)) continue;
                        if (log) *log << "  열린 화면 닫기: " << page->name << "\n";
                        Tap(path);
                    }
                }
        if (Shown("UICanvas/ConstPage/TouchToMain")) Tap("UICanvas/ConstPage/TouchToMain");
        ClearScreens();
        h.RunSeconds(0.3f);
    }

    // A screen point whose ray from the main camera meets the glowing part of `road`, if any.
    static std::optional<glm::vec2> ScreenPointOfRoad(engine::GameObject* road) {
        engine::GameObject* part = road->GetComponent<RoadTileScript>()->BattleGlowPart();
        const glm::vec3 centre = engine::Camera::main()->WorldToScreenPoint(road->transform.Position());
        if (centre.z <= 0.0f) return std::nullopt;
        for (float dy = -45.0f; dy <= 45.0f; dy += 5.0f)
            for (float dx = -45.0f; dx <= 45.0f; dx += 5.0f) {
                const glm::vec2 point{centre.x + dx, centre.y + dy};
                if (point.x < 0.0f || point.y < 0.0f || point.x >= static_cast<float>(engine::Screen::width) ||
                    point.y >= static_cast<float>(engine::Screen::height))
                    continue;
                // Where the HUD covers the road the tap goes to the HUD (and may close the battle roads).
                if (engine::UISystem::Get().Raycast(point)) continue;
                engine::RaycastHit hit;
                if (engine::Physics().Raycast(engine::Camera::main()->ScreenPointToRay(point), INFINITY,
                                              engine::LayerMask::Of(kBuildingLayer), hit) &&
                    hit.collider->gameObject == part)
                    return point;
            }
        return std::nullopt;
    }

    // The roads that glow as battle locations.
    static std::vector<engine::GameObject*> GlowingRoads() {
        std::vector<engine::GameObject*> roads;
        for (const auto& [tile, part] : GlowingRoadTiles()) roads.push_back(tile);
        return roads;
    }

    // The villains' power the pre-battle page shows, or -1 when it shows none.
    static long VillainPowerShown() {
        const engine::GameObject* value = Shown("UICanvas/missionBoxObj/villainPower/Value");
        const auto* text = value ? value->GetComponent<engine::Text>() : nullptr;
        if (!text) return -1;
        std::string digits;
        for (char c : text->GetText())
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() || digits.size() > 15 ? -1 : std::stol(digits);
    }

    // Taps a glowing road: one the screen shows, or the first one after dragging the map until it
    // shows. False when none glows or none could be brought into view.
    bool TapAGlowingRoad() {
        const std::vector<engine::GameObject*> roads = GlowingRoads();
        const auto tapAt = [&](glm::vec2 point) {
            h.TapXY(point.x, point.y);
            h.RunFrames(3);
            return Shown("UICanvas/missionBoxObj") != nullptr;
        };
        // The roads the screen shows, each looked at on its page (the villains' power), then the
        // weakest fought: a player picks the fight the hero can win. The page's way back resets the
        // view, so each road's point is found again.
        std::vector<engine::GameObject*> shown;
        for (engine::GameObject* road : roads)
            if (shown.size() < kRoadsCompared && ScreenPointOfRoad(road)) shown.push_back(road);
        if (shown.size() < 2) shown.clear();
        engine::GameObject* weakest = nullptr;
        long lowest = 0;
        for (engine::GameObject* road : shown) {
            const auto point = ScreenPointOfRoad(road);
            if (!point || !tapAt(*point)) continue;
            const long power = VillainPowerShown();
            if (power >= 0 && (!weakest || power < lowest)) weakest = road, lowest = power;
            Tap("UICanvas/missionBoxObj/TouchToMainForBattle");
            h.RunSeconds(0.3f);
            Tap("UICanvas/sideUI/TouchBtnBattleLocation");
            h.RunFrames(3);
        }
        if (weakest)
            if (const auto point = ScreenPointOfRoad(weakest); point && tapAt(*point)) return true;
        for (engine::GameObject* road : roads)
            if (const auto point = ScreenPointOfRoad(road); point && tapAt(*point)) return true;
        if (roads.empty()) return false;
        const glm::vec2 middle{static_cast<float>(engine::Screen::width) * 0.5f,
                               static_cast<float>(engine::Screen::height) * 0.5f};
        engine::GameObject* road = roads[static_cast<size_t>(tally.battles) % roads.size()];
        for (int drag = 0; drag < 8; ++drag) {
            const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(road->transform.Position());
            glm::vec2 step = middle - glm::vec2(at.x, at.y);
            const float length = glm::length(step);
            if (length > 300.0f) step *= 300.0f / length;
            h.Drag(middle - step * 0.5f, middle + step * 0.5f, 0.4f);
            h.RunSeconds(0.5f);
            if (const auto point = ScreenPointOfRoad(road); point && tapAt(*point)) return true;
        }
        return false;
    }

    // The story after the tenth boss, the game's last, which ends on the ending title.
    bool LastStoryShown() {
        h.RunUntil([] { return InScene("LocalMap") || (dialogue::Reader() && !dialogue::Reader()->fileName.empty()); },
                   20.0f);
        return InScene("DialogueScene") && dialogue::Reader() && dialogue::Reader()->fileName == "boss10_afterBattle";
    }

    // The last story read to its end, a tap at a time, as a player who wants to see how it ends
    // reads it: the ending is reached when its title shows.
    bool WatchTheEnding() {
        bool titleShown = false;
        int frames = 0;
        h.RunUntil(
            [&] {
                const engine::GameObject* title = Shown("DialogueCanvas/DialogueSystem/endingObj");
                titleShown = titleShown || title != nullptr;
                if (dialogue::Leaving()) return true;
                if (!title && dialogue::Reader() && !dialogue::Reader()->readPause && ++frames % 20 == 0)
                    if (const auto point = engine::UITapPoint(dialogue::Reader()->textBoxObj->gameObject))
                        engine::TapScreen(*point);
                return false;
            },
            600.0f);
        if (log) *log << fmt::format("  ending: {}\n", titleShown ? "the ending title showed" : "no ending title");
        if (titleShown) tally.ending = true;
        return titleShown;
    }

    // The HUD's battle button, a road (or, at a full gauge, the boss's box straight away), the start,
    // the story before a boss skipped, the battle fought by the bot, the result page, the story after.
    bool FightOneBattle() {
        if (!Tap("UICanvas/sideUI/TouchBtnBattleLocation")) return Stuck("no battle button");
        h.RunFrames(3);
        // At a full gauge the boss's box opens by itself.
        if (MainBattleManager::Instance() && MainBattleManager::Instance()->isStoryBattle)
            h.RunUntil([] { return Shown("UICanvas/missionBoxObj") != nullptr; }, 5.0f);
        if (!Shown("UICanvas/missionBoxObj") && !TapAGlowingRoad()) {
            // No battle to be had now: the day passes in the city.
            if (log) {
                const LocalMapLoader* map = LocalMapLoader::Instance();
                *log << fmt::format("  no road to fight on ({} glow, {} buildings invaded)\n", GlowingRoads().size(),
                                    map ? map->totalInvadedBuilding : -1);
            }
            BackToMap();
            h.RunSeconds(60.0f);
            ++tally.daysWithoutBattle;
            return true;
        }
        const bool boss = MainBattleManager::Instance() && MainBattleManager::Instance()->isStoryBattle;
        h.RunSeconds(0.5f);  // the box fades in
        if (boss) outfitter.PrepareForBoss();
        else outfitter.PrepareForBattle();
        if (!Tap("UICanvas/missionBoxObj/TouchBtnBattleStart")) return Stuck("no start on the pre-battle page");
        // A story already seen is offered again: no, straight to the battle.
        if (PopUpController* popups = PopUpController::Instance(); popups && popups->Top()) {
            if (log) *log << "  알림: " << popups->Top()->message << "\n";
            TapObject(popups->btnNoObj.Get());
        }
        if (!h.RunUntil([] { return InScene("MainBattle") || InScene("DialogueScene"); }, 20.0f))
            return Stuck("the battle did not begin");
        if (InScene("DialogueScene") && !dialogue::SkipStorySceneIfShown(h.world(), 20.0f))
            return Stuck("the story before the boss");
        if (!h.RunUntil([] { return InScene("MainBattle"); }, 30.0f)) return Stuck("the battle did not begin");
        ++tally.battles;
        tally.daysWithoutBattle = 0;
        engine::GameObject* flowObject = battleflow::Find("MainBattleScript");
        engine::GameObject* heroObject = battleflow::Find("MainBattleScript/userGroup/userUnit");
        if (!flowObject || !heroObject) return Stuck("the battle has no hero");
        auto* flow = flowObject->GetComponent<MainBattleController>();
        auto* hero = heroObject->GetComponent<UserAction>();
        h.RunUntil([&] { return heroObject->ActiveInHierarchy() && !GameManager::Instance()->pauseBattle; }, 20.0f);
        BattleBot bot;
        bot.useSkill = true;
        bot.dodgeWarnings = boss;
        bot.dashIn = !boss;
        const double battleStarted = engine::Time::unscaledTime;
        const bool over = h.RunUntil(
            [&] {
                bot.Step();
                return flow->BattleOver();
            },
            600.0f);
        bot.Release();
        if (!over) return Stuck("the battle never ended");
        if (log) {
            float left = 0.0f, full = 0.0f;
            for (const EnemyAction* enemy : battleflow::LivingEnemies()) {
                left += enemy->unitData.health;
                full += enemy->unitData.health100;
            }
            std::map<std::string, int> kinds;
            for (const EnemyAction* enemy : battleflow::LivingEnemies()) ++kinds[enemy->unitData.name];
            std::string left_kinds;
            for (const auto& [kind, count] : kinds) left_kinds += fmt::format(" {}x{}", kind, count);
            *log << fmt::format("  {} over after {:.0f} s: hero hp {:.0f}/{:.0f}, enemies left {} with hp {:.0f}/{:.0f}, wave {}/{}{}\n",
                                boss ? "boss fight" : "battle", engine::Time::unscaledTime - battleStarted, hero->unitData.health,
                                hero->unitData.health100, battleflow::LivingEnemies().size(), left, full,
                                flow->currentWaveCount, flow->totalWaveCount, left_kinds);
        }
        const bool won = hero->unitData.health > 0.0f;
        won ? ++tally.won : ++tally.lost;
        if (won) {
            if (h.RunUntil([] { return battleflow::ResultPage() && battleflow::ResultPage()->Finished(); }, 40.0f)) {
                h.RunSeconds(1.0f);
                Tap(battleflow::kResultOkPath);
            }
        }
        const int before = tally.bosses;
        h.RunUntil([] { return InScene("LocalMap") || InScene("DialogueScene") || InScene("Ending"); }, 60.0f);
        if (InScene("DialogueScene") && LastStoryShown()) {
            if (!WatchTheEnding()) return Stuck("the ending");
        } else if (InScene("DialogueScene") && !dialogue::SkipStorySceneIfShown(h.world(), 20.0f)) {
            return Stuck("the story after the battle");
        }
        h.RunUntil([] { return InScene("LocalMap") || InScene("Ending"); }, 60.0f);
        if (InScene("LocalMap")) SettleInCity();  // the city counts the clear once it has loaded
        tally.bosses = InScene("LocalMap") || InScene("Ending") ? std::max(before, BossesBeaten()) : before;
        if (boss) {
            ++tally.bossFights;
            tally.bossLossesInARow = tally.bosses > before ? 0 : tally.bossLossesInARow + 1;
        }
        if (log && boss)
            *log << fmt::format("  boss battle: {}, bosses beaten {}\n", won ? "won" : "lost", BossesBeaten());
        return true;
    }

    engine::Harness& h;
    std::ostream* log;

public:
    Outfitter outfitter{h, log};
};

}  // namespace playthrough
