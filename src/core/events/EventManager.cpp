// The bus of named events: listeners register per event and target, broadcasts reach them at once.
#include "core/events/EventManager.h"

#include <algorithm>

// Delivers named events synchronously to callbacks that are each tied to a target object. Two maps
// mirror each other: one lists the registrations of an event, the other the event ids of a target,
// so that UnlistenAll need not search every event. Listen and the unlisten methods must keep both
// in step. Targets are held as weak references, and Broadcast clears out dead ones when it meets
// them.
EventManager& EventManager::Instance() {
    static EventManager bus;
    return bus;
}

// The first callback of a pair wins: to replace one, unlisten first. A null target is ignored, as
// the target is the key for removal.
void EventManager::Listen(const std::string& eventId, engine::Object* target, EventReceived callback) {
    if (!target) return;
    auto& list = m_EventMap[eventId];
    engine::Ref<engine::Object> ref(target);
    for (const auto& reg : list)
        if (reg.target == ref) return;
    list.push_back({ref, std::move(callback)});
    m_TargetMap[KeyOf(target)].push_back(eventId);
}

void EventManager::Broadcast(const std::string& eventId, const EventParam& param) {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return;
    // Deliver from a snapshot, so callbacks that listen or unlisten do not disturb this delivery.
    std::vector<Registration> snapshot = it->second;
    bool sawGone = false;
    // Only listeners present at the start are visited; one added by a callback first hears the
    // next broadcast.
    for (auto& reg : snapshot) {
        engine::Object* target = reg.target.Get();
        if (!target) {
            sawGone = true;
            continue;
        }
        // A registration removed by an earlier callback of this broadcast is not called.
        auto live = m_EventMap.find(eventId);
        if (live == m_EventMap.end()) return;
        // Looked up anew for each listener, because the previous callback may have changed the
        // list.
        bool stillRegistered = std::any_of(live->second.begin(), live->second.end(),
                                           [&](const Registration& r) { return r.target == reg.target; });
        if (!stillRegistered) continue;
        reg.callback(eventId, target, param);
    }
    if (sawGone) {
        // A listener destroyed without unlistening: forget its registrations.
        auto live = m_EventMap.find(eventId);
        if (live != m_EventMap.end())
            live->second.erase(std::remove_if(live->second.begin(), live->second.end(),
                                              [](const Registration& r) { return !r.target.Get(); }),
                               live->second.end());
        // Clears the ids of all dead targets, not just this event's. The generation in the key
        // tells a dead object from a later one in the same slot.
        for (auto t = m_TargetMap.begin(); t != m_TargetMap.end();)
            t = engine::ObjectTable::Lookup(t->first.slot, t->first.generation) ? std::next(t) : m_TargetMap.erase(t);
    }
}

void EventManager::Unlisten(const std::string& eventId, engine::Object* target) {
    if (!target) return;
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return;
    engine::Ref<engine::Object> ref(target);
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Registration& r) { return r.target == ref; }),
               list.end());
    // The id must leave the target's list as well, or a later Listen would enter it twice.
    auto t = m_TargetMap.find(KeyOf(target));
    if (t != m_TargetMap.end()) {
        auto& ids = t->second;
        ids.erase(std::remove(ids.begin(), ids.end(), eventId), ids.end());
    }
}

void EventManager::UnlistenAll(engine::Object* target) {
    if (!target) return;
    auto t = m_TargetMap.find(KeyOf(target));
    if (t == m_TargetMap.end()) return;
    engine::Ref<engine::Object> ref(target);
    for (const std::string& id : t->second) {
        auto it = m_EventMap.find(id);
        if (it == m_EventMap.end()) continue;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Registration& r) { return r.target == ref; }),
                   list.end());
    }
    // Erased last, because the loop above still reads the id list stored in this entry.
    m_TargetMap.erase(t);
}

size_t EventManager::ListenerCount(const std::string& eventId) const {
    auto it = m_EventMap.find(eventId);
    if (it == m_EventMap.end()) return 0;
    // Dead targets may linger in the list until a broadcast, so the size alone would count too
    // many.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const Registration& r) { return r.target.Get() != nullptr; }));
}

// No conversion is made: a text such as "5" also reads as 0.
int EventParamInt(const EventParam& param) {
    if (const int* v = std::get_if<int>(&param)) return *v;
    return 0;
}

std::string EventParamString(const EventParam& param) {
    if (const std::string* v = std::get_if<std::string>(&param)) return *v;
    return {};
}
