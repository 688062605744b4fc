// Base of every engine object, and the slot table that makes Ref<T> read as null once its object is gone.
#include "engine/scene/Object.h"

namespace engine {
namespace {
struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Never freed: objects held in statics may be destroyed after every other static is gone.
std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}
std::vector<uint32_t>& FreeSlots() {
    static auto* slots = new std::vector<uint32_t>;
    return *slots;
}
size_t liveCount = 0;
}  // namespace

Object::Object() { ObjectTable::Add(this); }
Object::~Object() { ObjectTable::Remove(this); }

void ObjectTable::Add(Object* object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries.size());
        entries.push_back({});
    }
    entries[slot].object = object;
    object->slot = slot;
    object->generation = entries[slot].generation;
    ++liveCount;
}

void ObjectTable::Remove(Object* object) {
    auto& entry = Entries()[object->slot];
    entry.object = nullptr;
    ++entry.generation;
    FreeSlots().push_back(object->slot);
    --liveCount;
}

Object* ObjectTable::Lookup(uint32_t slot, uint32_t generation) {
    auto& entries = Entries();
    if (slot >= entries.size()) return nullptr;
    const Entry& entry = entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

size_t ObjectTable::LiveCount() { return liveCount; }

}  // namespace engine
