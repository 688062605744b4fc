// The skeleton component: tracks, queues, mixes, timed events and the posed figure.
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Plays animations on numbered tracks and turns them into placed, coloured slots to draw. A track
// holds a current entry, a queue and at most one older entry that is being mixed out; the calls
// that play something put entries there, and Replace makes the switch. Each update moves track
// time on, reports the events and completions it passes, and hands leftover time to the next
// queued entry. Pose only reads that state, so it can be called at any point between updates.
// Listeners run in the middle of this work and may change the tracks, which is why tracks are
// looked up again by index after a call.
constexpr double kTimeEpsilon = 1e-6;  // float frame steps summed in double may fall a hair short
constexpr int kMaxTracks = 16;
constexpr int64_t kMaxPassesPerStep = 10000;  // a very short looping animation in a long frame
const std::string kNoName;
}  // namespace

// --- TrackEntry ---

const std::string& TrackEntry::AnimationName() const { return animation ? animation->name : kNoName; }

// Track time keeps growing while this folds it into the animation: with a duration of 1, track
// time 2.5 gives 0.5 when looping and 1, the last frame, when not.
float TrackEntry::AnimationTime() const {
    if (!animation || animation->duration <= 0.0f) return 0.0f;
    double d = animation->duration;
    if (!loop) return static_cast<float>(std::min(trackTime, d));
    return static_cast<float>(std::fmod(trackTime, d));
}

// --- Set-up ---

Skeleton::Skeleton(std::string_view key) { SetData(SkeletonData::Load(key)); }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }

void Skeleton::SetData(std::shared_ptr<const SkeletonData> newData) {
    data = std::move(newData);
    // Entries point into the old data with raw pointers, so they cannot stay on the tracks. They
    // go without an End notice, and the listeners stay registered.
    tracks.clear();
    skin = Skin();
    if (data)
        if (const Skin* initial = data->FindSkin("default")) skin = *initial;
}

const AnimationData* Skeleton::FindAnimation(std::string_view name) const {
    return data ? data->FindAnimation(name) : nullptr;
}

float Skeleton::AnimationDuration(std::string_view name) const {
    const AnimationData* animation = Require(name);
    return animation ? animation->duration : 0.0f;
}

// Logs the missing name and returns null. A result that is not null also proves that `data` is
// set, which SetAnimation and AddAnimation rely on when they ask it for the mix time.
const AnimationData* Skeleton::Require(std::string_view name) const {
    const AnimationData* animation = FindAnimation(name);
    if (!animation) {
        std::string owner = gameObject ? gameObject->name : std::string("?");
        Log::Errorf("{}의 스켈레톤({})에 애니메이션 '{}'이(가) 없습니다", owner, data ? data->key : "데이터 없음",
                    name);
    }
    return animation;
}

// --- Tracks ---

Skeleton::Track* Skeleton::TrackAt(int track, bool create) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Errorf("애니메이션 트랙 번호 {}은(는) 0~{} 밖입니다", track, kMaxTracks - 1);
        return nullptr;
    }
    if (static_cast<size_t>(track) >= tracks.size()) {
        if (!create) return nullptr;
        // Growing the list may move every track, so a Track pointer or reference taken earlier
        // must not be used after this.
        tracks.resize(static_cast<size_t>(track) + 1);
    }
    return &tracks[static_cast<size_t>(track)];
}

std::shared_ptr<TrackEntry> Skeleton::NewEntry(int track, const AnimationData* animation, bool loop, float mix) {
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = animation;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->mixDuration = mix;
    // AdvanceTrack compares this stamp with the current frame and gives a new entry no time in the
    // frame it was made, so its first frame is shown.
    entry->madeInFrame = Time::frameCount;
    return entry;
}

// `t` must be an element of `tracks`, because its index is worked out from its address.
void Skeleton::Replace(Track& t, std::shared_ptr<TrackEntry> entry) {
    int index = static_cast<int>(&t - tracks.data());
    std::shared_ptr<TrackEntry> old = t.current;
    t.current = entry;
    // Only one older entry is kept: a switch in the middle of a mix drops the one that was already
    // fading. An empty entry has no pose to fade from, so it is not kept.
    t.mixingFrom = old && old->animation ? old : nullptr;
    t.mixTime = 0.0;
    // Listeners may play other animations (even on new tracks): look the track up again after each.
    if (old) NotifyEntry(ListenerKind::End, *old);
    // If the End listener has already put something else on the track, this entry never became the
    // one playing and its Start is not reported.
    if (entry && tracks[static_cast<size_t>(index)].current == entry) NotifyEntry(ListenerKind::Start, *entry);
}

std::shared_ptr<TrackEntry> Skeleton::SetAnimation(int track, std::string_view name, bool loop) {
    const AnimationData* animation = Require(name);
    if (!animation) return nullptr;
    Track* t = TrackAt(track, true);
    if (!t) return nullptr;
    auto entry = NewEntry(track, animation, loop, data->Mix(t->current ? t->current->animation : nullptr, animation));
    // Queued entries were never started, so they are dropped without any notice.
    t->queue.clear();
    Replace(*t, entry);
    return entry;
}

std::shared_ptr<TrackEntry> Skeleton::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const AnimationData* animation = Require(name);
    if (!animation) return nullptr;
    Track* t = TrackAt(track, true);
    if (!t) return nullptr;
    std::shared_ptr<TrackEntry> last = t->queue.empty() ? t->current : t->queue.back();
    auto entry = NewEntry(track, animation, loop, data->Mix(last ? last->animation : nullptr, animation));
    if (!std::isfinite(delay)) delay = 0.0f;
    // With nothing to wait behind, the entry becomes current at once and its Start is reported
    // now; only its track time is held back, by `delayLeft`.
    if (!last) {
        entry->delayLeft = std::max(delay, 0.0f);
        Replace(*t, entry);
        return entry;
    }
    if (delay <= 0.0f) {
        // Counted in the last entry's own track time: from its end, or the end of the pass it is in.
        double played = last == t->current ? last->trackTime : 0.0;
        double d = last->Duration();
        double end = played;
        // For a loop of duration 1 that has played 2.3, the pass ends at 3, so a delay of -0.2
        // switches at 2.8. The epsilon counts a pass that is a hair short as finished. An entry
        // that does not loop and is already past its end gives the time it has reached, so the
        // switch comes at the next advance.
        if (d > 0.0) end = last->loop ? d * (1.0 + std::floor((played + kTimeEpsilon) / d)) : std::max(d, played);
        delay = static_cast<float>(std::max(0.0, end + delay));
    }
    // Measured on the previous entry's track time from zero, not from the moment of this call.
    entry->delay = delay;
    t->queue.push_back(entry);
    return entry;
}

std::shared_ptr<TrackEntry> Skeleton::SetEmptyAnimation(int track, float mixDuration) {
    Track* t = TrackAt(track, true);
    if (!t) return nullptr;
    // An entry without an animation lets the old pose fade out over the mix time. It stays current
    // afterwards, so GetCurrent still returns it, with an empty name.
    auto entry = NewEntry(track, nullptr, false, std::max(mixDuration, 0.0f));
    t->queue.clear();
    Replace(*t, entry);
    return entry;
}

void Skeleton::ClearTrack(int track) {
    Track* t = TrackAt(track, false);
    if (!t) return;
    // The track is emptied before End is reported, so an animation that a listener starts on it is
    // not wiped. Nothing is mixed out: the pose goes at once.
    std::shared_ptr<TrackEntry> old = std::move(t->current);
    t->current.reset();
    t->queue.clear();
    t->mixingFrom.reset();
    if (old) NotifyEntry(ListenerKind::End, *old);
}

void Skeleton::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks.size()); ++i) ClearTrack(i);
}

std::shared_ptr<TrackEntry> Skeleton::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
    return tracks[static_cast<size_t>(track)].current;
}

const std::string& Skeleton::CurrentAnimationName(int track) const {
    auto entry = GetCurrent(track);
    // The name belongs to the animation data or to `kNoName`, not to the entry, so the reference
    // outlives the local pointer.
    return entry ? entry->AnimationName() : kNoName;
}

// --- Skins ---

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* found = data ? data->FindSkin(name) : nullptr;
    if (!found) {
        Log::Errorf("스켈레톤({})에 스킨 '{}'이(가) 없습니다", data ? data->key : "데이터 없음", name);
        return false;
    }
    // A copy, so later changes to the figure's skin leave the shared data alone. An unknown name
    // keeps the present skin.
    skin = *found;
    return true;
}

void Skeleton::SetSkin(const Skin& newSkin) { skin = newSkin; }

void Skeleton::SetSlotsToSetupPose() {
    // Slot colours are worked out afresh from the skin and the animations at every pose, so nothing
    // of an earlier pose is left to undo; kept so that callers can say what the figure expects.
}

// --- Listeners ---

int Skeleton::AddListener(ListenerKind kind, EventListener onEvent, EntryListener onEntry, Ref<Object> owner) {
    int id = nextListenerId++;
    // Remembered here because a listener without an owner must keep running, while one whose owner
    // has since died must be skipped and swept out.
    bool hasOwner = owner.RawSlot() != UINT32_MAX;
    listeners.push_back({id, kind, owner, hasOwner, std::move(onEvent), std::move(onEntry)});
    return id;
}

int Skeleton::AddEventListener(EventListener listener, Ref<Object> owner) {
    return listener ? AddListener(ListenerKind::Event, std::move(listener), nullptr, owner) : 0;
}
int Skeleton::AddStartListener(EntryListener listener, Ref<Object> owner) {
    return listener ? AddListener(ListenerKind::Start, nullptr, std::move(listener), owner) : 0;
}
int Skeleton::AddCompleteListener(EntryListener listener, Ref<Object> owner) {
    return listener ? AddListener(ListenerKind::Complete, nullptr, std::move(listener), owner) : 0;
}
int Skeleton::AddEndListener(EntryListener listener, Ref<Object> owner) {
    return listener ? AddListener(ListenerKind::End, nullptr, std::move(listener), owner) : 0;
}

void Skeleton::RemoveListener(int id) {
    for (auto& l : listeners)
        if (l.id == id) l.removed = true;
    // While a notice is running the entry is only marked, since erasing would shift the positions
    // the loop is walking; the outermost notice sweeps it out.
    if (notifying == 0)
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const Listener& l) { return l.removed; }),
                        listeners.end());
}

void Skeleton::NotifyEntry(ListenerKind kind, const TrackEntry& entry) {
    // Notices can nest when a listener plays an animation, so this is a depth count and only the
    // return to zero cleans the list.
    ++notifying;
    size_t count = listeners.size();  // listeners added meanwhile hear the next one
    for (size_t i = 0; i < count; ++i) {
        const Listener& l = listeners[i];
        if (l.kind != kind || l.removed || (l.hasOwner && !l.owner.Get())) continue;
        EntryListener call = l.onEntry;  // the list may grow while it runs
        call(entry);
    }
    if (--notifying == 0)
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](const Listener& l) { return l.removed || (l.hasOwner && !l.owner.Get()); }),
                        listeners.end());
}

void Skeleton::NotifyEvent(const TrackEntry& entry, const AnimationEvent& event) {
    ++notifying;
    size_t count = listeners.size();
    for (size_t i = 0; i < count; ++i) {
        const Listener& l = listeners[i];
        if (l.kind != ListenerKind::Event || l.removed || (l.hasOwner && !l.owner.Get())) continue;
        EventListener call = l.onEvent;
        call(entry, event);
    }
    if (--notifying == 0)
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](const Listener& l) { return l.removed || (l.hasOwner && !l.owner.Get()); }),
                        listeners.end());
}

// --- Time ---

void Skeleton::Update() { Advance(Time::deltaTime); }

void Skeleton::Advance(float seconds) {
    // A negative or non-finite time counts as zero. The tracks are still advanced then, so a new
    // entry can report its events at time 0.
    double step =
        std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) * std::max(timeScale, 0.0f) : 0.0;
    for (size_t i = 0; i < tracks.size(); ++i) AdvanceTrack(static_cast<int>(i), step);
    for (auto& t : tracks)
        if (t.mixingFrom) {
            // The mix runs on the skeleton's time and ignores the entry's own time scale. Once it
            // is complete the old entry is released and no longer posed.
            t.mixTime += step;
            if (t.mixTime + kTimeEpsilon >= (t.current ? t.current->mixDuration : 0.0f)) t.mixingFrom.reset();
        }
}

void Skeleton::AdvanceTrack(int index, double seconds) {
    double remaining = seconds;
    // Bounds the switches in one step, as listeners that keep playing something new could
    // otherwise hold the loop forever.
    for (int guard = 0; guard < 64; ++guard) {
        std::shared_ptr<TrackEntry> entry = tracks[static_cast<size_t>(index)].current;
        if (!entry) return;
        double local = entry->madeInFrame == Time::frameCount ? 0.0 : remaining * std::max(entry->timeScale, 0.0f);
        // Only a queued switch puts time back here; an animation started by a listener gets none
        // of this step.
        remaining = 0.0;
        if (entry->delayLeft > 0.0f) {
            double left = entry->delayLeft - local;
            if (left > kTimeEpsilon) {
                entry->delayLeft = static_cast<float>(left);
                return;
            }
            entry->delayLeft = 0.0f;
            // Time beyond the delay goes into the animation: with 0.25 left and a step of 0.4, it
            // starts 0.15 in.
            local = std::max(0.0, -left);
        }
        double a = entry->trackTime;
        double b = a + local;
        const auto& queue = tracks[static_cast<size_t>(index)].queue;
        std::shared_ptr<TrackEntry> next = queue.empty() ? nullptr : queue.front();
        bool switching = next && next->delay <= b + kTimeEpsilon;
        // Never earlier than the time already reached, so a delay that has passed switches now
        // without turning track time back.
        double stop = switching ? std::max(a, static_cast<double>(next->delay)) : b;
        // Stored before the listeners run, so they read the time at which the step stops.
        entry->trackTime = stop;
        if (!FireBetween(index, entry, a, stop)) continue;  // a listener played something else: it starts now
        if (!switching) return;
        // The queued entry begins where this one stops; the rest of the step is its own.
        double overflow = entry->timeScale > 0.0f ? (b - stop) / entry->timeScale : 0.0;
        Track& t = tracks[static_cast<size_t>(index)];
        // A listener may have changed the queue while leaving the current entry in place, so the
        // track is looked at afresh.
        if (t.queue.empty() || t.queue.front() != next) continue;
        t.queue.pop_front();
        // Lifts the rule that an entry gets no time in the frame it was made; one queued this
        // frame would otherwise lose the overflow.
        next->madeInFrame = -1;
        Replace(t, next);
        remaining = overflow;
    }
}

// Reports what lies between track times `a` and `b`, and returns false as soon as a listener has
// replaced the entry, so nothing more is reported for it.
bool Skeleton::FireBetween(int index, const std::shared_ptr<TrackEntry>& entry, double a, double b) {
    bool first = !entry->applied;
    entry->applied = true;
    const AnimationData* animation = entry->animation;
    if (!animation) return true;
    auto stillCurrent = [&] { return tracks[static_cast<size_t>(index)].current == entry; };
    // Occurrences at track time t fire when lo < t <= b: each exactly once however the frames fall.
    double lo = first ? -1.0 : a + kTimeEpsilon;
    double hi = b + kTimeEpsilon;
    double d = animation->duration;
    // An animation with no length reports its events and one Complete on its first step, even when
    // looping; the divisions by `d` below depend on this early exit.
    if (d <= kTimeEpsilon) {
        if (!first) return true;
        for (const auto& e : animation->events) {
            NotifyEvent(*entry, e);
            if (!stillCurrent()) return false;
        }
        NotifyEntry(ListenerKind::Complete, *entry);
        return stillCurrent();
    }
    int64_t firstPass = 0, lastPass = 0;
    if (entry->loop) {
        firstPass = lo < 0.0 ? 0 : static_cast<int64_t>(std::floor(a / d));
        // With duration 1, a step from 1.9 to 3.1 covers passes 1 to 3 and reports Complete at 2
        // and at 3. Without looping only pass 0 is looked at, so Complete comes once.
        lastPass = static_cast<int64_t>(std::floor(hi / d));
        // When a step covers too many passes the oldest are skipped and their events are not
        // reported.
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerStep);
    }
    for (int64_t pass = firstPass; pass <= lastPass; ++pass) {
        double passStart = static_cast<double>(pass) * d;
        for (const auto& e : animation->events) {
            double at = passStart + e.time;
            if (at > lo && at <= hi) {
                NotifyEvent(*entry, e);
                if (!stillCurrent()) return false;
            }
        }
        // Checked after the pass's events, so an event on the last frame is heard before Complete.
        double end = passStart + d;
        if (end > lo && end <= hi) {
            NotifyEntry(ListenerKind::Complete, *entry);
            if (!stillCurrent()) return false;
        }
    }
    return true;
}

// --- Pose ---

namespace {
// Blends linearly between neighbouring keys and holds the first and last value outside them; the
// keys must be in rising time order. Halfway between 0 and 10 it gives 5.
glm::vec2 Sample(const std::vector<BoneKey>& keys, float time) {
    if (keys.empty()) return glm::vec2(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
        }
    return keys.back().value;
}

// Works like Sample but needs at least one key, which Pose checks before calling.
glm::vec4 SampleTint(const std::vector<TintKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].color + (keys[i].color - keys[i - 1].color) * f;
        }
    return keys.back().color;
}
}  // namespace

std::vector<Skeleton::DrawnSlot> Skeleton::Pose() const {
    std::vector<DrawnSlot> drawn;
    if (!data) return drawn;
    size_t boneCount = data->bones.size();
    std::vector<float> turn(boneCount, 0.0f);
    std::vector<glm::vec2> offset(boneCount, glm::vec2(0.0f));
    glm::vec4 tint(1.0f);
    // Moves what earlier tracks left towards this animation by `weight`: a turn of 10 with a
    // sampled 30 at weight 0.25 becomes 15. Weight 1 replaces the value, so higher tracks win, and
    // bones without a timeline keep what they had.
    auto apply = [&](const TrackEntry& entry, float weight) {
        if (!entry.animation || weight <= 0.0f) return;
        float time = entry.AnimationTime();
        for (const auto& timeline : entry.animation->bones) {
            int bone = data->FindBone(timeline.bone);
            if (bone < 0) continue;
            if (!timeline.rotate.empty()) turn[bone] += (Sample(timeline.rotate, time).x - turn[bone]) * weight;
            if (!timeline.translate.empty()) offset[bone] += (Sample(timeline.translate, time) - offset[bone]) * weight;
        }
        if (!entry.animation->tint.empty()) tint += (SampleTint(entry.animation->tint, time) - tint) * weight;
    };
    for (const auto& t : tracks) {
        float mixIn = 1.0f;
        if (t.mixingFrom && t.current && t.current->mixDuration > 0.0f)
            mixIn = std::clamp(static_cast<float>(t.mixTime / t.current->mixDuration), 0.0f, 1.0f);
        bool fadingOut = !t.current || !t.current->animation;
        // When another animation follows, the old one is applied in full and the new one blended
        // over it, so the figure does not sag towards its rest pose midway. When nothing follows,
        // the old one fades itself: a quarter into the mix its weight is 0.75.
        if (t.mixingFrom) apply(*t.mixingFrom, fadingOut ? 1.0f - mixIn : 1.0f);
        if (t.current) apply(*t.current, t.mixingFrom ? mixIn : 1.0f);
    }
    // Bones come parents first, so one pass places them all.
    std::vector<glm::vec2> bonePosition(boneCount);
    std::vector<float> boneRotation(boneCount);
    for (size_t i = 0; i < boneCount; ++i) {
        const BoneData& bone = data->bones[i];
        glm::vec2 local = bone.position + offset[i];
        float rotation = bone.rotation + turn[i];
        if (bone.parent >= 0) {
            float parentRadians = glm::radians(boneRotation[bone.parent]);
            // The offset is given in the parent's space, so it is turned by the parent's total
            // rotation before being added to the parent's position.
            glm::vec2 turned(local.x * std::cos(parentRadians) - local.y * std::sin(parentRadians),
                             local.x * std::sin(parentRadians) + local.y * std::cos(parentRadians));
            bonePosition[i] = bonePosition[bone.parent] + turned;
            boneRotation[i] = boneRotation[bone.parent] + rotation;
        } else {
            bonePosition[i] = local;
            boneRotation[i] = rotation;
        }
    }
    for (const SlotData& slot : data->slots) {
        DrawnSlot out;
        out.name = slot.name;
        float radians = glm::radians(boneRotation[slot.bone]);
        float along = data->bones[slot.bone].length * 0.5f;  // a slot sits half way along its bone
        out.position = bonePosition[slot.bone] + glm::vec2(std::cos(radians), std::sin(radians)) * along;
        out.rotation = boneRotation[slot.bone];
        out.size = slot.size;
        const glm::vec4* skinned = skin.Attachment(slot.name);
        // A skin colour takes the place of the slot's own, and the animated tint multiplies
        // either, alpha included.
        out.color = (skinned ? *skinned : slot.color) * tint;
        drawn.push_back(out);
    }
    return drawn;
}

}  // namespace engine
