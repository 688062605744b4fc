// The hero's figure in its worn equipment.
#include "combat/units/SkinChanger.h"

#include <fmt/format.h>

#include "core/state/GameManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

// Builds the hero's look in one pass: equipment keys are read from the game data, turned into skin
// names over the defaults, and the skins found are merged into one that goes on the skeleton.
// Hair, head and both clothes skins are required, and a missing one returns false before the
// skeleton is touched. Accessories, glove and shoes are left out when they have no skin.
bool SkinChanger::CombineSkin() {
    rigObj = gameObject;
    auto* skeleton = gameObject->GetComponent<engine::Skeleton>();
    const engine::SkeletonData* data = skeleton ? skeleton->Data() : nullptr;
    if (!data) return false;
    // Without a GameManager these stay empty, and each slot then keeps its default name below.
    std::array<std::string, kEquipSlots.size()> keys;
    if (const GameManager* game = GameManager::Instance()) {
        const engine::Json equip = game->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"];
        for (size_t i = 0; i < kEquipSlots.size(); ++i) keys[i] = equip[kEquipSlots[i]]["KEY"].AsString();
    }
    std::string hair = "hair/noviceHeroHair", fullSkin = "fullSkin/onlyHead";
    std::string accessory1 = "accesary/none", accessory2 = "accesary/none";
    std::string clothesUp = "clothesUp/defaultUp", clothesDown = "clothesDown/defaultDown";
    std::string glove = "accesary/none", shoes = "accesary/none";
    // The indexes follow kEquipSlots, so reordering that array would put keys under the wrong
    // prefix: key "x" at index 2 becomes "clothesUp/x".
    if (!keys[0].empty()) accessory1 = "accesary/" + keys[0];
    if (!keys[1].empty()) accessory2 = "accesary/" + keys[1];
    if (!keys[2].empty()) clothesUp = "clothesUp/" + keys[2];
    if (!keys[3].empty()) clothesDown = "clothesDown/" + keys[3];
    if (!keys[4].empty()) glove = "glove/" + keys[4];
    if (!keys[5].empty()) shoes = "shoes/" + keys[5];

    engine::Skin newSkin("newSkin");
    // Hair, head and clothes every hero wears: without one of them the figure stays as it is.
    for (const std::string* name : {&hair, &fullSkin}) {
        const engine::Skin* skin = data->FindSkin(*name);
        if (!skin) {
            engine::Log::Error(fmt::format("주인공 스킨 \"{}\"이(가) 없어 옷을 바꾸지 않습니다.", *name));
            return false;
        }
        newSkin.AddSkin(*skin);
    }
    for (const std::string* name : {&accessory1, &accessory2})
        if (const engine::Skin* skin = data->FindSkin(*name)) newSkin.AddSkin(*skin);
    // A worn key without a matching skin fails the whole change here; it does not fall back to the
    // default clothes.
    for (const std::string* name : {&clothesUp, &clothesDown}) {
        const engine::Skin* skin = data->FindSkin(*name);
        if (!skin) {
            engine::Log::Error(fmt::format("주인공 스킨 \"{}\"이(가) 없어 옷을 바꾸지 않습니다.", *name));
            return false;
        }
        newSkin.AddSkin(*skin);
    }
    for (const std::string* name : {&glove, &shoes})
        if (const engine::Skin* skin = data->FindSkin(*name)) newSkin.AddSkin(*skin);
    skeleton->SetSkin(newSkin);
    skeleton->SetSlotsToSetupPose();
    // A step of zero seconds refreshes the figure without moving its animation on.
    skeleton->Advance(0.0f);
    return true;
}
