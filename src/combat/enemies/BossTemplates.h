// The object templates of the story bosses and of the hero's clone: each boss a figure of its own on
// the enemies' frame, with the boss engage loop, the enemy animation driver and its own attack AI.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combat/enemies/EnemyTemplates.h"

// One boss: its unit key, the key of its object template, its figure and attack AI, and what its
// attack AI answers, plays and needs on its template.
struct BossTemplateInfo {
    std::string key;          // unit key ("doctorBoss", ...; the clone's is "hero")
    std::string templateKey;  // object template ("doctorBoss", ..., "psuedoEgoClone")
    std::string type;         // "boss" or "clone"
    std::string figure;       // data/anim/<figure>.json
    std::string aiName;
    bool (*hasMethod)(std::string_view name);   // the attack AI answers an event of this operation name
    std::vector<std::string> (*animations)();   // every animation the boss plays
    void (*furnish)(engine::GameObject* unit);  // adds the attack AI and the templates it refers to
    EnemyFrame frame;
};

// The ten story bosses in story order, and the clone after them.
const std::vector<BossTemplateInfo>& BossTemplates();
const BossTemplateInfo* FindBossTemplate(const std::string& templateKey);

// Registers every boss's object template under its template key, and the effects the bosses show.
void RegisterBossTemplates();
