// The battle's pickups: each loot visual with its tag, its body and its flight to the hero.
#include "battle/BattlePickups.h"

#include <algorithm>

#include "battle/ItemHomingScript.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"

namespace {

struct PickupKind {
    const char* effectKey;  // the loot key a dead enemy shows
    const char* tag;        // what it yields: crystal, material or cash
};
// Both functions below loop over this table, so a new row gets its template and its place in the
// effect list together.
constexpr PickupKind kPickups[] = {{"itemCrystal", "itemHeal"}, {"itemMaterial", "itemSP"}, {"itemCash", "itemGold"}};

}  // namespace

void RegisterPickupTemplates() {
    for (const PickupKind& kind : kPickups) {
        // Copied into strings that the lambda captures by value, since the factory runs long after
        // this loop has ended.
        const std::string key = kind.effectKey;
        const std::string tag = kind.tag;
        engine::Prefabs::Register("battle/" + key, [key, tag](engine::GameObject* parent) {
            engine::GameObject* pickup = engine::Prefabs::Instantiate("effect/" + key, parent);
            // Without a visual registered under "effect/", a bare object takes its place, so the
            // loot can still be collected by its tag.
            if (!pickup) pickup = engine::GameObject::Create(key, parent);
            pickup->tag = tag;
            auto* body = pickup->AddComponent<engine::Rigidbody>();
            body->mass = kPickupMass;
            pickup->AddComponent<ItemHomingScript>()->rb = body;
            return pickup;
        });
    }
    engine::Prefabs::Register("battle/itemGetEffect", [](engine::GameObject* parent) {
        engine::GameObject* effect = engine::GameObject::Create("itemGetEffect", parent);
        auto* sparks = effect->AddComponent<engine::ParticleEmitter>();
        sparks->looping = false;
        // The sparks do not start by themselves; whoever creates the effect has to play it, and it
        // runs once.
        sparks->playOnAwake = false;
        sparks->maxParticles = 16;
        sparks->lifetime = 0.6f;
        sparks->speed = 1.2f;
        sparks->size = 0.12f;
        sparks->color = {1.0f, 0.95f, 0.55f, 1.0f};
        return effect;
    });
}

AttackEffectDic WithHomingPickups(AttackEffectDic effects) {
    for (const PickupKind& kind : kPickups) {
        // An existing key has its template replaced in place, so ("itemCash", x) becomes
        // ("itemCash", "battle/itemCash") and the list holds no second pair for it; a missing key
        // is appended. The list is taken by value, so the caller's own copy stays as it was.
        auto found = std::find_if(effects.begin(), effects.end(), [&](const auto& e) { return e.first == kind.effectKey; });
        if (found != effects.end()) found->second = std::string("battle/") + kind.effectKey;
        else effects.emplace_back(kind.effectKey, std::string("battle/") + kind.effectKey);
    }
    effects.emplace_back("itemGetEffect", "battle/itemGetEffect");
    return effects;
}
