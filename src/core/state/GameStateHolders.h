// The objects that carry one game's state across scenes: the managers of the floors above core
// mark their objects here, so a full data reset can take them all down without knowing them.
#pragma once

namespace engine {
class GameObject;
}

// Marks `holder` as carrying game state until it is destroyed (marking it twice changes nothing).
void HoldGameState(engine::GameObject* holder);
// Destroys every marked holder that still stands, in the order they were marked, and forgets them.
void DestroyGameStateHolders();
