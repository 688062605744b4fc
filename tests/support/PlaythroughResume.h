// A playthrough started again over the save directory of a run that was killed: the game starts as a
// player starts it (the splash, the title's tap, the tutorial's own way back, the story skipped) and the
// player carries on from wherever the save left it. What only the driver knows (its tally, where its
// fake clock stood) is kept in a small file beside the save, written after every day.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "core/save/DataEncryptDecrypInitial.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "support/DialogueScenes.h"
#include "support/Playthrough.h"
#include "support/TutorialDriver.h"

namespace playthrough {

// The driver's own record between starts: not game state, only what the driver counts and its clock.
struct DriverState {
    Tally tally;
    int64_t clock = 0;  // the fake clock's epoch seconds when the state was written
    int starts = 0;     // how many times the game was started over this save directory
};

inline engine::Json DriverStateJson(const DriverState& state) {
    engine::Json json = engine::Json::Object();
    const Tally& t = state.tally;
    json["days"] = t.days;
    json["battles"] = t.battles;
    json["won"] = t.won;
    json["lost"] = t.lost;
    json["bosses"] = t.bosses;
    json["bossFights"] = t.bossFights;
    json["bossLossesInARow"] = t.bossLossesInARow;
    json["daysWithoutBattle"] = t.daysWithoutBattle;
    json["progress"] = t.progress;
    json["progressDay"] = t.progressDay;
    json["built"] = t.built;
    json["ending"] = t.ending;
    json["clock"] = state.clock;
    json["starts"] = state.starts;
    return json;
}

// Written whole or not at all, so a kill while it is written leaves the last one.
inline bool SaveDriverState(const std::filesystem::path& file, const DriverState& state) {
    return engine::WriteFileAtomic(file, DriverStateJson(state).Dump());
}

inline std::optional<DriverState> LoadDriverState(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::ReadFileText(file);
    if (!text) return std::nullopt;
    const std::optional<engine::Json> json = engine::Json::Parse(*text);
    if (!json || !json->IsObject()) return std::nullopt;
    const engine::Json& j = *json;
    DriverState state;
    Tally& t = state.tally;
    t.days = j["days"].AsInt();
    t.battles = j["battles"].AsInt();
    t.won = j["won"].AsInt();
    t.lost = j["lost"].AsInt();
    t.bosses = j["bosses"].AsInt();
    t.bossFights = j["bossFights"].AsInt();
    t.bossLossesInARow = j["bossLossesInARow"].AsInt();
    t.daysWithoutBattle = j["daysWithoutBattle"].AsInt();
    t.progress = j["progress"].IsNull() ? -1 : j["progress"].AsInt();
    t.progressDay = j["progressDay"].AsInt();
    t.built = j["built"].AsInt();
    t.ending = j["ending"].AsBool();
    state.clock = j["clock"].AsLong();
    state.starts = j["starts"].AsInt();
    return state;
}

// The latest moment the save of the running platform records ("SAVE_TIME", "EXIT_TIME" of the cloud
// copy and of the local copy); 0 when there is no readable save. Read before the game reads it.
inline int64_t LastSavedMoment() {
    engine::Platform& platform = engine::Platform::Get();
    std::vector<std::string> documents;
    documents.push_back(platform.cloud.GetString("SAVE_DB"));
    if (const std::string cipher = platform.prefs.GetString("localData"); !cipher.empty())
        if (const auto plain = DataEncryptDecrypInitial::TryDecrypt(cipher)) documents.push_back(*plain);
    int64_t latest = 0;
    for (const std::string& text : documents) {
        const std::optional<engine::Json> doc = engine::Json::Parse(text);
        if (!doc || !doc->IsObject()) continue;
        const engine::Json record = (*doc)["CharacterData"]["ID"];
        latest = std::max({latest, record["SAVE_TIME"].AsLong(), record["EXIT_TIME"].AsLong()});
    }
    return latest;
}

// The lines of the game's log since the start that tell of a save it could not use whole: a damaged or
// half-written store file, a local or cloud copy it could not read, a save document it had to drop or
// fill in, or a new game over a directory that held a save.
inline std::vector<std::string> DamagedSaveLines(bool hadASave) {
    static const char* const kSigns[] = {
        "파일이 손상되어",                              // prefs.json or cloud.json not a JSON object
        "로컬 저장 데이터를 해석할 수 없어",            // the local copy deciphered to no document
        "로컬 저장 데이터를 복호화할 수 없어",          // the local copy did not decipher
        "클라우드 저장 데이터가 없거나 올바른 JSON이", // the cloud copy unreadable
        "저장 데이터를 해석할 수 없어 새 게임을",      // the chosen document unreadable
        "항목이 없어 빈 형태로 채웁니다",              // a document missing one of its parts
        "읽지 못했습니다",                              // the player was told a copy was unreadable
    };
    std::vector<std::string> found;
    for (const engine::LogLine& line : engine::Log::Lines()) {
        for (const char* sign : kSigns)
            if (line.text.find(sign) != std::string::npos) {
                found.push_back(line.text);
                break;
            }
        if (hadASave && line.text == "초기 데이터 로드") found.push_back("저장이 있는데 새 게임으로 시작함: " + line.text);
    }
    return found;
}

struct ResumeSteps {
    // From the splash (a start over an existing save directory) to the city with the tutorials done,
    // or to the ending. Each pass looks at what the screen shows and does what a player would there.
    static bool ToTheCity(Player& p) {
        engine::Harness& h = p.h;
        h.world().LoadSceneNow(FirstSceneName());
        for (int pass = 0; pass < 600; ++pass) {
            if (InScene("Ending")) {
                p.tally.ending = true;
                return true;
            }
            if (const LoadingPageScript* loading = LoadingPageScript::Instance(); loading && loading->IsBusy()) {
                h.RunSeconds(0.5f);
                continue;
            }
            if (AnswerPopup(p)) continue;
            if (InScene("Splash")) {
                h.RunSeconds(0.5f);
            } else if (InScene("Title")) {
                AtTheTitle(p);
            } else if (InScene("DialogueScene")) {
                if (dialogue::Reader() && !dialogue::Reader()->fileName.empty() && !dialogue::Leaving()) {
                    if (!SkipTheStory(p)) return p.Stuck("the story scene would not skip");
                } else {
                    h.RunSeconds(0.5f);
                }
            } else if (TutorialScript* tutorial = RunningTutorial()) {
                std::string stuck;
                if (!PlayTutorial(p, tutorial->tutorialName, stuck))
                    return p.Stuck(tutorial->tutorialName + " after a restart: " + stuck);
                h.RunSeconds(0.5f);  // a tutorial at its finish hands over to the next scene
            } else if (InScene("LocalMap") && PlayerMarks::GetString("clearTutorial") == "tutorial_complete") {
                return p.SettleInCity() || p.Stuck("the city after a restart");
            } else {
                h.RunSeconds(0.5f);
            }
        }
        return p.Stuck("no way back to the city after a restart");
    }

    // The story scene's skip and its question's yes. A tap that raised no question (the scene still
    // coming in) is tried again, as a player taps again.
    static bool SkipTheStory(Player& p) {
        for (int tries = 0; tries < 5; ++tries) {
            p.h.RunUntil([] { return !LoadingPageScript::Instance() || !LoadingPageScript::Instance()->IsBusy(); }, 10.0f);
            if (!p.Tap("DialogueCanvas/DialogueSystem/btnSkip")) return false;
            PopUpController* popups = PopUpController::Instance();
            if (popups && popups->Top() && popups->Top()->message == "시나리오를 스킵하시겠습니까?") {
                p.TapObject(popups->btnYesObj.Get());
                p.h.RunFrames(2);
                return true;
            }
            // The scene went on by itself, or is on its way out.
            if (!InScene("DialogueScene") || dialogue::Leaving()) return true;
            p.h.RunSeconds(1.0f);
        }
        return false;
    }

    // The title: the terms accepted when asked, then a tap once the save is read.
    static void AtTheTitle(Player& p) {
        if (Shown("UICanvas/PolicyPage/AcceptPolicy")) {
            p.Tap("UICanvas/PolicyPage/AcceptPolicy");
            p.h.RunSeconds(0.5f);
            return;
        }
        const MainManager* main = MainManager::Instance();
        if (main && main->isLogin) {
            p.h.RunSeconds(1.0f);
            p.h.TapXY(800.0f, 650.0f);
        }
        p.h.RunSeconds(0.5f);
    }

    // A popup answered: the title's question whether to go on with the tutorial gets its yes, as does a
    // notice; any other question its no. False when none shows.
    static bool AnswerPopup(Player& p) {
        PopUpController* popups = PopUpController::Instance();
        if (!popups || !popups->Top()) return false;
        const std::string message = popups->Top()->message;
        if (p.log) *p.log << "  알림: " << message << "\n";
        engine::GameObject* no = popups->btnNoObj.Get();
        const bool question = no && no->ActiveInHierarchy();
        const bool yes = !question || message.find("튜토리얼을 진행하시겠습니까") != std::string::npos;
        p.TapObject(yes ? popups->btnYesObj.Get() : no);
        p.h.RunSeconds(0.5f);
        return true;
    }

    // The tutorial `name` played on from the step it shows, as the first run plays it.
    static bool PlayTutorial(Player& p, const std::string& name, std::string& stuck) {
        engine::Harness& h = p.h;
        if (name == "tutorial_cityManagement") {
            if (!h.RunUntil([] { return CityShowsTutorial("tutorial_cityManagement"); }, 30.0f)) {
                stuck = DescribeTutorialStep();
                return false;
            }
            if (PlayCityManagementTutorial(h)) return true;
            stuck = DescribeTutorialStep();
            return false;
        }
        if (name == "tutorial_equipment") {
            if (!PlayEquipmentTutorial(h, {}, &stuck)) return false;
            if (!h.RunUntil([] { return Shown("UICanvas/missionBoxObj/TouchBtnBattleStart") != nullptr; }, 5.0f) ||
                !p.Tap("UICanvas/missionBoxObj/TouchBtnBattleStart")) {
                stuck = "the pre-battle page after the equipment tutorial";
                return false;
            }
            return true;
        }
        if (name == "tutorial_battle") return PlayBattleTutorial(h, {}, &stuck);
        if (name == "tutorial_gameTarget") return PlayGameTargetTutorial(h, {}, &stuck);
        if (name == "tutorial_moratorium") return PlayMoratoriumTutorial(h, {}, &stuck);
        return PlayTutorialByTaps(h, name, {}, &stuck);
    }
};

// Starts the game again over its save directory and brings the player back to the city (or to the
// ending), with the tally it had; the bosses beaten are the save's. False, with `player.where`, when
// the way back did not come.
inline bool Resume(Player& player) {
    if (!ResumeSteps::ToTheCity(player)) return false;
    if (player.tally.ending) return true;
    player.tally.bosses = std::max(player.tally.bosses, Player::BossesBeaten());
    // The tenth boss beaten loads the ending; a kill in it leaves a city whose story is told.
    if (Player::BossesBeaten() >= 10) player.tally.ending = true;
    return true;
}

}  // namespace playthrough
