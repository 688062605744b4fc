// Ordered key -> value tables of the game's assets (sounds, sprites, models, materials, templates),
// filled once in code where an editor would have filled them and then read by key.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
}

// A table that keeps the order entries were added in; `Add` of a key already present fails.
template <typename K, typename V>
class SerializableDictionary {
public:
    using Entry = std::pair<K, V>;

    // Adds the pair; false (nothing changes) when the key is already there.
    bool Add(const K& key, V value) {
        if (index.count(key)) return false;
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
        return true;
    }
    bool ContainsKey(const K& key) const { return index.count(key) > 0; }
    // The value of `key`, or null.
    const V* Find(const K& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    V* Find(const K& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].second;
    }
    // The value of `key`, or `fallback` when it is missing.
    V ValueOr(const K& key, V fallback) const {
        const V* found = Find(key);
        return found ? *found : std::move(fallback);
    }
    bool Remove(const K& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(it->second));
        index.clear();
        for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
        return true;
    }
    void Clear() {
        entries.clear();
        index.clear();
    }
    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    // Entries in the order they were added.
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    const Entry& At(size_t position) const { return entries.at(position); }

private:
    std::vector<Entry> entries;
    std::map<K, size_t> index;
};

// A sprite is its key: the renderer draws every key as a procedural picture.
using SpriteKey = std::string;
// A scene-object template is the key it is registered under in engine::Prefabs.
using TemplateKey = std::string;

// A building model: what makes it, and the material its first part's renderer shares with every
// instance (so one write lights every building of the model).
struct BuildingModelTemplate {
    std::function<engine::GameObject*(engine::GameObject* parent)> build;
    engine::MaterialPtr material;
};

using SoundDictionary = SerializableDictionary<std::string, engine::ClipPtr>;
using SpriteDic = SerializableDictionary<std::string, SpriteKey>;
using LargeSpriteDicComponent = SerializableDictionary<std::string, SpriteKey>;
using LargeSpriteDicVariatoin = SerializableDictionary<std::string, LargeSpriteDicComponent>;
using LargeSpriteDic = SerializableDictionary<std::string, LargeSpriteDicVariatoin>;
using BuildingModelComponent = SerializableDictionary<std::string, BuildingModelTemplate>;
using BuildingModelVariation = SerializableDictionary<std::string, BuildingModelComponent>;
using BuildingModel = SerializableDictionary<std::string, BuildingModelVariation>;
using StringMaterialDictionary = SerializableDictionary<std::string, engine::MaterialPtr>;
using IntSpriteDictionary = SerializableDictionary<int32_t, SpriteKey>;
using StringIntSpriteDictionary = SerializableDictionary<std::string, IntSpriteDictionary>;
using StringEntityDictionary = SerializableDictionary<std::string, TemplateKey>;
using TileDictionary = SerializableDictionary<std::string, TemplateKey>;
using LargeTileDictionary = SerializableDictionary<std::string, TemplateKey>;
using StringStringEntityDictionary = SerializableDictionary<std::string, StringEntityDictionary>;
using BuildingCount = SerializableDictionary<std::string, int32_t>;
using CharacterStat = SerializableDictionary<std::string, float>;
