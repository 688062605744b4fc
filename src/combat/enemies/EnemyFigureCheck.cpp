// The data check of the enemy figures against the animation driver and their attack AIs.
#include "combat/enemies/EnemyFigureCheck.h"

#include <memory>
#include <optional>

#include <fmt/format.h>

#include "combat/enemies/BossTemplates.h"
#include "combat/enemies/EnemyRigController.h"
#include "combat/enemies/EnemyTemplates.h"
#include "combat/enemies/MeleeAI.h"
#include "combat/enemies/RangeAI.h"
#include "combat/enemies/TankerRushAI.h"
#include "combat/units/AIPatternScript.h"
#include "engine/resource/Resources.h"

namespace {

// Compares the shipped enemy data with the code that uses it and appends one line per mismatch to
// the caller's list, so a run reports everything it finds instead of stopping at the first
// problem. Figures are checked in both directions: the animations the code plays must exist, and
// the events keyed into a figure must map, through EnemyRigController::MethodNameForEvent, to a
// method its attack AI answers. Bosses take the same path with the lists in their templates. A
// figure that cannot be loaded is reported and skipped. A separate pass compares the stat table's
// types with the templates.
bool AIHasMethod(const std::string& aiName, std::string_view name) {
    if (aiName == "MeleeAI") return MeleeAI::Methods().Has(name);
    if (aiName == "TankerRushAI") return TankerRushAI::Methods().Has(name);
    return RangeAI::Methods().Has(name);  // the laser, flame and grenade AIs answer the same names
}

// The attack animations the attack AI (or the combo of its unit) plays; each must strike by an event.
std::vector<std::string> AttackAnimations(const std::string& key, const std::string& aiName) {
    // The number of melee attacks comes from the combo table: three flags for a unit give attack0,
    // attack1 and attack2. A key without a row there gives an empty list, which CheckEnemyFigure
    // reports as a missing combo table.
    if (aiName == "MeleeAI") {
        std::vector<std::string> steps;
        for (const auto& [unit, flags] : NormalAttackPatterns())
            if (unit == key)
                for (size_t i = 0; i < flags.size(); ++i) steps.push_back("attack" + std::to_string(i));
        return steps;
    }
    if (aiName == "TankerRushAI") return {"attack0", "attack1"};
    return {"attack0"};
}

}  // namespace

void CheckEnemyFigure(const std::string& key, const std::string& aiName, const engine::SkeletonData& figure,
                      std::vector<std::string>& problems) {
    const std::string file = "data/anim/" + key + ".json";
    std::vector<std::string> played{"idle", "run", "hit", "finish", "hitBlink"};
    if (aiName == "TankerRushAI") played.push_back("dash");
    const std::vector<std::string> attacks = AttackAnimations(key, aiName);
    if (attacks.empty()) problems.push_back(fmt::format("{}: {}의 콤보 표가 없습니다", file, key));
    played.insert(played.end(), attacks.begin(), attacks.end());
    for (const std::string& name : played)
        if (!figure.FindAnimation(name))
            problems.push_back(fmt::format("{}: 애니메이션 \"{}\"이(가) 없습니다", file, name));
    for (const std::string& name : attacks) {
        const engine::AnimationData* attack = figure.FindAnimation(name);
        // The loop above has already reported a missing animation, so it is passed over here
        // without a second message.
        if (!attack) continue;
        bool strikes = false;
        // An event counts as a strike when its method name equals the animation's own name. In
        // attack0 the event "attack" maps to "attack0" and passes, while "end" maps to
        // "attack0End" and does not.
        for (const auto& event : attack->events)
            if (EnemyRigController::MethodNameForEvent(name, event.name) == name) strikes = true;
        if (!strikes) problems.push_back(fmt::format("{}: 애니메이션 \"{}\"에 \"attack\" 이벤트가 없습니다", file, name));
    }
    // This walks the whole figure, not just the names in `played`, so an event keyed into an
    // animation that is not on that list must resolve too. An empty method name marks an event the
    // driver answers itself.
    for (const engine::AnimationData& animation : figure.animations)
        for (const auto& event : animation.events) {
            std::string method = EnemyRigController::MethodNameForEvent(animation.name, event.name);
            if (!method.empty() && !AIHasMethod(aiName, method))
                problems.push_back(fmt::format("{}: 애니메이션 \"{}\"의 이벤트 \"{}\"이(가) 부르는 {}이(가) {}에 없습니다", file,
                                               animation.name, event.name, method, aiName));
        }
}

// Both directions are checked as for an ordinary enemy, but the animation names and the method
// test come from the boss's template. There is no test here that an attack animation strikes.
void CheckBossFigure(const BossTemplateInfo& info, const engine::SkeletonData& figure, std::vector<std::string>& problems) {
    const std::string file = "data/anim/" + info.figure + ".json";
    for (const std::string& name : info.animations())
        if (!figure.FindAnimation(name))
            problems.push_back(fmt::format("{}: 애니메이션 \"{}\"이(가) 없습니다", file, name));
    for (const engine::AnimationData& animation : figure.animations)
        for (const auto& event : animation.events) {
            std::string method = EnemyRigController::MethodNameForEvent(animation.name, event.name);
            if (!method.empty() && !info.hasMethod(method))
                problems.push_back(fmt::format("{}: 애니메이션 \"{}\"의 이벤트 \"{}\"이(가) 부르는 {}이(가) {}에 없습니다", file,
                                               animation.name, event.name, method, info.aiName));
        }
}

namespace {

std::shared_ptr<const engine::SkeletonData> LoadFigure(const std::string& key, std::vector<std::string>& problems) {
    const std::string file = "data/anim/" + key + ".json";
    std::optional<std::string> text = engine::Resources::LoadText("anim/" + key);
    if (!text) {
        problems.push_back(fmt::format("{}: 적 그림 파일이 없습니다", file));
        return nullptr;
    }
    std::vector<std::string> parseProblems;
    auto figure = engine::SkeletonData::Parse(*text, file, &parseProblems);
    // Parse messages are passed on even when a figure comes back, so a figure can be reported here
    // and still be checked by the caller.
    problems.insert(problems.end(), parseProblems.begin(), parseProblems.end());
    if (!figure) problems.push_back(fmt::format("{}: 적 그림 파일을 읽을 수 없습니다", file));
    return figure;
}

}  // namespace

void CheckEnemyFigures(std::vector<std::string>& problems) {
    for (const BossTemplateInfo& info : BossTemplates())
        if (auto figure = LoadFigure(info.figure, problems)) CheckBossFigure(info, *figure, problems);
    for (const EnemyTemplateInfo& info : OrdinaryEnemies()) {
        const std::string file = "data/anim/" + info.key + ".json";
        std::optional<std::string> text = engine::Resources::LoadText("anim/" + info.key);
        if (!text) {
            problems.push_back(fmt::format("{}: 적 그림 파일이 없습니다", file));
            continue;
        }
        // The load follows the same steps and messages as LoadFigure, with `continue` in place of
        // a null result, so one bad file does not keep the remaining enemies from being checked.
        std::vector<std::string> parseProblems;
        auto figure = engine::SkeletonData::Parse(*text, file, &parseProblems);
        problems.insert(problems.end(), parseProblems.begin(), parseProblems.end());
        if (!figure) {
            problems.push_back(fmt::format("{}: 적 그림 파일을 읽을 수 없습니다", file));
            continue;
        }
        CheckEnemyFigure(info.key, info.aiName, *figure, problems);
    }
}

void CheckEnemyStatTypes(const CsvTable& enemyStatData, std::vector<std::string>& problems) {
    const char* const file = "data/EnemyGroupData/enemyStatData.csv";
    for (const EnemyTemplateInfo& info : OrdinaryEnemies()) {
        size_t found = 0;
        // The search starts at row 1, which leaves 0 free to mean "not found". The first match
        // ends it, so a later duplicate row is not looked at. Rows with fewer than three columns
        // are passed over, which keeps the reads of columns 1 and 2 in range.
        for (size_t row = 1; row < enemyStatData.size() && !found; ++row)
            if (enemyStatData[row].size() > 2 && enemyStatData[row][1] == info.key) found = row;
        if (!found) {
            problems.push_back(fmt::format("{}: 적 \"{}\"의 줄이 없습니다", file, info.key));
        } else if (enemyStatData[found][2] != info.type) {
            problems.push_back(fmt::format("{} {}번째 줄: \"{}\"의 종류 \"{}\"은(는) {}에 맞지 않습니다 (\"{}\"이어야 합니다)", file,
                                           found + 1, info.key, enemyStatData[found][2], info.aiName, info.type));
        }
    }
}

void CheckShippedEnemyStatTypes(std::vector<std::string>& problems) {
    CheckEnemyStatTypes(SaveDataController::LoadCsvData("EnemyGroupData/enemyStatData"), problems);
}
