// The battle's effect pools: one template per pool, copies made once and grown only up to a limit.
#include "combat/units/EffectManager.h"

#include <algorithm>

#include "core/services/SoundController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "items/HeroStats.h"

using engine::GameObject;

namespace {

// Equipped skills that have no pooled effect.
bool NormalSkillWithoutEffect(const std::string& skill) {
    // Skills named here are skipped without an error in SetUserSkillEffect. Any other equipped
    // skill needs an entry in userTotalSkillEffectGroupDic, or its missing effect is logged.
    return skill.empty() || skill == "escape" || skill == "energySteal" || skill == "heroCharge";
}
bool ExSkillWithoutEffect(const std::string& skill) {
    return skill.empty() || skill == "emergencyRestore" || skill == "speedUp" || skill == "stoneBody" ||
           skill == "oneShotOneKill" || skill == "powerBuff";
}

// The first entry wins when a key occurs twice. The result points into the list itself, so it must
// not be kept across a change to that list.
const std::string* TemplateOf(const AttackEffectDic& dic, const std::string& key) {
    for (const auto& [k, tmpl] : dic)
        if (k == key) return &tmpl;
    return nullptr;
}

// The callers activate the copy first, then restart its emitters here, since a pooled copy may
// have played before.
void PlayParticles(GameObject* copy) {
    for (auto* emitter : copy->GetComponentsInChildren<engine::ParticleEmitter>(true)) emitter->Play();
}

}  // namespace

// Counts idle copies and those in use alike, because the pool's limit covers both. A copy being
// destroyed no longer counts, so its place can be filled at once.
int EffectManager::Pool::LiveCopies() const {
    return static_cast<int>(std::count_if(copies.begin(), copies.end(), [](const auto& c) { return c && !c->IsDestroying(); }));
}

// Being a child of the group is the only mark of an idle copy: taking one means moving it to
// another parent, and returning it means moving it back. Nothing else may be parented to the
// group.
int EffectManager::Pool::IdleCopies() const {
    GameObject* g = group.Get();
    return g ? static_cast<int>(g->ChildCount()) : 0;
}

void EffectManager::Awake() {
    // When the claim fails, this component makes no groups and no pools.
    if (!ClaimInstance(this, false)) return;
    // A child that already exists under this name is reused, and a new one is made only when none
    // is found.
    auto child = [this](const char* name) {
        GameObject* found = gameObject->FindChild(name);
        return found ? found : GameObject::Create(name, gameObject);
    };
    usingAttackEffect = child("usingAttackEffect");
    usinghitFlashEffect = child("usingHitEffect");
    if (!characterEffect) characterEffect = child("characterEffect");
    if (!attackEffect) attackEffect = child("attackEffect");
    if (!hitFlashEffect) hitFlashEffect = child("hitFlashEffect");
    if (!soundGroup) soundGroup = child("soundGroup");
    if (!usingSoundGroup) usingSoundGroup = child("usingSoundGroup");
    // Unlike the other pools, this one starts empty. Its emitters are made one at a time as
    // EffectSoundPlay asks for them, up to the limit.
    sounds.key = "sound";
    sounds.templateKey = soundTemplate;
    sounds.group = soundGroup;
    sounds.limit = kSoundEmitterLimit;
    // The groups must exist before these two calls, because every pool made in them hangs its own
    // group under one of them.
    SetInit();
    SetUserSkillEffect();
}

void EffectManager::OnDestroy() { ReleaseInstance(this); }

// Makes one inactive copy under the pool's group, which makes it idle. Returns null when the limit
// is reached, the group is gone or the template cannot be instantiated.
GameObject* EffectManager::MakeCopy(Pool& pool) {
    // Drops references to copies that are already gone, so the list does not grow as lost copies
    // are replaced.
    std::erase_if(pool.copies, [](const auto& c) { return !c; });
    if (pool.LiveCopies() >= pool.limit || !pool.group) return nullptr;
    GameObject* copy = engine::Prefabs::Instantiate(pool.templateKey, pool.group.Get());
    if (!copy) return nullptr;
    copy->SetActive(false);
    pool.copies.emplace_back(copy);
    return copy;
}

// Hands out the first idle copy but leaves it in the group. The caller must move it to another
// parent before the next take, or the same copy is handed out twice. With every copy in use and
// the limit reached the result is null, and the effect is simply not shown.
GameObject* EffectManager::TakeCopy(Pool& pool) {
    GameObject* group = pool.group.Get();
    if (!group) return nullptr;
    if (group->ChildCount() == 0 && !MakeCopy(pool)) return nullptr;
    return group->Child(0);
}

void EffectManager::SetInit() {
    for (const auto& [key, tmpl] : effectDictionary) {
        // A key listed twice keeps the pool of its first entry.
        if (CharacterPool(key)) continue;
        Pool& pool = characterPools.emplace_back();
        pool.key = key;
        pool.templateKey = tmpl;
        pool.group = GameObject::Create(key, characterEffect.Get() ? characterEffect.Get() : gameObject);
        pool.limit = kCharacterEffectCopies;
        // After one failure the remaining tries are given up. The pool stays registered with the
        // copies it has, and TakeCopy tries again when one is needed.
        for (int i = 0; i < kCharacterEffectCopies; ++i)
            if (!MakeCopy(pool)) break;
    }
}

void EffectManager::SetUserSkillEffect() {
    // Only the list of equipped skills is emptied; attack and hit-flash pools made earlier stay.
    userUseSkillEffectGroupDic.clear();
    HeroStats* hero = HeroStats::Instance();
    std::string normal = hero ? hero->equipSkillNormal : "";
    std::string ex = hero ? hero->equipSkillEx : "";
    // Each pair holds an equipped skill and whether to skip it, so both slots go through the same
    // lookup.
    for (const auto& [skill, skip] : {std::pair{normal, NormalSkillWithoutEffect(normal)}, std::pair{ex, ExSkillWithoutEffect(ex)}}) {
        if (skip) continue;
        if (const std::string* tmpl = TemplateOf(userTotalSkillEffectGroupDic, skill))
            userUseSkillEffectGroupDic.emplace_back(skill, *tmpl);
        else
            engine::Log::Errorf("{} 에 해당하는 스킬 이펙트가 없음", skill);
    }
    if (!normal.empty() || !ex.empty()) {
        SetAttackEffectInit(userUseSkillEffectGroupDic);
        SetHitFlashEffectInit(userUseSkillEffectGroupDic);
    }
}

// A pool is identified by key and template together, since two AIs may use one key for different
// templates. An empty templateKey stands for the template first registered under the key.
EffectManager::Pool* EffectManager::FindAttackPool(const std::string& key, const std::string& templateKey) {
    const std::string* tmpl = templateKey.empty() ? TemplateOf(attackEffectDictionary, key) : &templateKey;
    if (!tmpl) return nullptr;
    for (Pool& pool : attackPools)
        if (pool.key == key && pool.templateKey == *tmpl) return &pool;
    return nullptr;
}

void EffectManager::SetAttackEffectInit(const AttackEffectDic& dic) {
    for (const auto& [key, tmpl] : dic) {
        // The first registration fixes the key's default template. If "slash" is registered with
        // template A and later with B, both get a pool, but a lookup without a template still
        // finds A.
        if (!TemplateOf(attackEffectDictionary, key)) attackEffectDictionary.emplace_back(key, tmpl);
        if (FindAttackPool(key, tmpl)) continue;  // this template's copies are made already
        Pool& pool = attackPools.emplace_back();
        pool.key = key;
        pool.templateKey = tmpl;
        pool.group = GameObject::Create(key, attackEffect.Get() ? attackEffect.Get() : gameObject);
        pool.limit = kAttackEffectLimit;
        for (int i = 0; i < kAttackEffectCopies; ++i)
            if (!MakeCopy(pool)) break;
    }
}

// Looks up flashes by the effect's template, not its key. An entry names up to two flash
// templates, and an empty name means there is none in that place.
void EffectManager::SetHitFlashEffectInit(const AttackEffectDic& dic) {
    for (const auto& [key, tmpl] : dic) {
        auto found = projectileHitFlash.find(tmpl);
        if (found == projectileHitFlash.end()) continue;
        if (!found->second.first.empty()) AddHitFlashToManager(found->second.first);
        if (!found->second.second.empty()) AddHitFlashToManager(found->second.second);
    }
}

void EffectManager::AddHitFlashToManager(const std::string& templateKey) {
    // Makes repeated calls harmless, so ShowHitFlashEffect can call this on every hit.
    if (HitFlashPool(templateKey)) return;
    Pool& pool = hitFlashPools.emplace_back();
    pool.key = templateKey;
    pool.templateKey = templateKey;
    pool.group = GameObject::Create(templateKey, hitFlashEffect.Get() ? hitFlashEffect.Get() : gameObject);
    pool.limit = kHitFlashEffectLimit;
    for (int i = 0; i < kAttackEffectCopies; ++i)
        if (!MakeCopy(pool)) break;
}

GameObject* EffectManager::ShowEffect(const std::string& effectType, bool randomPosition, GameObject* effectObject,
                                      const glm::vec3& rotationAngle, float duration) {
    auto found = std::find_if(characterPools.begin(), characterPools.end(), [&](const Pool& p) { return p.key == effectType; });
    if (found == characterPools.end()) {
        engine::Log::Errorf("{} 에 해당하는 이펙트가 없음", effectType);
        return nullptr;
    }
    float ox = 0.0f, oy = 0.0f;
    if (randomPosition) {
        ox = engine::Random::Cosmetic().Range(-0.2f, 0.2f);
        oy = engine::Random::Cosmetic().Range(-0.2f, 0.2f);
    }
    if (!effectObject) return nullptr;
    // Copies lost with the unit they were shown on are made again, never more than ten at once.
    GameObject* copy = TakeCopy(*found);
    if (!copy) return nullptr;
    // The copy becomes a child of the target, so it follows it, and the offset and rotation set
    // next are relative to it. It is also destroyed with the target, which is why ReturnEffect
    // checks for that.
    copy->SetParent(effectObject);
    copy->transform.localPosition = {ox, oy, 0.0f};
    copy->transform.localEulerAngles = rotationAngle;
    copy->SetActive(true);
    PlayParticles(copy);
    // The routine is given the group rather than the pool, so it does not depend on where the pool
    // is stored while it waits.
    StartRoutine(ReturnEffect(copy, found->group, duration));
    return copy;
}

void EffectManager::ShowItem(const std::string& effectType, GameObject* itemDropObject, float duration) {
    auto found = std::find_if(characterPools.begin(), characterPools.end(), [&](const Pool& p) { return p.key == effectType; });
    if (found == characterPools.end()) {
        engine::Log::Errorf("{} 에 해당하는 이펙트가 없음", effectType);
        return;
    }
    if (!itemDropObject) return;
    GameObject* copy = TakeCopy(*found);
    if (!copy) return;
    // The copy hangs under the manager and not under the dropped item, so it outlasts an item that
    // is destroyed first.
    copy->SetParent(gameObject);
    copy->transform.localPosition = itemDropObject->transform.Position();
    copy->SetActive(true);
    PlayParticles(copy);
    StartRoutine(ReturnEffect(copy, found->group, duration));
}

GameObject* EffectManager::ShowAttackEffect(const glm::vec3& effectPos, const std::string& effectType,
                                            const glm::vec3& rotationAngle, const glm::vec3& vectorOffset,
                                            float resetTime, const std::string& templateKey) {
    return ShowAttackEffectWithSetParent(effectPos, usingAttackEffect.Get(), effectType, rotationAngle, vectorOffset,
                                         resetTime, templateKey);
}

GameObject* EffectManager::ShowAttackEffectWithSetParent(const glm::vec3& effectPos, GameObject* parent,
                                                         const std::string& effectType, const glm::vec3& rotationAngle,
                                                         const glm::vec3& vectorOffset, float resetTime,
                                                         const std::string& templateKey) {
    Pool* pool = FindAttackPool(effectType, templateKey);
    if (!pool) {
        engine::Log::Errorf("{} 에 해당하는 공격 이펙트가 없음", effectType);
        return nullptr;
    }
    GameObject* copy = TakeCopy(*pool);
    if (!copy) return nullptr;
    // The offset is added in world axes and is not turned by rotationAngle: an offset of (0, 0, 1)
    // moves the effect along world z at any yaw.
    copy->transform.SetPosition(effectPos + vectorOffset);
    copy->transform.SetEulerAngles(rotationAngle);
    copy->SetActive(true);
    copy->SetParent(parent ? parent : gameObject, true);
    PlayParticles(copy);
    StartRoutine(ReturnEffect(copy, pool->group, resetTime));
    return copy;
}

std::pair<GameObject*, GameObject*> EffectManager::ShowHitFlashEffect(const std::string& effectObj, const glm::vec3& pos,
                                                                      const glm::vec3& rotationAngle) {
    // Ensures a pool for this template exists, so the search below always finds one and its result
    // is used without a check.
    AddHitFlashToManager(effectObj);
    auto found = std::find_if(hitFlashPools.begin(), hitFlashPools.end(), [&](const Pool& p) { return p.templateKey == effectObj; });
    GameObject* copy = TakeCopy(*found);
    if (!copy) return {nullptr, found->group.Get()};
    copy->transform.SetPosition(pos);
    copy->transform.SetEulerAngles(rotationAngle);
    copy->SetActive(true);
    copy->SetParent(usinghitFlashEffect.Get() ? usinghitFlashEffect.Get() : gameObject, true);
    PlayParticles(copy);
    // No return is scheduled here, unlike in the other Show methods. The caller has to pass both
    // pointers to ReserveReturnEffect, or the copy stays out of its pool and keeps using up the
    // limit.
    return {copy, found->group.Get()};
}

void EffectManager::ReserveReturnEffect(GameObject* copy, GameObject* group, float resetTime) {
    StartRoutine(ReturnEffect(copy, group, resetTime));
}

// The parameters are references that notice destruction, taken by value, because the copy or its
// group may disappear during the wait and the caller's own variables are gone by then.
engine::Routine EffectManager::ReturnEffect(engine::Ref<GameObject> copy, engine::Ref<GameObject> group, float resetTime) {
    co_await engine::Wait(resetTime);
    // A copy destroyed with the object it was shown on is skipped; its pool makes it again on demand.
    GameObject* c = copy.Get();
    GameObject* g = group.Get();
    if (!c || !g || c->IsDestroying()) co_return;
    // Moving the copy back under its group is what makes it idle and ready for TakeCopy.
    c->SetParent(g);
    c->SetActive(false);
}

void EffectManager::EffectSoundPlay(const std::string& soundKey, const glm::vec3& pos) {
    GameObject* emitter = TakeCopy(sounds);
    // The emitter limit also caps the sounds: when every emitter is out, the sound is not played
    // at all.
    if (!emitter) return;
    emitter->transform.SetPosition(pos);
    emitter->SetParent(usingSoundGroup.Get() ? usingSoundGroup.Get() : gameObject, true);
    emitter->SetActive(true);
    float length = 0.0f;
    // The length returned by PlaySFX decides how long the emitter stays taken. Without a sound
    // controller it is 0, and the emitter goes back after a zero wait.
    if (SoundController* sound = SoundController::Instance()) length = sound->PlaySFX(soundKey);
    StartRoutine(ReturnEffect(emitter, sounds.group, length));
}

const EffectManager::Pool* EffectManager::CharacterPool(const std::string& key) const {
    for (const Pool& pool : characterPools)
        if (pool.key == key) return &pool;
    return nullptr;
}

const EffectManager::Pool* EffectManager::AttackPool(const std::string& key, const std::string& templateKey) const {
    // The cast only allows sharing FindAttackPool, which changes nothing itself; the result is
    // const again for the caller.
    return const_cast<EffectManager*>(this)->FindAttackPool(key, templateKey);
}

const EffectManager::Pool* EffectManager::HitFlashPool(const std::string& templateKey) const {
    for (const Pool& pool : hitFlashPools)
        if (pool.templateKey == templateKey) return &pool;
    return nullptr;
}
