// The villain mark over an invaded building: a warning sign with a glow behind it, floating above the
// building's body and pulsing by itself (BlinkVillainMark).
#pragma once

#include "engine/render/SpriteVisual.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// Makes the villain mark over an invaded building pulse.
class BlinkVillainMark : public engine::Component {
public:
    engine::Ref<engine::SpriteVisual> main, additive;  // the marker's two sprites
    float fadeTime = 3.0f;

    void Start() override;

private:
    engine::Routine Pulse();
};

namespace VillainMark {

// The key of the villain mark's object template (LocalMapLoader.villainMarkTemplate).
inline constexpr const char* kTemplate = "VillainMark";
// Registers the template once: an object "villainMark" with the glow ("main") and the sign
// ("additive") as children, their middles above the object's origin, and its BlinkVillainMark.
void RegisterTemplate();

}  // namespace VillainMark
