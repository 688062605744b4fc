// The tile key split into its parts, and the small rules on it (rotation, ruin refund, open area).
#include "city/map/TileKey.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/state/GameMath.h"

namespace {

// Takes tile keys apart and answers small questions about them without touching any tile or shared
// state. A key is one class character, a detail, and optionally an underscore with a variation and
// a colon with further text. The remaining functions turn directions into angles and back, work
// out a refund and the open area, and name tile objects.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Opening step by city level: index = "CITY_LEVEL".
constexpr std::array<int, 11> kOpenStepByLevel{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};

}  // namespace

// "r1_0" gives class "r", detail "1", variation "0". Without an underscore, as in "w0101", the
// variation is also "0", and only hasVariation tells the two apart. An empty key leaves class and
// detail empty.
ParsedTileKey ParseTileKey(std::string_view key) {
    ParsedTileKey parsed;
    const size_t underscore = key.find('_');
    if (underscore == std::string_view::npos) {
        if (!key.empty()) {
            parsed.tileClass = std::string(key.substr(0, 1));
            parsed.detail = std::string(Trim(key.substr(1)));
        }
        parsed.variation = "0";
        return parsed;
    }
    const std::string_view head = key.substr(0, underscore);
    if (!head.empty()) {
        parsed.tileClass = std::string(head.substr(0, 1));
        parsed.detail = std::string(Trim(head.substr(1)));
    }
    std::string_view tail = key.substr(underscore + 1);
    // Without a colon find returns npos, and substr then keeps the whole tail.
    tail = tail.substr(0, tail.find(':'));
    parsed.variation = std::string(tail);
    parsed.hasVariation = true;
    return parsed;
}

std::string CatalogueKeyOf(std::string_view tileKey) { return std::string(tileKey.substr(0, tileKey.find(':'))); }

// The dy term is 180 for up (-1) and 0 for down or level, so up gives 0, right 90, down 180 and
// left 270. Only these four unit steps are matched by DirectionFromAngle.
int AngleFromDirection(glm::ivec2 direction) {
    const int dx = direction.x;
    const int dy = direction.y;
    return 180 - dy * (dy - 1) * 90 - dx * 90;
}

std::optional<glm::vec2> DirectionFromAngle(int angle) {
    switch (angle) {
        case 0: return glm::vec2(0.0f, -1.0f);
        case 90: return glm::vec2(1.0f, 0.0f);
        case 180: return glm::vec2(0.0f, 1.0f);
        case 270: return glm::vec2(-1.0f, 0.0f);
        default: return std::nullopt;
    }
}

// The roll is a percentage: material 50 with roll 30 refunds 15.
int RuinRefund(int material, int roll) {
    const float refund = static_cast<float>(material) * 0.01f * static_cast<float>(roll);
    return RoundHalfEven(refund);
}

// Each step frees four columns and two rows on every side. Level 3 is step 2, so a 50 by 30 map
// opens from 12 to 38 and from 6 to 24; from level 9 the margins are 0. Levels outside the table
// are held to its ends.
OpenArea OpenAreaForLevel(int cityLevel, int mapX, int mapY) {
    const int level = std::clamp(cityLevel, 0, static_cast<int>(kOpenStepByLevel.size()) - 1);
    const int step = kOpenStepByLevel[static_cast<size_t>(level)];
    OpenArea area;
    area.minX = (5 - step) * 4;
    area.maxX = mapX - area.minX;
    area.minY = (5 - step) * 2;
    area.maxY = mapY - area.minY;
    return area;
}

// Rows count downward while the grid's y axis points up, hence the minus: column 3, row 2 is "(3,
// -2, 0)".
std::string TileObjectName(int x, int y) { return fmt::format("({}, {}, 0)", x, -y); }

bool IsGroundKey(std::string_view key) {
    if (key == "e0" || key == "edestroy") return true;
    return key.size() == 4 && key.substr(0, 3) == "e0_" && key[3] >= '0' && key[3] <= '9';
}

// Needs all four flags, so a bare "w" is not a road here.
bool IsRoadKey(std::string_view key) {
    if (key.size() != 5 || key[0] != 'w') return false;
    return std::all_of(key.begin() + 1, key.end(), [](char c) { return c == '0' || c == '1'; });
}
