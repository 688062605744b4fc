// The levels a "RESEARCH" record holds, by the position of their line.
#pragma once

#include "engine/json/Json.h"

// The level stored at `position` (0-based) of a "RESEARCH" record: the level of line position + 1.
int ResearchLevelAt(const engine::Json& research, int position);
