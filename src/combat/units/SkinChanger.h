// Dresses a skeletal figure of the hero in the worn equipment: the skins named after the equipment
// keys ("clothesUp/" + key ...) combined over the default hair, head and clothes.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class SkinChanger : public engine::Component {
public:
    // The slots of the equipment record read, in order.
    static constexpr std::array<const char*, 6> kEquipSlots{"accesary1", "accesary2", "clothesUp",
                                                            "clothesDown", "glove", "shoes"};

    engine::Ref<engine::GameObject> rigObj;  // the figure itself

    void Start() override { SetUp(); }
    void SetUp() { CombineSkin(); }
    // Combines the skins of the worn equipment into "newSkin" and shows it at once. When one of the
    // skins every hero wears (hair, head, clothes up and down) is missing, the figure keeps its skin.
    // Returns whether the new skin was put on.
    bool CombineSkin();
};
