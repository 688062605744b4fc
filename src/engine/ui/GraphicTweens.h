// Ready-made tweens of a UI graphic (an image, a text): its alpha.
#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Fades the graphic's alpha to `alpha` over `duration`; the tween ends with the graphic. A null
// graphic gives an inactive tween.
Tween DOFade(Graphic* graphic, float alpha, float duration);

}  // namespace engine
