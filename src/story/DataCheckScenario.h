// The data check of the scenario scripts: every script the dialogue scene can choose parses, calls
// only commands it knows with their numbers of arguments, names only pictures and sounds that exist,
// never leaves a spoken line waiting behind a paused reader, and ends with a command that leaves.
#pragma once

#include <set>
#include <string>
#include <vector>

// The names of every script the dialogue scene can choose ("tutorial_0" .. "boss10_ilsang").
std::vector<std::string> StoryScriptNames();

// The sound names the scripts may play: music ("bgm") and effects ("sfx").
struct ScenarioSounds {
    std::set<std::string> music;
    std::set<std::string> effects;
};
// The shipped sound tables' names.
ScenarioSounds ShippedScenarioSounds();

// Checks one script's text; appends one Korean line per problem, naming the script and the line.
void CheckScenarioText(const std::string& scriptName, const std::string& text, const ScenarioSounds& sounds,
                       std::vector<std::string>& problems);
// Checks every shipped script (a missing one is a problem too).
void CheckScenarioScripts(std::vector<std::string>& problems);
