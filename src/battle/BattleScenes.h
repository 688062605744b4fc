// The battle scene "MainBattle" and the battle's small templates.
#pragma once

// Registers the scene "MainBattle" and the battle's templates (smoke, minimap square, stand-in enemy).
void RegisterBattleScenes();

// Builds the battle scene itself (the camera rig, the map, the HUD, the hero and the enemies' parent).
void BuildMainBattleScene();
