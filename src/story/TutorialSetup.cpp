// Puts the tutorial into the city and battle scenes.
#include "story/TutorialSetup.h"

#include "battle/BattleMapLoader.h"
#include "battle/BattleUIController.h"
#include "battle/JoystickScript.h"
#include "battle/MainBattleController.h"
#include "city/growth/NextLevelChecker.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/BattleStartPage.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/SelectBattleLocation.h"
#include "combat/units/UserAction.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "items/GetItemScript.h"
#include "story/BattleMapTutorialChecker.h"
#include "story/TutorialMethodControl.h"
#include "story/TutorialScript.h"

namespace {

constexpr const char* kBattleJoystickPath = "UICamera/UI/UICanvas/BattleUI/joystick";

// Searches two levels only. A root with the tag may hold its camera anywhere below it, but a
// tagged child of a root must carry the camera itself. The first match in root order wins, a
// tagged root without a camera still has its children checked, and the result is null when nothing
// matches.
engine::Camera* CameraTagged(const char* tag) {
    for (engine::GameObject* root : engine::World::Get().Roots()) {
        if (root->tag == tag)
            if (auto* camera = root->GetComponentInChildren<engine::Camera>(true)) return camera;
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (root->Child(i)->tag == tag)
                if (auto* camera = root->Child(i)->GetComponent<engine::Camera>()) return camera;
    }
    return nullptr;
}

// What the equipment and game-goal tutorials reach beyond the bindings: the upgrade result's OK and
// the pre-battle page's buttons the bindings leave alone (its way back and its emptying).
void AttachItemTutorialParts(TutorialScript& script) {
    if (engine::GameObject* ok = engine::World::Get().Find("UpperUICanvas/UpgradeAnimation/btnOK", true))
        script.btnUpgradeOk = ok->GetComponent<engine::Button>();
    // Emptied first so that a second call does not list the same buttons twice; without the page
    // the list stays empty.
    script.battleStartPageBtns.clear();
    if (BattleStartPage* page = FindInScene<BattleStartPage>())
        for (const char* name : {"TouchToMainForBattle", "DetachConsumables"})
            if (engine::GameObject* object = page->gameObject->FindChild(name))
                if (auto* button = object->GetComponent<engine::Button>()) script.battleStartPageBtns.emplace_back(button);
}

}  // namespace

// Creates the overlay, then links it both ways with the city's parts. A part that the scene lacks
// leaves its reference unset and the rest is still wired, so users of these references have to
// allow for null.
TutorialScript* AttachCityTutorial() {
    TutorialScript* script = TutorialScript::Create(false);
    engine::GameObject* root = script->gameObject;
    root->SetActive(false);  // the map loader shows it while a tutorial runs
    if (auto* loader = FindInScene<LocalMapLoader>()) {
        // An overlay the loader already holds gives way to the new one. The comparison with root
        // keeps the new overlay from being destroyed if the loader points at it already.
        if (engine::GameObject* old = loader->tutorialObj.Get(); old && old != root) engine::Destroy(old, 0.0f);
        loader->tutorialObj = root;
    }
    script->sct = FindInScene<SelectConstructionTile>();
    script->sbl = FindInScene<SelectBattleLocation>();
    script->nextLevelChecker = FindInScene<NextLevelChecker>();
    script->getItemScript = FindInScene<GetItemScript>();
    script->mainCamera = CameraTagged("MainCamera");

    auto* control = root->AddComponent<TutorialMethodControl>();
    control->tutorialScript = script;
    // Relies on Create having built the hole's button, since the reference is taken over here
    // once.
    control->btnTarget = script->btnTarget;
    control->uiCanvas = engine::World::Get().Find("UICanvas", true);
    if (LocalMapUIViewController* hud = FindInScene<LocalMapUIViewController>()) {
        control->btnUIGroup = hud->uIBtnGroup;
        control->informationPage = hud->informationObj;
        control->constructionPage = hud->constPageObj;
        control->storePage = hud->storePageObj;
        control->inventoryPage = hud->inventoryPageObj;
        // The script and the control share these two pages; the script's equipPageObj is the page
        // the control knows as inventoryPage.
        script->constPageObj = hud->constPageObj;
        script->equipPageObj = hud->inventoryPageObj;
    }
    if (BattleStartPage* page = FindInScene<BattleStartPage>()) control->battleStartPage = page->gameObject;
    AttachItemTutorialParts(*script);
    script->tutorialMethodControl = control;
    return script;
}

// The battle's counterpart of AttachCityTutorial: a BattleMapTutorialChecker is attached in place
// of the TutorialMethodControl, and the city-only references are not set.
TutorialScript* AttachBattleTutorial() {
    TutorialScript* script = TutorialScript::Create(true);
    engine::GameObject* root = script->gameObject;
    root->SetActive(false);  // the battle controller shows it while a tutorial runs
    if (auto* controller = FindInScene<MainBattleController>()) controller->tutorialObj = root;
    script->bml = FindInScene<BattleMapLoader>();
    // Read once, so the loader must have its enemy group by the time this runs.
    if (BattleMapLoader* loader = script->bml.Get()) script->enemyGroup = loader->enemyGroup;
    script->mainCamera = CameraTagged("MainCamera");
    auto* checker = root->AddComponent<BattleMapTutorialChecker>();
    checker->tutorialScript = script;
    // Taken from the script, so the camera search above has to come first.
    checker->mainCamera = script->mainCamera;
    engine::World& world = engine::World::Get();
    if (engine::GameObject* hero = world.Find("MainBattleScript/userGroup/userUnit", true))
        checker->userAction = hero->GetComponent<UserAction>();
    checker->joystickScript = FindInScene<JoystickScript>();
    // The action buttons of the HUD and their faces.
    const struct {
        const char* name;
        // Points at the checker's own field, so one loop can fill both fields of a row: for
        // "btnDash" the child's Button goes to checker->btnDash and its Image to
        // checker->btnDashImage.
        engine::Ref<engine::Button>* button;
        engine::Ref<engine::Image>* image;
    } controls[] = {{"btnAttack", &checker->btnAttack, &checker->btnAttackImage},
                    {"btnDash", &checker->btnDash, &checker->btnDashImage},
                    {"btnDefense", &checker->btnDefense, &checker->btnDefenseImage},
                    {"btnSkill", &checker->btnSkill, &checker->btnSkillImage}};
    engine::GameObject* joystick = world.Find(kBattleJoystickPath, true);
    for (const auto& control : controls) {
        // With no joystick object each of the four rows ends up null and logs its own warning,
        // instead of a null pointer being followed.
        engine::GameObject* object = joystick ? joystick->FindChild(control.name) : nullptr;
        if (!object) {
            engine::Log::Warning(std::string("전투 튜토리얼: 버튼 없음 ") + control.name);
            // Leaves this row's two fields untouched and goes on, so one missing button does not
            // cost the others.
            continue;
        }
        *control.button = object->GetComponent<engine::Button>();
        *control.image = object->GetComponent<engine::Image>();
    }
    if (auto* hud = FindInScene<BattleUIController>()) checker->whiteSpr = hud->whiteSpr;
    script->bmtc = checker;
    return script;
}
