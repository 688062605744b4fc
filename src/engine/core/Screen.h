// The size of the screen the game draws to, in pixels (origin top left, y down).
#pragma once

namespace engine {

struct Screen {
    static inline int width = 1600;   // the low preset of a 2400 x 1080 phone
    static inline int height = 720;
    static inline int targetFrameRate = 60;
};

}  // namespace engine
