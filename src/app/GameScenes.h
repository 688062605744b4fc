// The composition root of the game: every scene registered under its name, the scene the app starts
// with, and the long-lived managers the scenes read, made the way the app makes them.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

// Registers every scene of the game under its name ("Splash", "Title", "LocalMap", "MainBattle", ...).
void RegisterGameScenes();
// Registers the city scene "LocalMap" and the battle scene it leads to.
void RegisterCityScenes();
// Installs the data checks of the floors above core into the data check (the enemy figures).
void InstallGameDataChecks();
// The scene the app starts with: the splash.
std::string FirstSceneName();
// Makes each persistent manager that is missing (the game state on its own object, the clock, the
// construction singleton, the hero's stat computation, the battle state, save, cloud, network,
// popups, app flags).
void EnsureGameManagers();
// The game state's object: GameManager (which loads the save at once) with the owners that live and
// die with it (the news queue, the item catalogue, the hero's stats, the city economy), and the
// start-up steps of the floors above core installed. Its start runs on the next frame.
engine::GameObject* MakeGameState();
