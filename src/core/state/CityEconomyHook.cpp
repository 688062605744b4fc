// The city economy as the floors below the city reach it.
#include "core/state/CityEconomyHook.h"

CityEconomyHook* CityEconomyHook::instance = nullptr;
