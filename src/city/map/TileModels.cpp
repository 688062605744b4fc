// The city's tile models, made from simple shapes (no art exists): ground, ruins, roads with lamps,
// building blocks whose colour says the class, height the size, shade the variation, door the road.
#include "city/map/TileModels.h"

#include <array>
#include <unordered_map>

#include "city/map/MapTypes.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/physics/Collider.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Light.h"
#include "engine/render/QuadVisual.h"
#include "engine/scene/GameObject.h"

using engine::BoxVisual;
using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::QuadVisual;

namespace {

// Ground sits behind everything standing on it in the painter's order.
constexpr float kGroundBias = 0.6f;
constexpr float kRoadBias = 0.2f;  // well in front of the ground, so arms toward the far side stay on top
constexpr float kGroundSize = kModelCell * 0.97f;
constexpr float kRoadWidth = kModelCell * 0.46f;

// Materials shared by every tile of one look, made once.
const MaterialPtr& SharedMaterial(const std::string& name, Color color, Color emission = engine::Colors::clear) {
    static std::unordered_map<std::string, MaterialPtr> materials;
    auto found = materials.find(name);
    if (found == materials.end()) {
        auto material = std::make_shared<engine::Material>(color, name);
        material->emission = emission;
        found = materials.emplace(name, std::move(material)).first;
    }
    return found->second;
}

QuadVisual* AddQuad(GameObject* object, glm::vec2 size, glm::vec3 center, const MaterialPtr& material, float bias) {
    auto* quad = object->AddComponent<QuadVisual>();
    quad->size = size;
    quad->center = center;
    quad->depthBias = bias;
    quad->SetSharedMaterial(material);
    return quad;
}

BoxVisual* AddBox(GameObject* object, glm::vec3 size, glm::vec3 center, const MaterialPtr& material) {
    auto* box = object->AddComponent<BoxVisual>();
    box->size = size;
    box->center = center;
    box->SetSharedMaterial(material);
    return box;
}

// Nine greens of the ground, and the plain one under buildings and sites.
constexpr std::array<Color, 10> kGroundGreens{{{0.42f, 0.62f, 0.33f, 1.0f},
                                               {0.40f, 0.64f, 0.31f, 1.0f},
                                               {0.45f, 0.66f, 0.34f, 1.0f},
                                               {0.38f, 0.60f, 0.30f, 1.0f},
                                               {0.47f, 0.63f, 0.36f, 1.0f},
                                               {0.41f, 0.67f, 0.35f, 1.0f},
                                               {0.36f, 0.58f, 0.29f, 1.0f},
                                               {0.44f, 0.60f, 0.30f, 1.0f},
                                               {0.39f, 0.65f, 0.37f, 1.0f},
                                               {0.46f, 0.68f, 0.32f, 1.0f}}};

GameObject* MakeGround(int variation, GameObject* parent) {
    GameObject* model = GameObject::Create("ground", parent);
    const std::string name = "ground" + std::to_string(variation);
    AddQuad(model, {kGroundSize, kGroundSize}, {}, SharedMaterial(name, kGroundGreens[static_cast<size_t>(variation)]),
            kGroundBias);
    return model;
}

GameObject* MakeRuin(GameObject* parent) {
    GameObject* model = GameObject::Create("ruin", parent);
    AddQuad(model, {kGroundSize, kGroundSize}, {}, SharedMaterial("ruinGround", {0.45f, 0.40f, 0.33f, 1.0f}),
            kGroundBias);
    const MaterialPtr& rubble = SharedMaterial("rubble", {0.52f, 0.48f, 0.44f, 1.0f});
    AddBox(GameObject::Create("rubble", model), {2.2f, 0.8f, 1.6f}, {-1.2f, 0.4f, 0.8f}, rubble);
    AddBox(GameObject::Create("rubble", model), {1.4f, 1.3f, 1.8f}, {1.3f, 0.65f, -1.0f}, rubble);
    // A tap on the rubble clears the ruin (DestroyedRemover finds it by the tag).
    GameObject* pick = GameObject::Create("destroyed", model);
    pick->tag = "destroyed";
    auto* box = pick->AddComponent<engine::BoxCollider>();
    box->size = {kModelCell * 0.9f, 1.4f, kModelCell * 0.9f};
    box->center = {0.0f, 0.7f, 0.0f};
    return model;
}

GameObject* MakeRoadSite(GameObject* parent) {
    GameObject* model = GameObject::Create("roadConst", parent);
    AddQuad(model, {kGroundSize, kGroundSize}, {}, SharedMaterial("roadConstGround", {0.62f, 0.52f, 0.36f, 1.0f}),
            kGroundBias);
    AddBox(GameObject::Create("cone", model), {0.6f, 1.0f, 0.6f}, {0.0f, 0.5f, 0.0f},
           SharedMaterial("cone", {0.95f, 0.50f, 0.12f, 1.0f}));
    return model;
}

// Construction stages "0", "1", "2": a fence, a half-built frame, a nearly finished block.
GameObject* MakeConstructionStage(int stage, GameObject* parent) {
    GameObject* model = GameObject::Create("const" + std::to_string(stage), parent);
    const MaterialPtr& frame = SharedMaterial("constFrame", {0.93f, 0.72f, 0.20f, 1.0f});
    const MaterialPtr& concrete = SharedMaterial("constConcrete", {0.70f, 0.68f, 0.64f, 1.0f});
    AddBox(model, {5.0f, 0.6f, 5.0f}, {0.0f, 0.3f, 0.0f}, concrete);
    if (stage >= 1)
        AddBox(GameObject::Create("frame", model), {4.2f, 2.5f + 2.0f * stage, 4.2f},
               {0.0f, 0.6f + (2.5f + 2.0f * stage) * 0.5f, 0.0f}, frame);
    return model;
}

// Road surface with an arm toward each open flag, a lamp group (hidden until night) and its light.
GameObject* MakeRoad(const std::string& flags, GameObject* parent) {
    GameObject* model = GameObject::Create("road" + flags, parent);
    GameObject* surface = GameObject::Create("surface", model);
    const MaterialPtr& asphalt = SharedMaterial("asphalt", {0.30f, 0.31f, 0.33f, 1.0f});
    AddQuad(surface, {kGroundSize, kGroundSize}, {}, SharedMaterial("verge", {0.55f, 0.60f, 0.45f, 1.0f}), kGroundBias);
    AddQuad(surface, {kRoadWidth, kRoadWidth}, {}, asphalt, kRoadBias);
    const float arm = (kModelCell - kRoadWidth) * 0.5f;
    const float armCenter = kRoadWidth * 0.5f + arm * 0.5f;
    // Flag order: up (row - 1, world +z), right (+x), down (-z), left (-x).
    const std::array<glm::vec3, 4> centers{
        {{0, 0, armCenter}, {armCenter, 0, 0}, {0, 0, -armCenter}, {-armCenter, 0, 0}}};
    for (size_t i = 0; i < 4 && i + 1 < flags.size() + 1; ++i) {
        if (i >= flags.size() || flags[i] != '1') continue;
        const bool vertical = i % 2 == 0;
        AddQuad(surface, vertical ? glm::vec2(kRoadWidth, arm + 0.02f) : glm::vec2(arm + 0.02f, kRoadWidth), centers[i],
                asphalt, kRoadBias);
    }
    // The lamp group stands at a corner of the crossing; hidden until the lamps are lit.
    // Made inactive before their parts, so hiding them costs nothing.
    GameObject* lamps = GameObject::Create("lamp", model);
    lamps->SetActive(false);
    const glm::vec3 corner{kRoadWidth * 0.5f + 0.5f, 0.0f, kRoadWidth * 0.5f + 0.5f};
    AddBox(lamps, {0.25f, 2.2f, 0.25f}, corner + glm::vec3(0.0f, 1.1f, 0.0f),
           SharedMaterial("lampPole", {0.2f, 0.2f, 0.22f, 1.0f}));
    AddBox(GameObject::Create("lampHead", lamps), {0.7f, 0.35f, 0.7f}, corner + glm::vec3(0.0f, 2.3f, 0.0f),
           SharedMaterial("lampHead", {1.0f, 0.92f, 0.6f, 1.0f}, {0.9f, 0.75f, 0.3f, 1.0f}));
    GameObject* light = GameObject::Create("light", model);
    light->SetActive(false);
    auto* lamp = light->AddComponent<engine::Light>();
    lamp->type = engine::LightType::Point;
    lamp->color = {1.0f, 0.85f, 0.55f, 1.0f};
    return model;
}

// Colour of a building class: residential warm, commercial blue, industrial ochre, special violet.
Color ClassColor(char buildingClass) {
    switch (buildingClass) {
        case 'r': return {0.93f, 0.80f, 0.58f, 1.0f};
        case 'c': return {0.45f, 0.64f, 0.90f, 1.0f};
        case 'i': return {0.78f, 0.55f, 0.32f, 1.0f};
        default: return {0.72f, 0.52f, 0.86f, 1.0f};
    }
}

GameObject* MakeBuilding(const std::string& tileClass, int size, int variation, GameObject* parent) {
    const char letter = tileClass.empty() ? '?' : tileClass[0];
    GameObject* model = GameObject::Create("building", parent);
    const float footprint = 3.8f + 0.9f * static_cast<float>(size);
    const float height = size == 1 ? 3.0f : (size == 2 ? 6.0f : 10.0f);
    const float shade = 1.0f - 0.09f * static_cast<float>(variation);
    const Color body = ClassColor(letter) * glm::vec4(shade, shade, shade, 1.0f);
    const std::string key = tileClass + std::to_string(size) + "_" + std::to_string(variation);
    auto* box =
        AddBox(model, {footprint, height, footprint}, {0.0f, height * 0.5f, 0.0f}, SharedMaterial("body" + key, body));
    box->topColor = Color(body.r * 0.78f, body.g * 0.78f, body.b * 0.78f, 1.0f);
    // The door on the front (+z of the model, which the turn points at the road).
    AddBox(GameObject::Create("door", model), {1.1f, 1.6f, 0.3f}, {0.0f, 0.8f, footprint * 0.5f + 0.1f},
           SharedMaterial("door", {0.25f, 0.18f, 0.14f, 1.0f}));
    return model;
}

int DigitOf(const std::string& text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : -1;
}

bool IsRoadFlags(const std::string& flags) {
    if (flags.size() != 4) return false;
    for (char c : flags)
        if (c != '0' && c != '1') return false;
    return true;
}

bool IsBuildingClass(const std::string& tileClass) {
    return tileClass == "r" || tileClass == "c" || tileClass == "i" || BuildingCatalogue::IsSpecialBuilding(tileClass);
}

}  // namespace

namespace TileModels {

bool Exists(const std::string& tileClass, const std::string& detail, const std::string& variation) {
    const int v = DigitOf(variation);
    if (tileClass == "e") {
        if (detail == "0") return v >= 0;
        if (detail == "destroy" || detail == "roadConst") return variation == "0";
        if (detail == "const") return v >= 0 && v <= 2;
        return false;
    }
    if (tileClass == "w") return IsRoadFlags(detail) && variation == "0";
    if (IsBuildingClass(tileClass)) {
        const int size = DigitOf(detail);
        return size >= 1 && size <= 3 && v >= 0 && v <= 4;
    }
    return false;
}

GameObject* Create(const std::string& tileClass, const std::string& detail, const std::string& variation,
                   GameObject* parent) {
    if (!Exists(tileClass, detail, variation)) return nullptr;
    const int v = DigitOf(variation);
    if (tileClass == "e") {
        if (detail == "0") return MakeGround(v, parent);
        if (detail == "destroy") return MakeRuin(parent);
        if (detail == "roadConst") return MakeRoadSite(parent);
        return MakeConstructionStage(v, parent);
    }
    if (tileClass == "w") return MakeRoad(detail, parent);
    return MakeBuilding(tileClass, DigitOf(detail), v, parent);
}

void SetLampLight(GameObject* roadModel, float range, float intensity) {
    GameObject* light = roadModel ? roadModel->Child(2) : nullptr;
    if (auto* lamp = light ? light->GetComponent<engine::Light>() : nullptr) {
        lamp->range = range;
        lamp->intensity = intensity;
    }
}

const MaterialPtr& InactiveGroundMaterial() { return SharedMaterial("inactiveGround", {0.20f, 0.26f, 0.20f, 1.0f}); }

}  // namespace TileModels
