// The small scene-building components: enable logger, spinner, early main page, placeholders.
#include "core/shell/SceneTestScripts.h"

#include "core/shell/AppServices.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

// Independent scene components that share no state with one another. Each of the two singletons
// takes its instance as it comes up and gives it back in OnDestroy. On the main page, opening the
// store or the inventory hides the button group, and TouchToMain is the way back: it hides both
// pages, so it need not know which one was open.
void EnableChecker::OnEnable() { engine::Log::Info("작동"); }
void EnableChecker::OnDisable() { engine::Log::Info("해제"); }

void Rotate::Start() { angle = transform().localEulerAngles; }

// Scaling by the frame's time keeps the speed independent of frame rate: a 0.02 s frame adds 2
// degrees. The whole stored vector is written back, so a rotation set elsewhere after Start is
// overwritten.
void Rotate::Update() {
    angle.y += engine::Time::deltaTime * kDegreesPerSecond;
    transform().localEulerAngles = angle;
}

void MainPageScript::Start() {
    ClaimFirst(this);
    EndSceneLoading();
}

void MainPageScript::OnDestroy() { ReleaseInstance(this); }

void MainPageScript::TouchBtnBattleStart() {
    if (engine::World* world = engine::World::Current()) world->LoadScene(kBattleSceneName);
}

void MainPageScript::TouchBtnStorePage() {
    if (uIBtnGroup) uIBtnGroup->SetActive(false);
    if (storePageObj) storePageObj->SetActive(true);
}

void MainPageScript::TouchBtnInventoryPage() {
    if (uIBtnGroup) uIBtnGroup->SetActive(false);
    if (inventoryPageObj) inventoryPageObj->SetActive(true);
}

void MainPageScript::TouchToMain() {
    if (uIBtnGroup) uIBtnGroup->SetActive(true);
    if (storePageObj) storePageObj->SetActive(false);
    if (inventoryPageObj) inventoryPageObj->SetActive(false);
}

void PreLoadObject::Awake() { ClaimFirst(this); }

void PreLoadObject::OnDestroy() { ReleaseInstance(this); }
