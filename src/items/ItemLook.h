// How an item reads on a card or a list button, shared by the inventory page, the reveals and the
// healing prompt: the outline colour of its texts and its glow by rating, and its description text.
#pragma once

#include <string>

#include "engine/json/Json.h"
#include "engine/render/Color.h"

// Outline colour of an item's name and description by rating 1 to 5; any other rating reads as 1.
engine::Color RatingOutlineColor(int rating);
// An item button's background colour by rating (1 to 5; other ratings take 1's), drawn behind its sprite.
engine::Color RatingButtonColor(int rating);

// Background sprite of an item's list button and card by rating 1 to 5 (1 for any other).
std::string ItemButtonSprite(int rating);

// Glow of a rating on the box reveal's card (upgradeAura false) or the upgrade reveal's aura (true),
// ratings 2 to 5; any other rating logs "색 설정 문제" and gives a transparent black.
engine::Color RatingGlowColor(int rating, bool upgradeAura);

// The description of a skill item ("normal" or "ex"): in the skill table the first row whose key
// column equals `key` gives the format, with "{0}" replaced by the value of level `rating`; no row
// gives "".
std::string SkillDescription(const std::string& key, int rating);

// One line per entry of a record's "STAT" object with a non-empty key: the stat's description
// format with "{0}" replaced by the value, each line ending with a line break.
std::string StatDescription(const engine::Json& stat);

// What an item's card or button says under its name: the skill description for a skill, the stat
// lines for anything else. `key` is the catalogue key (the record's "KEY" before any "_").
std::string ItemDescription(const std::string& key, const engine::Json& record);

// The catalogue key of a record's "KEY": the part before the first "_" (the whole key without one).
std::string CatalogueKey(const std::string& recordKey);
