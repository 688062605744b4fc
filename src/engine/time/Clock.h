// The wall clock as the game reads it; tests and headless runs inject a fake one.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcMillis() const = 0;
    // Offset of local time from UTC in seconds.
    virtual int64_t UtcOffsetSeconds() const = 0;
    // Called by the loop with the real seconds of each frame (a fake clock may follow them).
    virtual void Advance(double /*realSeconds*/) {}

    // The game's epoch seconds: whole seconds, truncated, from 1970-01-01 00:00 to the local present time.
    int64_t EpochSeconds() const;
    // The same in milliseconds.
    int64_t EpochMillis() const;

    // The clock the game reads (a system clock unless one was injected).
    static Clock& Current();
    static void Set(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock {
public:
    int64_t UtcMillis() const override;
    int64_t UtcOffsetSeconds() const override;
};

// A clock under test control. By default it moves on with the frames the loop runs.
class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t epochSeconds = 1767225600, int64_t utcOffsetSeconds = 0)
        : millis(epochSeconds * 1000), offset(utcOffsetSeconds) {}
    int64_t UtcMillis() const override { return millis; }
    int64_t UtcOffsetSeconds() const override { return offset; }
    void Advance(double realSeconds) override;

    void SetEpochSeconds(int64_t seconds) {
        millis = seconds * 1000;
        subMillis = 0.0;
    }
    void AddSeconds(double seconds);
    // When false the clock stands still unless a test moves it.
    void SetFollowFrames(bool follow) { followFrames = follow; }

private:
    int64_t millis;
    int64_t offset;
    double subMillis = 0.0;
    bool followFrames = true;
};

}  // namespace engine
