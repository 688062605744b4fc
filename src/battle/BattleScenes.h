// The battle scene "MainBattle" and the battle's small templates.
#pragma once

// Registers the scene "MainBattle" and the battle's templates (smoke, minimap square, stand-in enemy).
void RegisterBattleScenes();
