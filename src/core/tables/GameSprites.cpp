// The words the game's sprite keys are made of, with the look each gives a procedural sprite.
#include "core/tables/GameSprites.h"

#include "engine/render/SpriteShapes.h"

namespace {

struct GameSpriteWord {
    const char* word;
    const char* label;
    engine::SpriteShape shape;
    engine::Color color;
};

using Shape = engine::SpriteShape;

// The first word found in a key gives its look.
const GameSpriteWord kGameSpriteWords[] = {
    {"gold", "골드", Shape::Circle, {1.0f, 0.82f, 0.1f, 1.0f}},
    {"cash", "골드", Shape::Circle, {1.0f, 0.82f, 0.1f, 1.0f}},
    {"coin", "골드", Shape::Circle, {1.0f, 0.82f, 0.1f, 1.0f}},
    {"crystal", "수정", Shape::Diamond, {0.55f, 0.35f, 1.0f, 1.0f}},
    {"gem", "수정", Shape::Diamond, {0.55f, 0.35f, 1.0f, 1.0f}},
    {"material", "자재", Shape::Hexagon, {0.72f, 0.52f, 0.3f, 1.0f}},
    {"population", "인구", Shape::Circle, {0.35f, 0.8f, 0.55f, 1.0f}},
    {"heal", "회복", Shape::Circle, {0.3f, 0.9f, 0.4f, 1.0f}},
    {"hp", "체력", Shape::Rect, {0.9f, 0.2f, 0.2f, 1.0f}},
    {"sp", "기력", Shape::Rect, {0.2f, 0.5f, 0.95f, 1.0f}},
    {"star", "별", Shape::Star, {1.0f, 0.9f, 0.2f, 1.0f}},
    {"arrow", "", Shape::Triangle, {0.95f, 0.95f, 0.95f, 1.0f}},
    {"hero", "영웅", Shape::Circle, {0.25f, 0.6f, 1.0f, 1.0f}},
    {"enemy", "적", Shape::Circle, {0.9f, 0.25f, 0.25f, 1.0f}},
    {"boss", "보스", Shape::Star, {0.75f, 0.1f, 0.2f, 1.0f}},
    // The villain mark over an invaded building: a red glow and a warning sign in front of it.
    {"glow", "", Shape::Circle, {1.0f, 0.25f, 0.2f, 1.0f}},
    {"villain", "!", Shape::Triangle, {0.95f, 0.12f, 0.15f, 1.0f}},
    {"research", "연구", Shape::Hexagon, {0.3f, 0.85f, 0.9f, 1.0f}},
    {"build", "건설", Shape::RoundedRect, {0.95f, 0.6f, 0.2f, 1.0f}},
    {"item", "물품", Shape::RoundedRect, {0.8f, 0.7f, 0.5f, 1.0f}},
    {"btn", "", Shape::RoundedRect, {0.3f, 0.45f, 0.7f, 1.0f}},
    // Round controls (the battle's stick and action buttons) take their colour from the image.
    {"round", "", Shape::Circle, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"button", "", Shape::RoundedRect, {0.3f, 0.45f, 0.7f, 1.0f}},
    {"icon", "", Shape::Circle, {0.6f, 0.6f, 0.65f, 1.0f}},
    {"bg", "", Shape::Rect, {0.15f, 0.17f, 0.22f, 1.0f}},
    {"back", "", Shape::Rect, {0.15f, 0.17f, 0.22f, 1.0f}},
    {"panel", "", Shape::RoundedRect, {0.2f, 0.22f, 0.28f, 1.0f}},
    {"bar", "", Shape::Rect, {0.35f, 0.75f, 0.35f, 1.0f}},
    {"gauge", "", Shape::Rect, {0.35f, 0.75f, 0.35f, 1.0f}},
    {"white", "", Shape::Rect, {1.0f, 1.0f, 1.0f, 1.0f}},
};

}  // namespace

void RegisterGameSprites() {
    for (const GameSpriteWord& w : kGameSpriteWords) engine::SpriteShapes::RegisterWord(w.word, {w.shape, w.color, w.label});
}
