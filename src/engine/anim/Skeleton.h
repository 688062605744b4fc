// The skeleton component: plays named animations on numbered tracks, queues and cross-fades them, and
// delivers their timed events, starts, completions and ends to listeners during its update.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/SkeletonData.h"
#include "engine/scene/Component.h"

namespace engine {

// One animation playing (or queued) on a track. Returned by SetAnimation / AddAnimation; the settings
// may be changed right after (`entry->mixDuration = 0`).
class TrackEntry {
public:
    const AnimationData* animation = nullptr;  // null for the empty animation
    int trackIndex = 0;
    bool loop = false;
    float mixDuration = 0.0f;  // seconds over which it fades in over the previous animation
    float timeScale = 1.0f;    // speed of this entry on top of the skeleton's
    // Queued entries: the previous entry's track time at which this one begins.
    float delay = 0.0f;

    const std::string& AnimationName() const;
    // Seconds played since it began (times its speed).
    double TrackTime() const { return trackTime; }
    // Where it is in its animation: looping entries wrap, others stop at the end.
    float AnimationTime() const;
    float Duration() const { return animation ? animation->duration : 0.0f; }
    // Played to its end at least once.
    bool IsComplete() const { return animation && trackTime + 1e-6 >= animation->duration; }

private:
    friend class Skeleton;
    double trackTime = 0.0;
    float delayLeft = 0.0f;    // an entry added to an empty track waits this long
    bool applied = false;      // its first step ran (events at its very start fired)
    int64_t madeInFrame = -1;  // a new entry does not move in the frame it was made
};

// A listener's owner may be given: once the owner is destroyed the listener is no longer called.
class Skeleton : public Component {
public:
    using EventListener = std::function<void(const TrackEntry& entry, const AnimationEvent& event)>;
    using EntryListener = std::function<void(const TrackEntry& entry)>;

    Skeleton() = default;
    // Loads data/anim/<key>.json (logged when missing; the skeleton then plays nothing).
    explicit Skeleton(std::string_view key);
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* Data() const { return data.get(); }
    // The animation of that name in the data, or null.
    const AnimationData* FindAnimation(std::string_view name) const;
    // Seconds of the named animation; 0 (logged) when there is none.
    float AnimationDuration(std::string_view name) const;

    // Speed of this skeleton's animations, on top of the global time scale.
    float timeScale = 1.0f;

    // Plays `name` on `track` from its start, replacing what the track plays and dropping its queue.
    // A name the data lacks is logged and changes nothing (null is returned).
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues `name` after the last entry of `track`: with delay <= 0 it begins when that entry ends
    // (looping ones: at the end of the pass then running) plus `delay`; with delay > 0 once that entry
    // has played `delay` seconds. On an empty track it begins after `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    // Fades the track out to nothing over `mixDuration` (its current animation ends now).
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    // Ends what the track plays and drops its queue at once.
    void ClearTrack(int track);
    void ClearTracks();

    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // Name of the animation the track plays now ("" when none).
    const std::string& CurrentAnimationName(int track) const;

    // Skins: by name from the data (logged and left unchanged when missing), or a combined one.
    bool SetSkin(std::string_view name);
    void SetSkin(const Skin& skin);
    const Skin& CurrentSkin() const { return skin; }
    // Slots go back to their set-up colours (the skin still applies).
    void SetSlotsToSetupPose();

    // Listeners, called synchronously during the update (or in SetAnimation for starts and ends).
    // Each returns an id for RemoveListener.
    int AddEventListener(EventListener listener, Ref<Object> owner = nullptr);
    int AddStartListener(EntryListener listener, Ref<Object> owner = nullptr);
    // Each pass played to its end.
    int AddCompleteListener(EntryListener listener, Ref<Object> owner = nullptr);
    // The entry stopped being the track's current one (replaced, cleared, or the next queued one began).
    int AddEndListener(EntryListener listener, Ref<Object> owner = nullptr);
    void RemoveListener(int id);

    // Moves every track on by `seconds` of game time (times `timeScale`); 0 only fires what is due now.
    void Advance(float seconds);
    void Update() override;

    // --- The drawn figure ---
    struct DrawnSlot {
        std::string name;
        glm::vec2 position{0.0f};  // centre, in the figure's units (y up), before the object's transform
        float rotation = 0.0f;     // degrees
        glm::vec2 size{0.0f};
        glm::vec4 color{1.0f};
    };
    // Slots posed by the current animations (upper tracks over lower ones, faded in by their mix), tinted.
    std::vector<DrawnSlot> Pose() const;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
        std::shared_ptr<TrackEntry> mixingFrom;  // drawn under the current one while it fades in
        double mixTime = 0.0;
    };
    enum class ListenerKind { Event, Start, Complete, End };
    struct Listener {
        int id;
        ListenerKind kind;
        Ref<Object> owner;
        bool hasOwner;
        EventListener onEvent;
        EntryListener onEntry;
        bool removed = false;
    };

    Track* TrackAt(int track, bool create);
    const AnimationData* Require(std::string_view name) const;
    std::shared_ptr<TrackEntry> NewEntry(int track, const AnimationData* animation, bool loop, float mix);
    void Replace(Track& t, std::shared_ptr<TrackEntry> entry);
    void AdvanceTrack(int index, double seconds);
    // Fires events and completions of `entry` between track times a and b; false when the track's
    // current entry changed meanwhile (a listener played something else).
    bool FireBetween(int index, const std::shared_ptr<TrackEntry>& entry, double a, double b);
    int AddListener(ListenerKind kind, EventListener onEvent, EntryListener onEntry, Ref<Object> owner);
    void NotifyEntry(ListenerKind kind, const TrackEntry& entry);
    void NotifyEvent(const TrackEntry& entry, const AnimationEvent& event);

    std::shared_ptr<const SkeletonData> data;
    std::vector<Track> tracks;
    Skin skin;
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    int notifying = 0;
};

}  // namespace engine
