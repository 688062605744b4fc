// The research record as the game reads it: ten levels by position, and the tables read by a level.
#pragma once

#include <array>
#include <cstddef>

// Research lines of "dataCSV/researchList" (rows 1 to 10): line n's level is at position n - 1 of
// the player record's "RESEARCH".
inline constexpr int kResearchLineCount = 10;
// A line whose maximum is this has its own price for each level, in the columns after the first price.
inline constexpr int kResearchMaxWithLevelPrices = 5;

// Positions in the research record: the buildings' hit points in battle (line 1), the build time
// (line 2), the people a battle-map building loses (line 7) and the hero's HP recovery (line 8).
inline constexpr int kBuildingHpResearchPosition = 0;
inline constexpr int kBuildTimeResearchPosition = 1;
inline constexpr int kPeopleResearchPosition = 6;
inline constexpr int kHpRecoveryResearchPosition = 7;
// Build-time factors by the level (0..5) of the build-time research.
inline constexpr std::array<float, 6> kReduceAffi{1.0f, 0.96f, 0.92f, 0.88f, 0.84f, 0.8f};

// A table the game indexes by the level of one research line: the line's maximum must stay inside it.
struct ResearchLevelTable {
    int position;        // of the line in the research record
    size_t entries;      // levels 0 .. entries - 1
    const char* reader;  // what reads it, for the data check's message
};
inline constexpr ResearchLevelTable kResearchLevelTables[] = {
    {kBuildTimeResearchPosition, kReduceAffi.size(), "건설 시간 계수"},
};
