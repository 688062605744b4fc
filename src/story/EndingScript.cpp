// The ending scene's component: the game's time runs at its normal pace there.
#include "story/EndingScript.h"

#include "engine/time/Time.h"

void EndingScript::Start() { engine::Time::timeScale = 1.0f; }
