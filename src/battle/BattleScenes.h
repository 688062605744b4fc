// The battle scene "MainBattle": it takes the loading page's hand-over and brings the player straight
// back to the city.
#pragma once

// Registers the scene "MainBattle" with the scene registry.
void RegisterBattleScenes();
