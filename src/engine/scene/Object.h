// Base of every engine object, and Ref<T>: a weak handle that reads as null once its object is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

// Every scene object and component. Each holds a slot in a global table; the slot's generation
// grows when the object is destroyed, so old handles to it read as null.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot; }
    uint32_t Generation() const { return generation; }
    // True once Destroy was asked for it (it stays readable until the end of the frame).
    bool IsDestroying() const { return destroying; }

private:
    friend class ObjectTable;
    friend class World;
    friend class GameObject;
    uint32_t slot;
    uint32_t generation;

protected:
    bool destroying = false;
};

// The global slot table behind Ref<T>.
class ObjectTable {
public:
    static Object* Lookup(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    friend class Object;
    static void Add(Object* object);
    static void Remove(Object* object);
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {  // NOLINT: implicit like a pointer
        if (object) {
            slot = object->Slot();
            generation = object->Generation();
        }
    }
    template <typename U>
    Ref(const Ref<U>& other) : slot(other.RawSlot()), generation(other.RawGeneration()) {
        static_assert(std::is_base_of_v<T, U>, "Ref<T> from Ref<U> needs U derived from T");
    }

    T* Get() const { return static_cast<T*>(ObjectTable::Lookup(slot, generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return slot == other.slot && generation == other.generation; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        slot = UINT32_MAX;
        generation = 0;
    }

    uint32_t RawSlot() const { return slot; }
    uint32_t RawGeneration() const { return generation; }

private:
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
};

}  // namespace engine
