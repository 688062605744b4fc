// The game's scenes and the first one the app starts.
#pragma once

#include <string>

// Registers every scene of the game under its name ("Title", "LocalMap", ...).
void RegisterGameScenes();
// The scene the app starts with.
std::string FirstSceneName();
