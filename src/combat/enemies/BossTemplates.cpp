// The story bosses' object templates.
#include "combat/enemies/BossTemplates.h"

#include "combat/enemies/AmberClusterAI.h"
#include "combat/enemies/BlackBodyAI.h"
#include "combat/enemies/Boss1AI.h"
#include "combat/enemies/BossAction.h"
#include "combat/enemies/ElectricBossAI.h"
#include "combat/enemies/EnemyRigController.h"
#include "combat/enemies/GiganticPaustAI.h"
#include "combat/enemies/GrandOriginAI.h"
#include "combat/enemies/HeroAI.h"
#include "combat/enemies/ShadowRunnerAI.h"
#include "combat/enemies/SoulMakerAI.h"
#include "combat/enemies/WhiteCrystalAI.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::GameObject;

namespace {

// A boss stands taller and wider than the ordinary enemies; its health shows on the battle HUD.
const EnemyFrame kBossFrame{0.9f, 3.4f, 1.6f};
// The hero's clone wears the boss's figure, so its gauge floats above the boss's height.
const EnemyFrame kCloneFrame{0.6f, 3.7f, 1.2f};

template <typename AI>
BossTemplateInfo Entry(const char* key, const char* templateKey, const char* type, const char* figure,
                       const char* aiName, const EnemyFrame& frame) {
    return {key,
            templateKey,
            type,
            figure,
            aiName,
            [](std::string_view name) { return AI::Methods().Has(name); },
            &AI::Animations,
            &AI::Furnish,
            frame};
}

GameObject* BuildBoss(const BossTemplateInfo& info, GameObject* parent) {
    GameObject* unit = BuildEnemyParts(info.templateKey, info.figure, parent, info.frame);
    auto* action = unit->AddComponent<BossAction>();
    // The spawner fills the stats of a boss from the stat table; a clone's come from the boss that
    // summons it, and its key and type are the template's own.
    action->unitData.name = info.key;
    action->unitData.type = info.type;
    if (info.type == "boss")
        if (GameObject* gauge = unit->FindChild("HPGauge")) gauge->SetActive(false);
    unit->AddComponent<EnemyRigController>();
    info.furnish(unit);
    FinishEnemyUnit(unit);
    return unit;
}

}  // namespace

const std::vector<BossTemplateInfo>& BossTemplates() {
    static const std::vector<BossTemplateInfo> bosses{
        Entry<Boss1AI>("doctorBoss", "doctorBoss", "boss", "doctorBoss", "Boss1AI", kBossFrame),
        Entry<ElectricBossAI>("electricBoss", "electricBoss", "boss", "electricBoss", "ElectricBossAI", kBossFrame),
        Entry<ShadowRunnerAI>("shadowRunner", "shadowRunner", "boss", "shadowRunner", "ShadowRunnerAI", kBossFrame),
        Entry<whiteCrystalAI>("whiteCrystal", "whiteCrystal", "boss", "whiteCrystal", "whiteCrystalAI", kBossFrame),
        // The fifth boss is the hero's fallen double: the player's own figure is "hero", so its figure
        // has a name of its own.
        Entry<HeroAI>("hero", "hero", "boss", "psuedoEgo", "HeroAI", kBossFrame),
        Entry<AmberClusterAI>("amberCluster", "amberCluster", "boss", "amberCluster", "AmberClusterAI", kBossFrame),
        Entry<SoulMakerAI>("soulMaker", "soulMaker", "boss", "soulMaker", "SoulMakerAI", kBossFrame),
        Entry<BlackBodyAI>("blackBody", "blackBody", "boss", "blackBody", "BlackBodyAI", kBossFrame),
        Entry<GiganticPaustAI>("giganticPaust", "giganticPaust", "boss", "giganticPaust", "GiganticPaustAI", kBossFrame),
        Entry<GrandOriginAI>("grandOrigin", "grandOrigin", "boss", "grandOrigin", "GrandOriginAI", kBossFrame),
        Entry<HeroAI>("hero", "psuedoEgoClone", "clone", "psuedoEgo", "HeroAI", kCloneFrame),
    };
    return bosses;
}

const BossTemplateInfo* FindBossTemplate(const std::string& templateKey) {
    for (const BossTemplateInfo& info : BossTemplates())
        if (info.templateKey == templateKey) return &info;
    return nullptr;
}

void RegisterBossTemplates() {
    Boss1AI::RegisterTemplates();
    ElectricBossAI::RegisterTemplates();
    ShadowRunnerAI::RegisterTemplates();
    whiteCrystalAI::RegisterTemplates();
    HeroAI::RegisterTemplates();
    AmberClusterAI::RegisterTemplates();
    SoulMakerAI::RegisterTemplates();
    BlackBodyAI::RegisterTemplates();
    GiganticPaustAI::RegisterTemplates();
    GrandOriginAI::RegisterTemplates();
    for (const BossTemplateInfo& info : BossTemplates())
        engine::Prefabs::Register(info.templateKey, [info](GameObject* parent) { return BuildBoss(info, parent); });
}
