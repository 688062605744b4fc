// Helpers for tests that walk the city's screens: a lottery card fresh from its ticket, and one with
// its winning line scratched free, the result and both buttons shown.
#pragma once

#include "city/ui/LocalMapUIViewController.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "items/Inventory.h"
#include "items/ui/LotteryScript.h"

inline LotteryScript* LotteryCardOnScreen() {
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    engine::GameObject* card = hud ? hud->lotteryObj.Get() : nullptr;
    return card ? card->GetComponent<LotteryScript>() : nullptr;
}

// A card opened from two tickets (so its next button shows later); the card's root.
inline engine::GameObject* OpenFreshLotteryCard(engine::World& world) {
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    if (!hud) return nullptr;
    for (int i = 0; i < 2; ++i) Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    hud->ShowLottery();
    world.RunFrames(2);
    return hud->lotteryObj.Get();
}

// A fresh card with its winning line and a stroke beside it scratched, and the reveal played through.
inline engine::GameObject* OpenScratchedLotteryCard(engine::World& world) {
    if (!OpenFreshLotteryCard(world)) return nullptr;
    LotteryScript* card = LotteryCardOnScreen();
    if (!card) return nullptr;
    const glm::vec2 first = card->hitPoints.front()->cardPoint;
    for (const auto& hit : card->hitPoints)
        if (hit) card->Scratch(hit->cardPoint);
    // The rest of the winning line, its captions too, rubbed clean.
    for (const float dy : {-0.35f, 0.15f})
        for (float x = kScratchMinX + 0.05f; x < kScratchMaxX; x += 0.3f) card->Scratch({x, first.y + dy});
    const float other = first.y > 0.0f ? -1.8f : 1.8f;  // a stroke on another line, a decoy partly uncovered
    for (float x = -0.5f; x < 1.2f; x += 0.4f) card->Scratch({x, other});
    world.RunUntil([card] { return card->btnClose->ActiveSelf(); }, 3.0f);
    world.RunSeconds(0.7f);
    return card->gameObject;
}

// The odds box of a fresh card; its canvas.
inline engine::GameObject* OpenLotteryOdds(engine::World& world) {
    if (!OpenFreshLotteryCard(world)) return nullptr;
    LotteryScript* card = LotteryCardOnScreen();
    if (!card) return nullptr;
    card->ShowProbability();
    world.RunFrames(2);
    return engine::World::Get().Find("ProbabilityShower");
}

// The odds box closed again, if one is open.
inline void CloseLotteryOdds(engine::World& world) {
    if (engine::GameObject* odds = engine::World::Get().Find("ProbabilityShower")) engine::Destroy(odds);
    world.RunFrames(2);
}
