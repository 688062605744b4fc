// Helpers for tests that walk the city's screens: the reveals of new items brought to their last
// picture (box cards face up, an upgrade's result with its OK button), and closed again.
#pragma once

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/UITap.h"
#include "items/GetItemScript.h"
#include "items/ui/ItemReveals.h"

inline RandomBoxAnimation* BoxRevealOnScreen() {
    return GetItemScript::Instance() ? dynamic_cast<RandomBoxAnimation*>(GetItemScript::Instance()->randomBoxAnimation)
                                     : nullptr;
}
inline UpgradeAnimation* UpgradeRevealOnScreen() {
    return GetItemScript::Instance() ? dynamic_cast<UpgradeAnimation*>(GetItemScript::Instance()->upgradeAnimation)
                                     : nullptr;
}

// A record as a box grant makes it, with one stat.
inline engine::Json RevealRecord(const std::string& key, int rating, int def) {
    engine::Json record = engine::Json::Object();
    record["KEY"] = key;
    record["RATING"] = rating;
    record["COUNT"] = 1;
    record["STAT"]["DEF"] = def;
    return record;
}

// Five cards (the widest row) of ratings 1 to 5 turned face up, the OK button shown; the reveal's root.
inline engine::GameObject* OpenBoxReveal(engine::World& world) {
    RandomBoxAnimation* box = BoxRevealOnScreen();
    if (!box) return nullptr;
    engine::Json records = engine::Json::Array();
    const char* keys[] = {"semiHeroUp", "redHeroDown", "semiHeroGlove", "redHeroShoes", "semiHeroShoes"};
    for (int i = 0; i < 5; ++i) records.Add(RevealRecord(keys[i], i + 1, 3 * (i + 1)));
    box->ShowAnimation(records);
    world.RunUntil([&] { return box->touchSceenBtn->ActiveSelf(); }, 12.0f);
    engine::TapUI("UpperUICanvas/RandomBoxAnimation/touchSceenBtn");
    world.RunUntil([&] { return box->btnOKObj->ActiveSelf(); }, 8.0f);
    world.RunSeconds(0.6f);
    return box->gameObject;
}

// The upgrade of a set's top to rating 5 at its result; the reveal's root.
inline engine::GameObject* OpenUpgradeReveal(engine::World& world) {
    UpgradeAnimation* upgrade = UpgradeRevealOnScreen();
    if (!upgrade) return nullptr;
    GetItemScript::Instance()->UpgradeItemRandomStat("redHeroUp", 5);
    world.RunUntil([&] { return upgrade->btnOKObj->ActiveSelf(); }, 10.0f);
    world.RunSeconds(0.6f);
    return upgrade->gameObject;
}

// Taps the OK button of whichever reveal is open.
inline void CloseItemReveals(engine::World& world) {
    if (RandomBoxAnimation* box = BoxRevealOnScreen(); box && box->gameObject->ActiveSelf()) box->BtnOK();
    if (UpgradeAnimation* upgrade = UpgradeRevealOnScreen(); upgrade && upgrade->gameObject->ActiveSelf())
        upgrade->BtnOK();
    world.RunFrames(2);
}
