// The game's name, as the window's title and the notices show it.
#pragma once

inline constexpr const char* kGameName = "시장과 영웅";
