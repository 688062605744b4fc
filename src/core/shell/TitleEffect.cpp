// The title's ambience: camera drifts, a light sweep and its intensity, fire flicker and the blinking
// touch prompt.
#include "core/shell/TitleEffect.h"

#include "core/state/MainManager.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace {

// Moves a light's intensity from its present value to the target. The tween is returned so that
// callers can add an ease, and its callbacks check the light, which may vanish midway.
engine::Tween LightTo(const engine::Ref<engine::Light>& light, float intensity, float seconds) {
    engine::Ref<engine::Light> ref = light;
    return engine::TweenFloat(
        engine::Ref<engine::Object>(light.Get()), [ref] { return ref ? ref->intensity : 0.0f; },
        [ref](const float& v) {
            if (ref) ref->intensity = v;
        },
        intensity, seconds);
}

}  // namespace

// The routines run side by side and are never joined; each loop ends by itself once its object is
// gone.
void TitleEffect::Start() {
    StartRoutine(CameraStart());
    StartRoutine(LightSweep());
    StartRoutine(LightIntensity());
    StartRoutine(TouchPrompt());
    StartRoutine(FireFlicker());
}

engine::Routine TitleEffect::CameraStart() {
    if (cameraObj) engine::DOLocalMoveY(cameraObj.Get(), -8.5f, 3.0f).SetEase(engine::Ease::OutCubic);
    // The drifts wait for the opening move to finish, since CameraDriftY would otherwise tween the
    // same y at the same time.
    co_await engine::Wait(3.0f);
    StartRoutine(CameraDriftX());
    StartRoutine(CameraDriftY());
}

// Each wait equals its tween's length, so one move ends as the next begins. A cycle here takes 16
// s and one of CameraDriftY 20 s, so the combined path repeats only every 80 s.
engine::Routine TitleEffect::CameraDriftX() {
    while (cameraObj) {
        engine::DOLocalMoveX(cameraObj.Get(), -10.0f, 8.0f).SetEase(engine::Ease::InOutSine);
        co_await engine::Wait(8.0f);
        // The camera may have been destroyed during the wait.
        if (!cameraObj) break;
        engine::DOLocalMoveX(cameraObj.Get(), -6.0f, 8.0f).SetEase(engine::Ease::InOutSine);
        co_await engine::Wait(8.0f);
    }
}

engine::Routine TitleEffect::CameraDriftY() {
    while (cameraObj) {
        engine::DOLocalMoveY(cameraObj.Get(), -11.0f, 10.0f).SetEase(engine::Ease::InOutSine);
        co_await engine::Wait(10.0f);
        if (!cameraObj) break;
        engine::DOLocalMoveY(cameraObj.Get(), -9.0f, 10.0f).SetEase(engine::Ease::InOutSine);
        co_await engine::Wait(10.0f);
    }
}

engine::Routine TitleEffect::LightSweep() {
    while (mainLight) {
        // The sweep ends at x = -2, so setting the start position again at each cycle causes no
        // jump.
        mainLight->transform.localPosition = {-2.0f, 15.0f, -6.0f};
        engine::DOLocalMoveX(mainLight.Get(), 10.0f, 10.0f).SetEase(engine::Ease::InOutQuint);
        co_await engine::Wait(10.0f);
        if (!mainLight) break;
        engine::DOLocalMoveX(mainLight.Get(), -2.0f, 10.0f).SetEase(engine::Ease::InOutQuint);
        co_await engine::Wait(10.0f);
    }
}

// Uses the same 10 s halves as LightSweep and starts with it, so the light is dimmest at the far
// end, x = 10, and back at 8 on its return.
engine::Routine TitleEffect::LightIntensity() {
    while (mainLightCompo) {
        mainLightCompo->intensity = 8.0f;
        LightTo(mainLightCompo, 5.0f, 10.0f).SetEase(engine::Ease::InOutQuint);
        co_await engine::Wait(10.0f);
        LightTo(mainLightCompo, 8.0f, 10.0f).SetEase(engine::Ease::InOutQuint);
        co_await engine::Wait(10.0f);
    }
}

engine::Routine TitleEffect::TouchPrompt() {
    // The prompt is built with alpha 0 and stays unseen until login, before which TitleScript
    // ignores taps as well.
    co_await engine::WaitUntil([] { return MainManager::Instance() && MainManager::Instance()->isLogin; });
    engine::Ref<engine::Graphic> prompt = touchSpr;
    // Each fade starts from the prompt's current alpha, and its callbacks hold their own checked
    // reference because the tween runs on after this call returns.
    auto fadeTo = [prompt](float alpha) {
        engine::Ref<engine::Graphic> ref = prompt;
        engine::DOFade(
            engine::Ref<engine::Object>(prompt.Get()), [ref] { return ref ? ref->Alpha() : 0.0f; },
            [ref](const float& a) {
                if (ref) ref->SetAlpha(a);
            },
            alpha, 3.0f)
            .SetEase(engine::Ease::Linear);
    };
    while (touchSpr) {
        fadeTo(1.0f);
        co_await engine::Wait(3.0f);
        fadeTo(0.0f);
        co_await engine::Wait(3.0f);
    }
}

// A new random target every 0.1 s, reached just as the next is drawn. Both lights share `r`, so
// they flicker together: 1.4 gives the second one 18.2, and 1.5 gives 19.5.
engine::Routine TitleEffect::FireFlicker() {
    while (fireLight1 || fireLight2) {
        float r = engine::Random::Cosmetic().Range(1.4f, 1.5f);
        if (fireLight1) LightTo(fireLight1, r, 0.1f);
        if (fireLight2) LightTo(fireLight2, 13.0f * r, 0.1f);
        co_await engine::Wait(0.1f);
    }
}

// The lights take turns with an overlap: each crossing lasts 5 s but the next starts after 3 s.
// Red is sent back to the start at 6 s, one second after its own crossing ended.
engine::Routine TitleEffect::PoliceLights() {
    while (poiceLightRed && poiceLightBlue) {
        for (const engine::Ref<engine::GameObject>* light : {&poiceLightRed, &poiceLightBlue}) {
            if (!*light) co_return;
            (*light)->transform.localPosition = {-40.0f, 15.0f, -17.0f};
            engine::DOMoveX(light->Get(), 40.0f, 5.0f).SetEase(engine::Ease::InOutQuint);
            co_await engine::Wait(3.0f);
        }
    }
}
