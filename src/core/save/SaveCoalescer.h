// When a local save of the player's progress is due: a burst of changes costs one write.
#pragma once

#include <optional>

// Seconds between the first change of a burst and its save: every change is on disk this soon after it.
inline constexpr double kProgressSaveDelaySeconds = 1.0;

// The first change of a burst sets the save `delay` seconds ahead; later changes join it and never push
// it back, so a steady stream of changes is still written once per delay.
class SaveCoalescer {
public:
    explicit SaveCoalescer(double delay = kProgressSaveDelaySeconds) : delay(delay) {}

    // A change at `now` (seconds on any steady measure).
    void Request(double now);
    // True once when the requested save is due at `now`; the coalescer then waits for the next change.
    bool TakeDue(double now);
    // A change waits for its save.
    bool Pending() const { return dueAt.has_value(); }
    // A save written by other means took the waiting changes along.
    void Clear() { dueAt.reset(); }

private:
    double delay;
    std::optional<double> dueAt;
};
