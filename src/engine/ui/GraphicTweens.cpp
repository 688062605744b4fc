/*
 * Adapts a graphic's alpha to the generic float tween; both callbacks test the captured Ref before
 * each use.
 */
#include "engine/ui/GraphicTweens.h"

namespace engine {

Tween DOFade(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return {};
    Ref<Graphic> ref(graphic);
    return DOFade(
        Ref<Object>(graphic), [ref] { return ref ? ref->Alpha() : 0.0f; },
        [ref](const float& a) {
            if (ref) ref->SetAlpha(a);
        },
        alpha, duration);
}

}  // namespace engine
