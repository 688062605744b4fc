// An event of the UI (a button's click, a slider's new value): handlers run in the order they
// were added; a handler tied to an owner is skipped once that owner is gone.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

template <typename... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; returns an id for RemoveListener.
    int AddListener(Handler handler) { return Add(std::move(handler), Ref<Object>(), false); }
    // Adds a handler that runs only while `owner` lives.
    int AddListener(Object* owner, Handler handler) { return Add(std::move(handler), Ref<Object>(owner), true); }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    // Runs the handlers present when it starts; handlers added or removed meanwhile count from the
    // next run.
    void Invoke(Args... args) const {
        std::vector<Listener> snapshot = listeners;
        for (const Listener& l : snapshot) {
            if (l.owned && !l.owner) continue;
            if (l.handler) l.handler(args...);
        }
    }

private:
    struct Listener {
        int id;
        Handler handler;
        Ref<Object> owner;
        bool owned;
    };
    int Add(Handler handler, Ref<Object> owner, bool owned) {
        int id = nextId++;
        listeners.push_back({id, std::move(handler), owner, owned});
        return id;
    }
    std::vector<Listener> listeners;
    int nextId = 1;
};

}  // namespace engine
