// What the build queue tells the construction page while one stands; the page registers itself.
#pragma once

class BuildQueuePage {
public:
    // The page that stands, or null.
    static inline BuildQueuePage* current = nullptr;

    virtual ~BuildQueuePage() = default;
    // The player paid `material` for a construction just started.
    virtual void MaterialSpent(int material) = 0;
    // Row `order` was appended to the queue.
    virtual void RowQueued(int order) = 0;
    // A construction's site stands; isAutomatic false for one the player started on the page.
    virtual void ConstructionStarted(bool isAutomatic) = 0;
    // Row `order` completed: its `power` is given back and the row leaves the queue.
    virtual void RowCompleted(int order, int power) = 0;
};
