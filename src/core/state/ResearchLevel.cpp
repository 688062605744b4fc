// The levels a "RESEARCH" record holds, by the position of their line.
#include "core/state/ResearchLevel.h"

#include <string>
#include <vector>

int ResearchLevelAt(const engine::Json& research, int position) {
    const std::vector<std::string> keys = research.Keys();
    if (position < 0 || position >= static_cast<int>(keys.size())) return 0;
    return research[keys[position]].AsInt();
}
