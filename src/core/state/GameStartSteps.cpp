// The start-up steps of the floors above core that the game state runs at fixed points of its start.
#include "core/state/GameStartSteps.h"

namespace {
GameStartSteps* installedSteps = nullptr;
}

GameStartSteps* GameStartSteps::Installed() { return installedSteps; }

void GameStartSteps::Install(GameStartSteps* steps) { installedSteps = steps; }
