// The wall clock as the game reads it; tests and headless runs inject a fake one.
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {
// Game time is UTC plus the local offset, read through one shared clock that is a system clock
// until another is set. A fake clock keeps its own milliseconds and moves with frames or on
// request.
std::shared_ptr<Clock>& CurrentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

int64_t Clock::EpochSeconds() const { return (UtcMillis() / 1000) + UtcOffsetSeconds(); }
int64_t Clock::EpochMillis() const { return UtcMillis() + UtcOffsetSeconds() * 1000; }

Clock& Clock::Current() { return *CurrentClock(); }
void Clock::Set(std::shared_ptr<Clock> clock) {
    // Null brings back a system clock. References from an earlier Current() may dangle afterwards.
    CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

int64_t SystemClock::UtcMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcOffsetSeconds() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

void FakeClock::Advance(double realSeconds) {
    if (followFrames) AddSeconds(realSeconds);
}

void FakeClock::AddSeconds(double seconds) {
    subMillis += seconds * 1000.0;
    // The fraction is carried over: two steps of 16.6 ms add 16, then 17 with 0.2 left.
    double whole = std::floor(subMillis);
    millis += static_cast<int64_t>(whole);
    subMillis -= whole;
}

}  // namespace engine
