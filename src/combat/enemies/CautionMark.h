// The warning on the ground before an attack lands: a circle or a line that grows and fades in over
// the warning time, then vanishes. A following mark tracks its unit across the ground.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class CautionMark : public engine::Component {
public:
    engine::Ref<engine::GameObject> cautionObj;  // the sprite that grows and fades
    float circleRadius = 2.0f;                   // final size of a circle
    float attackTime = 1.0f;                     // warning seconds of a circle
    engine::Ref<engine::GameObject> bossUnit;    // the unit a following mark tracks
    bool isHomming = false;

    void ShowCautionCircle();
    void ShowCautionLine(float length, float width, float showTime);
    void Update() override;

private:
    void FadeSpriteTo(float alpha, float time);
    void SetSpriteAlpha(float alpha);
    engine::Routine VanishAfter(float time);
};
