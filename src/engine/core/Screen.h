// The size of the screen the game draws to, in pixels (origin top left, y down).
#pragma once

namespace engine {

struct Screen {
    static inline int width = 1600;  // the low preset of a 2400 x 1080 phone
    static inline int height = 720;
    static inline int targetFrameRate = 60;
    // The display the game runs on (a 2400 x 1080 phone unless the platform says otherwise).
    static inline int displayWidth = 2400;
    static inline int displayHeight = 1080;
    // The graphics quality preset in use (0 low ... 4 high) and whether the game asked for full screen.
    static inline int qualityLevel = 0;
    static inline bool fullScreen = false;

    // The resolution the game asks for. Headless runs take it as the screen size; a window keeps the
    // size the player gave it (the renderer follows the window).
    static void SetResolution(int newWidth, int newHeight, bool full) {
        if (newWidth <= 0 || newHeight <= 0) return;
        width = newWidth;
        height = newHeight;
        fullScreen = full;
    }
};

}  // namespace engine
