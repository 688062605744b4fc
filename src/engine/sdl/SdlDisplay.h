// Whether SDL's video runs on a real display (not a stand-in driver that draws nowhere).
#pragma once

#include <string>

namespace engine {

// After a window was opened: false, with the driver's name in `driver`, when SDL fell back to a
// video driver that shows nothing ("offscreen", "dummy", "evdev") without being asked to.
bool WindowIsOnADisplay(std::string& driver);

}  // namespace engine
