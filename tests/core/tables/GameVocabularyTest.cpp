// The game's words registered with the engine: layer names, sprite words as the game's keys use them.
#include <gtest/gtest.h>

#include "core/tables/GameLayers.h"
#include "core/tables/GameVocabulary.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteShapes.h"

using engine::SpriteShape;
using engine::SpriteShapes;

TEST(GameVocabulary, LayerNamesAndSpriteWordsOfTheGame) {
    RegisterGameVocabulary();
    RegisterGameVocabulary();  // a second start of a world changes nothing
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), kGroundLayer);
    EXPECT_EQ(engine::LayerMask::NameToLayer("Building"), kBuildingLayer);
    EXPECT_EQ(engine::LayerMask::NameToLayer("UI"), engine::LayerMask::kUI);

    struct Case {
        const char* key;
        SpriteShape shape;
        const char* label;
    };
    for (const Case c : {Case{"ui/icon_gold", SpriteShape::Circle, "골드"}, Case{"goldIcons", SpriteShape::Circle, "골드"},
                         Case{"Crystal01", SpriteShape::Diamond, "수정"},
                         Case{"shop_panel", SpriteShape::RoundedRect, ""},  // "hp" is no word of "shop"
                         Case{"hp_bar", SpriteShape::Rect, "체력"},
                         Case{"ui/btnStart", SpriteShape::RoundedRect, ""}}) {  // "star" is no word of "Start"
        EXPECT_EQ(SpriteShapes::StyleFor(c.key).shape, c.shape) << c.key;
        EXPECT_EQ(SpriteShapes::StyleFor(c.key).label, c.label) << c.key;
    }
}
