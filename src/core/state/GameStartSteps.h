// The start-up steps of the floors above core that the game state runs at fixed points of its start.
#pragma once

// The item tables, the hero's stats, the city's figures and the first items are work of the floors
// above core; the composition root (src/app) installs the one set that does them in the game's order.
// Without it the game state starts with its own steps only.
class GameStartSteps {
public:
    virtual ~GameStartSteps() = default;

    // The installed set, or null.
    static GameStartSteps* Installed();
    // Installs `steps` (kept, not owned; null removes the set).
    static void Install(GameStartSteps* steps);

    // InitSetting, after the research table: the item stat-code table.
    virtual void LoadItemStatCodes() = 0;
    // After the money is read from the player record: the city's safety and population, the hero's
    // worn set, skills and stat keys, the item and skill tables (not in a debug battle), the hero's health.
    virtual void LoadUserFigures() = 0;
    // After the build queue and the ruins: the first items of a new game, the first skills of an old save.
    virtual void GrantFirstItems() = 0;
    // The late start: the hero's stats, the city's totals and satisfaction ...
    virtual void LateCityFigures() = 0;
    // ... and after the welcome news, the map and camera limits.
    virtual void LateMapLimits() = 0;
};
