// The game's picture and model tables looked up by key (tiles, items, buildings, enemies), and the
// night glow of the city's buildings, set on one shared material per building model.
#include "core/tables/SpriteDictionary.h"

#include <algorithm>

#include "core/clock/TimeController.h"
#include "core/state/GameModes.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"

namespace {
// Composes sprite keys from words and numbers into lookup tables when the dictionary wakes, and
// makes icon entries the first time they are asked for. At start it flattens the nested building
// models into one table of shared materials, which a routine then lights from the clock. Awake has
// to run before Start, since the materials come from the models that the registered source put in.
// Pausing stops the routine, resuming starts a fresh one, and quitting sets the collected
// materials back to black.
constexpr float kMaxGlow = 0.7f;
constexpr float kLightStepSeconds = 0.1f;
constexpr int kRatings = 5;

// Built on the first call, so a source can be registered before a dictionary exists.
std::function<void(BuildingModel&)>& ModelSource() {
    static std::function<void(BuildingModel&)> source;
    return source;
}
}  // namespace

SpriteDictionary* SpriteDictionary::Create() {
    return engine::GameObject::Create("SpriteDictionary")->AddComponent<SpriteDictionary>();
}

void SpriteDictionary::SetModelSource(std::function<void(BuildingModel&)> fill) { ModelSource() = std::move(fill); }

void SpriteDictionary::Awake() {
    // Without the claim the tables stay empty and the model source is not called.
    if (!ClaimInstance(this)) return;
    FillPictures();
    if (ModelSource()) ModelSource()(buildingModel);
}

void SpriteDictionary::OnDestroy() { ReleaseInstance(this); }

void SpriteDictionary::FillPictures() {
    // Road pictures by class "w", the four direction flags and the variation.
    LargeSpriteDicVariatoin roads;
    for (int flags = 0; flags < 16; ++flags) {
        std::string detail;
        // Writes the flags from the highest bit down: 5 becomes "0101" and its sprite
        // "Sprite/road/road0101".
        for (int bit = 3; bit >= 0; --bit) detail += (flags >> bit) & 1 ? '1' : '0';
        LargeSpriteDicComponent variations;
        variations.Add("0", "Sprite/road/road" + detail);
        roads.Add(detail, std::move(variations));
    }
    smallSprDic.Add("w", std::move(roads));

    // Unlike the dictionaries, which refuse a key they already hold, this list would grow on a
    // second fill.
    ratingBox.clear();
    for (int rating = 1; rating <= kRatings; ++rating)
        ratingBox.push_back("Sprite/ratingBox/ratingFrame" + std::to_string(rating));
    for (std::string_view slot : kEquipSlots)
        defaultSpr.Add(std::string(slot), "Sprite/defaultSlot/emptySlot_" + std::string(slot));
    for (std::string_view type : kItemTypes) {
        IntSpriteDictionary badges;
        for (int rating = 1; rating <= kRatings; ++rating)
            badges.Add(rating, "Sprite/ratingIcon/" + std::string(type) + "Rating" + std::to_string(rating));
        itemTypeRatingIcon.Add(std::string(type), std::move(badges));
    }
    for (std::string_view set : kEquipmentSetNames)
        passiveSkillSprDic.Add(std::string(set), "Sprite/skillIcon/" + std::string(set) + "Star");
}

const SpriteKey& SpriteDictionary::AddIcon(LargeSpriteDicComponent& table, const std::string& folder,
                                           const std::string& key) {
    // The reference points into the table's own storage, so copy the key if it must outlast a
    // later change to that table.
    if (const SpriteKey* found = table.Find(key)) return *found;
    table.Add(key, folder + key);
    return *table.Find(key);
}

std::string SpriteDictionary::RatingFrame(int rating) {
    // Rating 3 gives index 2 and frame 3; ratings 0 and 6 both give index 0 and frame 1.
    const size_t index = static_cast<size_t>(rating >= 1 && rating <= 5 ? rating - 1 : 0);
    const SpriteDictionary* sprites = Instance();
    if (sprites && index < sprites->ratingBox.size()) return sprites->ratingBox[index];
    return "Sprite/ratingBox/ratingFrame" + std::to_string(index + 1);
}

const SpriteKey& SpriteDictionary::ItemIcon(const std::string& itemType, const std::string& key) {
    if (!itemSpr.ContainsKey(itemType)) itemSpr.Add(itemType, {});
    const bool skill = itemType == "normal" || itemType == "ex";
    return AddIcon(*itemSpr.Find(itemType), skill ? "Sprite/skillIcon/" : "Sprite/itemIcon/", key);
}

void SpriteDictionary::Start() {
    // A debug battle collects no materials here, so the light routine runs over whatever the table
    // already holds.
    const bool debugBattle = GameModes::debugBattle;
    if (!debugBattle) CollectBuildingMaterials();
    ApplyBuildingLights();
    lights = StartRoutine(LightRoutine());
}

void SpriteDictionary::CollectBuildingMaterials() {
    if (buildingModel.Count() < 3) return;
    // Classes count by the order they were added, so the order in which the source fills the
    // models decides which two are left out.
    for (size_t c = 2; c < buildingModel.Count(); ++c) {
        const auto& [classKey, details] = buildingModel.At(c);
        for (const auto& [detailKey, variations] : details)
            for (const auto& [variationKey, model] : variations) {
                const std::string key = classKey + detailKey + "_" + variationKey;
                if (!model.material) {
                    engine::Log::Warningf("건물 모델 {} 에 재질이 없어 조명에서 빠집니다.", key);
                    continue;
                }
                buildingMaterial.Add(key, model.material);
            }
    }
}

// At night 6.5 gives 0.35 and anything past 7 stays at 0.7; by day 0.5 gives 0.35 and anything
// past 1 stays at 0.
float SpriteDictionary::GlowValue(float t, bool isNight) {
    const float v = isNight ? kMaxGlow * (t - 6.0f) : kMaxGlow * (1.0f - t);
    return std::clamp(v, 0.0f, kMaxGlow);
}

void SpriteDictionary::ApplyBuildingLights() {
    const TimeController* clock = TimeController::Instance();
    if (!clock) return;
    const float v = GlowValue(clock->time, clock->isNight);
    for (auto& [key, material] : buildingMaterial)
        if (material) material->emission = {v, v, v, 1.0f};
}

engine::Routine SpriteDictionary::LightRoutine() {
    while (true) {
        // Each time the light flag lets the routine through, one wait and one write follow
        // whatever the flag does meanwhile, so the glow is still updated once after the flag
        // drops.
        co_await engine::Wait(kLightStepSeconds);
        ApplyBuildingLights();
        co_await engine::WaitUntil(
            [] { return TimeController::Instance() && TimeController::Instance()->isLightControl; });
    }
}

void SpriteDictionary::OnApplicationPause(bool paused) {
    if (Instance() != this) return;
    // Stopped on resume as well, so a resume with no pause before it cannot leave two routines
    // running.
    lights.Stop();
    if (!paused) lights = StartRoutine(LightRoutine());
}

void SpriteDictionary::OnApplicationQuit() {
    for (auto& [key, material] : buildingMaterial)
        if (material) material->emission = engine::Colors::black;
}
