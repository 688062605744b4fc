// The battle camera's post-processing.
#include "battle/MainBattleCameraController.h"

#include "core/clock/TimeController.h"
#include "core/state/MainManager.h"
#include "engine/render/PostProcessVolume.h"

// Hands this camera's post-process volume, if it has one, to the game clock and then reads the
// graphics setting. Without a clock it stops before both, and the flag keeps its value.
void MainBattleCameraController::Start() {
    TimeController* clock = TimeController::Instance();
    if (!clock) return;
    if (auto* volume = gameObject->GetComponent<engine::PostProcessVolume>()) clock->postProcessing = volume;
    SetPostProcessing();
}

void MainBattleCameraController::SetPostProcessing() {
    postProcessingEnabled = MainManager::Instance() && MainManager::Instance()->enablePP;
}
