// The words the game's sprite keys are made of, with the look each gives a procedural sprite.
#pragma once

// Registers the game's sprite words with the engine's sprite shapes (again: same looks, same order).
void RegisterGameSprites();
