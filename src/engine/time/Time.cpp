// Frame time: scaled and unscaled delta, the global time scale, the fixed step and the frame count.
#include "engine/time/Time.h"

namespace engine {

float Time::deltaTime = 0.0f;
float Time::unscaledDeltaTime = 0.0f;
float Time::timeScale = 1.0f;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.0f / 3.0f;
int Time::maxFixedStepsPerFrame = 8;
double Time::time = 0.0;
double Time::unscaledTime = 0.0;
double Time::fixedTime = 0.0;
int64_t Time::frameCount = 0;
bool Time::inFixedStep = false;

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    maxFixedStepsPerFrame = 8;
    time = unscaledTime = fixedTime = 0.0;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace engine
