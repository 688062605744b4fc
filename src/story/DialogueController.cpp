// The dialogue scene's start: closes the loading page and picks the script the player is to see.
#include "story/DialogueController.h"

#include "combat/state/MainBattleManager.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "story/GeneralDialogueReader.h"

namespace {

// The key "clearTutorial" a debug start writes for each cleared count.
const char* DebugClearedKey(int clearedNum) {
    // A null return, given for counts outside 0 to 4, tells LoadingRoutine to leave the stored key
    // as it is.
    switch (clearedNum) {
        case 0: return "";
        case 1: return "tutorial_cityManagement";
        case 2: return "tutorial_equipment";
        case 3: return "tutorial_gameTarget";
        case 4: return "tutorial_moratorium";
        default: return nullptr;
    }
}

}  // namespace

void DialogueController::Start() {
    // The camera is found by name, so the object BuildDialogueScene creates must keep the name
    // "UICamera".
    if (MainManager* main = MainManager::Instance()) main->letterCanvasCamera = engine::World::Get().Find("UICamera");
    StartRoutine(LoadingRoutine());
}

engine::Routine DialogueController::LoadingRoutine() {
    // A debug start neither closes the loading page nor waits; it goes straight on to choosing the
    // script.
    if (isDebug) {
        if (const char* key = DebugClearedKey(clearedNum)) PlayerMarks::SetString("clearTutorial", key);
    } else {
        if (LoadingPageScript* loading = LoadingPageScript::Instance()) loading->EndLoading();
        co_await engine::Wait(kLoadingSeconds);
    }
    // Called once and the result kept, because choosing can change the state: after
    // "tutorial_moratorium" a second call would find isTutorial off and return a boss story.
    const std::string script = ChooseScript();
    if (GeneralDialogueReader* reader = GeneralDialogueReader::Instance()) reader->StartDialogue(script);
}

std::string DialogueController::ChooseScript() {
    MainManager* main = MainManager::Instance();
    if (main && main->isTutorial) {
        // The fixed script comes before the stored key is read, so it neither depends on the
        // tutorial chain nor moves it on.
        if (isScriptWork) return scriptName;
        const std::string cleared = PlayerMarks::GetString("clearTutorial");
        if (cleared.empty()) return "tutorial_0";
        if (cleared == "tutorial_cityManagement") return "tutorial_1";
        if (cleared == "tutorial_gameTarget") return "tutorial_2";
        if (cleared == "tutorial_moratorium") {
            // Ends the chain: this scene still plays "tutorial_3", but the next choice goes to the
            // boss stories.
            main->isTutorial = false;
            PlayerMarks::SetString("clearTutorial", "tutorial_complete");
            return "tutorial_3";
        }
        PlayerMarks::SetString("clearTutorial", "");
        engine::Log::Error(std::string("tutorial_0") + " 에 해당하는 스크립트 없음.  clearTutorial : " + cleared);
        return "tutorial_0";
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Error("게임 데이터 없이 대화 씬이 열림: 첫 보스 이야기를 보여줌");
        return "boss1_battle";
    }
    engine::Json record = gm->dataJSON["ID"];
    // The side story counts from the bosses cleared: CLEAR_BOSS 2 gives "boss3_ilsang". It returns
    // before STORY_EVENT is touched.
    if (gm->isIlsangStory) return "boss" + std::to_string(record["CLEAR_BOSS"].AsInt() + 1) + "_ilsang";
    // The main story counts from the city level: CITY_LEVEL 0 gives "boss1_battle", or
    // "boss1_afterBattle" once the battle is over.
    const int boss = record["CITY_LEVEL"].AsInt() + 1;
    record["STORY_EVENT"] = boss;
    const MainBattleManager* battle = MainBattleManager::Instance();
    return "boss" + std::to_string(boss) + "_" + (battle && battle->isAfterBattle ? "afterBattle" : "battle");
}
