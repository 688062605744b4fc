// The game's words that the engine looks things up by: sprite words, link names, collision layer names.
#pragma once

// Registers the game's sprite words, its links (community, terms, privacy) and the names of its
// collision layers with the engine. Calling it again changes nothing; every start of a game world calls it.
void RegisterGameVocabulary();
