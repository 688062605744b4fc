// The story scenes built by code: "DialogueScene" (a scenario with portraits, text box, fades and the
// ending title) and "Ending".
#pragma once

// Builds the dialogue scene's objects: the cameras, the canvas and the reader with its command set.
void BuildDialogueScene();
// Builds the ending scene.
void BuildEndingScene();
// Registers both scenes under their names.
void RegisterStoryScenes();
