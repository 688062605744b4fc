// Clouds, the city's random music, the graphics lift and the map pickup.
#include "city/map/CityAmbience.h"

#include "core/services/SoundController.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {

engine::Tween FadeSprite(engine::SpriteVisual* sprite, float to, float seconds) {
    engine::Ref<engine::SpriteVisual> ref(sprite);
    return engine::DOFade(
        ref, [ref] { return ref ? ref->Alpha() : 0.0f; },
        [ref](const float& alpha) {
            if (ref) ref->SetAlpha(alpha);
        },
        to, seconds);
}

}  // namespace

// --- Clouds ---

void CloudController::Update() {
    transform().localPosition += transform().Right() * -cloudSpeed;
    time += engine::Time::deltaTime;
    if (time > static_cast<float>(cloudTime) && !routineBool) {
        routineBool = true;
        StartRoutine(FadeAndDestroy());
    }
}

engine::Routine CloudController::FadeAndDestroy() {
    engine::SpriteVisual* visual = sprite.Get();
    if (visual) FadeSprite(visual, 0.0f, 5.0f);
    co_await engine::WaitUntil([this] { return !sprite || sprite->Alpha() == 0.0f; });
    engine::Destroy(gameObject);
}

void CloudController::CreateCloud() {
    if (engine::SpriteVisual* visual = sprite.Get())
        FadeSprite(visual, 0.9f, static_cast<float>(engine::Random::Cosmetic().Range(5, 10)));
}

CloudController* CloudController::Create(glm::vec3 position, int spriteNum, int cloudTime, float cloudSpeed) {
    engine::GameObject* object = engine::GameObject::Create("Cloud");
    object->transform.localPosition = position;
    auto* visual = object->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "cloud" + std::to_string(spriteNum);
    visual->label = " ";
    visual->size = {6.0f, 3.0f};
    visual->color = {1.0f, 1.0f, 1.0f, 0.9f};
    auto* cloud = object->AddComponent<CloudController>();
    cloud->sprite = visual;
    cloud->spriteNum = spriteNum;
    cloud->cloudTime = cloudTime;
    cloud->cloudSpeed = cloudSpeed;
    cloud->createPosition = position;
    return cloud;
}

// --- City music ---

void CityBGMPlayer::Update() {
    SoundController* sound = SoundController::Instance();
    if (sound && !sound->BGMSource().IsPlaying()) playRandomMusic();
}

void CityBGMPlayer::playRandomMusic() {
    SoundController* sound = SoundController::Instance();
    if (!sound || sound->cityBgmDictionary.Count() == 0) return;
    const int count = static_cast<int>(sound->cityBgmDictionary.Count());
    const auto& entry = sound->cityBgmDictionary.At(static_cast<size_t>(engine::Random::Cosmetic().Range(0, count)));
    sound->BGMSource().SetClip(entry.second);
    sound->BGMSource().Play();
}

// --- Graphics lift ---

void EmissionController::Start() { engine::Screen::qualityLevel = kHighQuality; }

void EmissionController::Update() {
    time += engine::Time::deltaTime;
    if (time > 6.0f) time = 0.0f;
}

void EmissionController::ControlWindowLight(engine::GameObject* building, bool isLight) {
    if (!building) return;
    if (engine::GameObject* lit = building->Child(0)) lit->SetActive(isLight);
    if (engine::GameObject* dark = building->Child(1)) dark->SetActive(!isLight);
}

// --- Map pickup ---

void MapItemScript::Update() {
    glm::vec3& at = transform().localPosition;
    at.z = at.y - 2.3f;
}

void MapItemScript::SetSprite() {
    auto* visual = gameObject->GetComponent<engine::SpriteVisual>();
    if (!visual) return;
    if (itemType == "heal") visual->spriteKey = itemSprite[0];
    else if (itemType == "money") visual->spriteKey = itemSprite[1];
}

void MapItemScript::DestroyItem(bool didUserGet) {
    auto* visual = gameObject->GetComponent<engine::SpriteVisual>();
    if (didUserGet) {
        engine::DOScale(gameObject, 1.4f, 0.3f);
        if (visual) FadeSprite(visual, 0.0f, 0.3f);
    } else {
        engine::DOScale(gameObject, 0.0f, 1.0f).SetEase(engine::Ease::OutCubic);
        if (visual) FadeSprite(visual, 0.0f, 0.5f);
    }
    engine::Destroy(gameObject, 1.0f);
}
