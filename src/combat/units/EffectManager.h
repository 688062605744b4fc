// The battle's effect pools: pre-made, inactive copies of short-lived visuals (hit sparks, skill
// bursts, projectiles, their impact and muzzle flashes, loot sparkles, positional sounds), handed out
// by key, placed, shown and taken back after a given time.
//
// Every pool holds copies of one template only: an attack AI that registers its own template under a
// key another AI also uses ("explosion", "crater", "bind", "shootBlack") gets a pool of its own, and
// is handed copies of its own template. Pools are bounded: a template's copies are made once when it
// is first registered, and a pool grows on demand only up to its limit.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "combat/units/CommonAI.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Singleton.h"

// Pool sizes.
inline constexpr int kCharacterEffectCopies = 10;  // per key, a hard limit of copies at once
inline constexpr int kAttackEffectCopies = 30;     // made when a template is first registered
inline constexpr int kAttackEffectLimit = 90;      // most copies of one attack-effect template
inline constexpr int kHitFlashEffectLimit = 90;    // most copies of one hit or flash template
inline constexpr int kSoundEmitterLimit = 16;      // most positional sounds at once

class EffectManager : public engine::Component, public engine::Singleton<EffectManager> {
public:
    // One pool: an empty object named after its key whose children are the idle copies.
    struct Pool {
        std::string key;           // effect key
        std::string templateKey;   // the template its copies are made of
        engine::Ref<engine::GameObject> group;
        std::vector<engine::Ref<engine::GameObject>> copies;  // every copy made, idle or in use
        int limit = 0;

        int LiveCopies() const;
        int IdleCopies() const;
    };

    // Character effects (effect key to template key), filled by the scene before the manager wakes.
    AttackEffectDic effectDictionary;
    // Every hero skill key to its effect template key; filled by the scene.
    AttackEffectDic userTotalSkillEffectGroupDic;
    AttackEffectDic userUseSkillEffectGroupDic;  // the skill effects of the equipped skills
    // Attack effects known so far: effect key to the template first registered under it.
    AttackEffectDic attackEffectDictionary;
    // Hit and flash templates that projectile templates name (template key to hit, flash).
    std::map<std::string, std::pair<std::string, std::string>> projectileHitFlash;

    engine::Ref<engine::GameObject> usingAttackEffect, usinghitFlashEffect;
    engine::Ref<engine::GameObject> characterEffect, attackEffect, hitFlashEffect;
    engine::Ref<engine::GameObject> soundGroup, usingSoundGroup;
    std::string soundTemplate = "effect/soundEmitter";

    void Awake() override;
    // Pools the character effects the scene added to the dictionary after the manager woke.
    void Start() override { SetInit(); }
    void OnDestroy() override;

    void SetInit();
    void SetUserSkillEffect();
    // Registers attack effects: a (key, template) pair not seen before gets a pool of 30 copies.
    void SetAttackEffectInit(const AttackEffectDic& dic);
    void SetHitFlashEffectInit(const AttackEffectDic& dic);
    void AddHitFlashToManager(const std::string& templateKey);

    // A character effect under `effectObject`; null when the pool is exhausted or the key unknown.
    engine::GameObject* ShowEffect(const std::string& effectType, bool randomPosition, engine::GameObject* effectObject,
                                   const glm::vec3& rotationAngle, float duration);
    void ShowItem(const std::string& effectType, engine::GameObject* itemDropObject, float duration);
    // An attack effect at effectPos + vectorOffset. `templateKey` picks the registrant's own template
    // where a key is shared; empty takes the template first registered under the key. Null for an
    // unknown key or a pool at its limit with every copy in use.
    engine::GameObject* ShowAttackEffect(const glm::vec3& effectPos, const std::string& effectType,
                                         const glm::vec3& rotationAngle, const glm::vec3& vectorOffset,
                                         float resetTime, const std::string& templateKey = "");
    engine::GameObject* ShowAttackEffectWithSetParent(const glm::vec3& effectPos, engine::GameObject* parent,
                                                      const std::string& effectType, const glm::vec3& rotationAngle,
                                                      const glm::vec3& vectorOffset, float resetTime,
                                                      const std::string& templateKey = "");
    // A hit or flash copy of `effectObj` (a template key) at pos; returns the copy and its pool group.
    std::pair<engine::GameObject*, engine::GameObject*> ShowHitFlashEffect(const std::string& effectObj,
                                                                           const glm::vec3& pos,
                                                                           const glm::vec3& rotationAngle);
    void ReserveReturnEffect(engine::GameObject* copy, engine::GameObject* group, float resetTime);
    engine::Routine ReturnEffect(engine::Ref<engine::GameObject> copy, engine::Ref<engine::GameObject> group,
                                 float resetTime);
    void EffectSoundPlay(const std::string& soundKey, const glm::vec3& pos);

    // The pools, for tests and the debug view.
    const Pool* CharacterPool(const std::string& key) const;
    const Pool* AttackPool(const std::string& key, const std::string& templateKey = "") const;
    const Pool* HitFlashPool(const std::string& templateKey) const;
    const Pool* SoundPool() const { return &sounds; }

private:
    Pool* FindAttackPool(const std::string& key, const std::string& templateKey);
    engine::GameObject* TakeCopy(Pool& pool);
    engine::GameObject* MakeCopy(Pool& pool);

    std::deque<Pool> characterPools;
    std::deque<Pool> attackPools;
    std::deque<Pool> hitFlashPools;
    Pool sounds;
};
