// The city scene "LocalMap" and the long-lived managers it needs when it is entered directly.
#pragma once

// Registers the scene "LocalMap" (and the battle scene it leads to) with the scene registry.
void RegisterCityScenes();
// Makes each persistent manager that is missing (GameManager on its own object, the clock, the
// construction singleton, the hero's stats, the battle state, save, cloud, network, popups, app flags).
void EnsureGameManagers();
// Builds the city scene's objects into the active scene (what the registered builder runs).
void BuildLocalMapScene();
