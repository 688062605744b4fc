// The villain mark over an invaded building and its pulse.
#include "city/map/VillainMark.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace {

// Sizes in the tile's model units (a cell is seven): the glow, the sign, and how high their middle
// floats above the mark's origin so the mark's foot sits there.
constexpr float kGlowSize = 4.4f;
constexpr float kSignSize = 3.0f;

engine::SpriteVisual* AddSprite(engine::GameObject* mark, const char* name, const char* key, float size) {
    engine::GameObject* object = engine::GameObject::Create(name, mark);
    object->transform.localPosition = {0.0f, kGlowSize * 0.5f, 0.0f};
    auto* sprite = object->AddComponent<engine::SpriteVisual>();
    sprite->spriteKey = key;
    sprite->size = {size, size};
    sprite->color = {1.0f, 1.0f, 1.0f, 0.0f};  // the pulse starts from nothing
    return sprite;
}

engine::GameObject* BuildMark(engine::GameObject* parent) {
    engine::GameObject* mark = engine::GameObject::Create("villainMark", parent);
    auto* blink = mark->AddComponent<BlinkVillainMark>();
    blink->main = AddSprite(mark, "main", "villainGlow", kGlowSize);
    blink->additive = AddSprite(mark, "additive", "villainMark", kSignSize);
    return mark;
}

}  // namespace

void BlinkVillainMark::Start() { StartRoutine(Pulse()); }

engine::Routine BlinkVillainMark::Pulse() {
    engine::Ref<engine::SpriteVisual> mainSprite = main, additiveSprite = additive;
    auto fade = [](engine::Ref<engine::SpriteVisual> sprite, float to, float duration) {
        if (!sprite) return;
        engine::DOFade(
            sprite, [sprite] { return sprite ? sprite->Alpha() : 0.0f; },
            [sprite](const float& a) {
                if (sprite) sprite->SetAlpha(a);
            },
            to, duration);
    };
    fade(mainSprite, 0.0f, 0.0f);
    fade(additiveSprite, 0.0f, 0.0f);
    for (;;) {
        fade(mainSprite, 0.5f, fadeTime);
        fade(additiveSprite, 1.0f, fadeTime);
        co_await engine::Wait(fadeTime);
        fade(mainSprite, 0.15f, fadeTime);
        fade(additiveSprite, 0.3f, fadeTime);
        co_await engine::Wait(fadeTime);
    }
}

namespace VillainMark {

void RegisterTemplate() {
    if (!engine::Prefabs::Has(kTemplate)) engine::Prefabs::Register(kTemplate, BuildMark);
}

}  // namespace VillainMark
