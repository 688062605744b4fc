// The battle scene "MainBattle". Until the battle itself is in the game, the scene is a stand-in that
// takes the loading page's hand-over and brings the player straight back to the city.
#pragma once

// Registers the scene "MainBattle" with the scene registry.
void RegisterBattleScenes();
