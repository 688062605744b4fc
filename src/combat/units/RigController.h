// The hero's animation driver as the hit code sees it: the colours of the hero's figure (no-hit,
// hit blink, its own), the guard's answer to a blocked hit and the defeat.
#pragma once

#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Visual;
}

class RigController : public engine::Component {
public:
    // The colour the figure takes while the hero cannot be hit, and the blink of a hit.
    static constexpr engine::Color kNoneHitColor{0.55f, 0.75f, 1.0f, 0.55f};
    static constexpr engine::Color kHitBlinkColor{1.0f, 0.25f, 0.2f, 1.0f};
    static constexpr float kHitBlinkSeconds = 0.1f;

    bool noneHitColor = false;  // the no-hit colour shows
    bool isDefeated = false;

    void NoneHitColor();
    void ResetColor();
    void HitBlinkEffect();
    void DefenseAction() {}
    // The hero falls: "DefeatMission" is sent unless the mission has already ended, which it now has.
    void FinishAnimation();

private:
    void Paint(const engine::Color* color);
    engine::Routine BlinkRoutine();
    engine::RoutineHandle blink;
};
