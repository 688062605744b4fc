// The terms and privacy page the title shows until the player accepts it once.
#pragma once

#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"

class TitleScript;

// The title's texts from data/title/titleTexts; a missing or broken file is logged and the built-in
// texts are used.
engine::Json LoadTitleTexts();
// A text of the title by key, with the built-in text when the table lacks it.
std::string TitleText(const engine::Json& texts, const char* key);

// Builds the page under `canvas` (inactive) with its buttons "ShowTerm", "ShowPolicy" and "AcceptPolicy".
engine::GameObject* BuildPolicyPage(engine::GameObject* canvas, TitleScript* title, const engine::Json& texts);
