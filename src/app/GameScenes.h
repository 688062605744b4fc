// The composition root of the game: every scene registered under its name, the scene the app starts
// with, and the long-lived managers the scenes read, made the way the app makes them.
#pragma once

#include <string>

// Registers every scene of the game under its name ("Splash", "Title", "LocalMap", "MainBattle", ...).
void RegisterGameScenes();
// Registers the city scene "LocalMap" and the battle scene it leads to.
void RegisterCityScenes();
// The scene the app starts with: the splash.
std::string FirstSceneName();
// Makes each persistent manager that is missing (GameManager on its own object, the clock, the
// construction singleton, the hero's stats, the battle state, save, cloud, network, popups, app flags).
void EnsureGameManagers();
