// When a local save of the player's progress is due: a burst of changes costs one write.
#include "core/save/SaveCoalescer.h"

void SaveCoalescer::Request(double now) {
    if (!dueAt) dueAt = now + delay;
}

bool SaveCoalescer::TakeDue(double now) {
    if (!dueAt || now < *dueAt) return false;
    dueAt.reset();
    return true;
}
