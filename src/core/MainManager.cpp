// App-wide flags and helpers.
#include "core/MainManager.h"

MainManager* MainManager::instance = nullptr;
