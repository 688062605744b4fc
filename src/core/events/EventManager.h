// The bus of named events: listeners register per event and target, broadcasts reach them at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Object.h"

// What a broadcast carries: nothing, a 32-bit number or a text.
using EventParam = std::variant<std::monostate, int, std::string>;

class EventManager {
public:
    // Called as (event id, the listener's own target, parameter).
    using EventReceived =
        std::function<void(const std::string& eventId, engine::Object* target, const EventParam& param)>;

    // The single bus, made on first use.
    static EventManager& Instance();

    // Registers `callback` for (eventId, target); a second registration of the same pair is ignored.
    void Listen(const std::string& eventId, engine::Object* target, EventReceived callback);
    // Calls every callback of `eventId` in registration order. Listeners that are gone are dropped.
    void Broadcast(const std::string& eventId, const EventParam& param = {});
    void Unlisten(const std::string& eventId, engine::Object* target);
    void UnlistenAll(engine::Object* target);

    // Registrations of an event that are still alive (for tests and the debug panel).
    size_t ListenerCount(const std::string& eventId) const;

private:
    struct Registration {
        engine::Ref<engine::Object> target;
        EventReceived callback;
    };
    struct TargetKey {
        uint32_t slot, generation;
        bool operator<(const TargetKey& o) const { return slot != o.slot ? slot < o.slot : generation < o.generation; }
    };
    static TargetKey KeyOf(engine::Object* target) { return {target->Slot(), target->Generation()}; }

    std::map<std::string, std::vector<Registration>, std::less<>> m_EventMap;
    std::map<TargetKey, std::vector<std::string>> m_TargetMap;
};

// Reads a broadcast parameter as a number (0 when it holds none).
int EventParamInt(const EventParam& param);
// Reads a broadcast parameter as a text ("" when it holds none).
std::string EventParamString(const EventParam& param);
