// The city's tile models, made from simple shapes (no art exists): ground, ruins, roads with lamps,
// construction stages, and buildings whose form tells their class (pitched roofs for homes, flat
// roofs with signs and glass for shops and offices, sawtooth halls with chimneys and tanks for
// industry, a form of its own for each special building), their size and their variation.
#include "city/map/TileModels.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "city/map/MapTypes.h"
#include "city/map/TileModelShapes.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/GameLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/ShapeVisual.h"
#include "engine/scene/GameObject.h"

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::PanelFacing;
using engine::QuadVisual;

namespace {

// The rendering layer the street lamps light: the buildings along the street, not its ground.
constexpr uint32_t kStreetLampLight = 1u << 1;
constexpr uint32_t kUnlitByStreetLamps = ~kStreetLampLight;

// Ground sits behind everything standing on it in the painter's order.
constexpr float kGroundBias = 0.6f;
constexpr float kGroundSize = kModelCell * 0.97f;
constexpr float kRoadWidth = kModelCell * 0.46f;

QuadVisual* AddQuad(GameObject* object, glm::vec2 size, glm::vec3 center, const MaterialPtr& material, float bias) {
    auto* quad = object->AddComponent<QuadVisual>();
    quad->size = size;
    quad->center = center;
    quad->depthBias = bias;
    quad->renderingLayerMask = kUnlitByStreetLamps;
    quad->SetSharedMaterial(material);
    return quad;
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
    AddQuad(model, {kGroundSize, kGroundSize}, {},
            tileshapes::SharedMaterial(name, kGroundGreens[static_cast<size_t>(variation)]), kGroundBias);
    return model;
}

// The model's first child carries the shapes and the box collider the picks and the villain mark use.
engine::ShapeVisual* MakeBody(GameObject* model) {
    GameObject* body = GameObject::Create("body", model);
    body->SetLayer(kBuildingLayer);
    return body->AddComponent<engine::ShapeVisual>();
}

// The body's collider over its lot up to `height`, switched off until a pick needs it.
void FitCollider(engine::ShapeVisual* body, float footprint, float height) {
    auto* box = body->gameObject->AddComponent<engine::BoxCollider>();
    box->size = {footprint, height, footprint};
    box->center = {0.0f, height * 0.5f, 0.0f};
    box->SetEnabled(false);
}

GameObject* MakeRuin(GameObject* parent) {
    GameObject* model = GameObject::Create("ruin", parent);
    AddQuad(model, {kGroundSize, kGroundSize}, {},
            tileshapes::SharedMaterial("ruinGround", {0.45f, 0.40f, 0.33f, 1.0f}), kGroundBias);
    GameObject* rubble = GameObject::Create("rubble", model);
    auto* shapes = rubble->AddComponent<engine::ShapeVisual>();
    tileshapes::Builder b(shapes, nullptr, 0);
    const Color stone{0.52f, 0.48f, 0.44f, 1.0f}, dark{0.40f, 0.36f, 0.33f, 1.0f};
    b.Block({2.2f, 0.8f, 1.6f}, {-1.2f, 0.0f, 0.8f}, stone);
    b.Block({1.4f, 1.3f, 1.8f}, {1.3f, 0.0f, -1.0f}, dark);
    b.Block({0.9f, 0.5f, 0.9f}, {0.2f, 0.0f, -0.2f}, stone);
    b.Block({0.3f, 2.0f, 0.3f}, {-1.8f, 0.0f, -1.6f}, dark);  // a beam still standing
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
    AddQuad(model, {kGroundSize, kGroundSize}, {},
            tileshapes::SharedMaterial("roadConstGround", {0.62f, 0.52f, 0.36f, 1.0f}), kGroundBias);
    auto* shapes = GameObject::Create("cones", model)->AddComponent<engine::ShapeVisual>();
    tileshapes::Builder b(shapes, nullptr, 0);
    const Color cone{0.95f, 0.50f, 0.12f, 1.0f}, white{0.95f, 0.95f, 0.92f, 1.0f};
    for (float x : {-1.4f, 0.0f, 1.4f}) {
        b.Prism(0.3f, 0.3f, 0.9f, {x, 0.0f, 0.0f}, 6, cone, white);
    }
    b.Block({3.6f, 0.25f, 0.2f}, {0.0f, 0.6f, 0.6f}, white);  // a barrier bar
    return model;
}

// Construction stages "0", "1", "2": a fenced pad, a frame going up with a crane, a nearly finished block.
GameObject* MakeConstructionStage(int stage, GameObject* parent) {
    GameObject* model = GameObject::Create("const" + std::to_string(stage), parent);
    engine::ShapeVisual* body = MakeBody(model);
    tileshapes::Builder b(body, nullptr, 0);
    const Color concrete{0.70f, 0.68f, 0.64f, 1.0f}, frame{0.93f, 0.72f, 0.20f, 1.0f},
        fence{0.85f, 0.85f, 0.80f, 1.0f}, crane{0.95f, 0.62f, 0.12f, 1.0f};
    b.Block({5.0f, 0.5f, 5.0f}, {0.0f, 0.0f, 0.0f}, concrete);
    for (float side : {-2.6f, 2.6f}) {
        b.Block({5.4f, 0.9f, 0.12f}, {0.0f, 0.0f, side}, fence);
        b.Block({0.12f, 0.9f, 5.4f}, {side, 0.0f, 0.0f}, fence);
    }
    float height = 1.0f;
    if (stage >= 1) {
        const float frameHeight = 2.5f + 2.0f * static_cast<float>(stage);
        // Corner columns and a floor slab at each level.
        for (float x : {-1.9f, 1.9f})
            for (float z : {-1.9f, 1.9f}) b.Block({0.35f, frameHeight, 0.35f}, {x, 0.5f, z}, frame);
        for (float y = 0.5f + 2.0f; y <= 0.5f + frameHeight + 0.01f; y += 2.0f)
            b.Block({4.2f, 0.25f, 4.2f}, {0.0f, y - 0.25f, 0.0f}, concrete);
        if (stage == 2) {
            const int wall = b.Block({4.0f, frameHeight - 1.0f, 4.0f}, {0.0f, 0.5f, 0.0f}, {0.78f, 0.75f, 0.70f, 1.0f},
                                     std::nullopt, true);
            b.Windows(wall, {3, 2.0f, 0.9f, 2, 0.7f, 0.9f, tileshapes::kAllSides});
        }
        // The crane beside the frame.
        b.Block({0.3f, frameHeight + 3.0f, 0.3f}, {2.6f, 0.5f, -2.6f}, crane);
        b.Block({4.5f, 0.3f, 0.3f}, {1.0f, 0.5f + frameHeight + 2.7f, -2.6f}, crane);
        height = 0.5f + frameHeight;
    }
    FitCollider(body, kModelCell * 0.9f, height);
    return model;
}

// Road surface with an arm toward each open flag, a lamp group (hidden until night) and its light.
GameObject* MakeRoad(const std::string& flags, GameObject* parent) {
    GameObject* model = GameObject::Create("road" + flags, parent);
    GameObject* surface = GameObject::Create("surface", model);
    auto* shapes = surface->AddComponent<engine::ShapeVisual>();
    shapes->depthBias = kGroundBias;
    shapes->renderingLayerMask = kUnlitByStreetLamps;
    const Color verge{0.55f, 0.60f, 0.45f, 1.0f}, asphalt{0.30f, 0.31f, 0.33f, 1.0f};
    tileshapes::Builder b(shapes, nullptr, 0);
    const int ground = b.Panel(-1, PanelFacing::Up, {0.0f, 0.0f, 0.0f}, {kGroundSize, kGroundSize}, verge);
    // The asphalt: one strip across through the open sides, one along when up or down is open.
    // Flag order: up (row - 1, world +z), right (+x), down (-z), left (-x).
    const auto open = [&flags](size_t i) { return i < flags.size() && flags[i] == '1'; };
    const float half = kModelCell * 0.5f + 0.01f, lane = kRoadWidth * 0.5f;
    const float left = open(3) ? -half : -lane, right = open(1) ? half : lane;
    b.Panel(ground, PanelFacing::Up, {(left + right) * 0.5f, 0.0f, 0.0f}, {right - left, kRoadWidth}, asphalt);
    if (open(0) || open(2)) {
        const float back = open(2) ? -half : -lane, front = open(0) ? half : lane;
        b.Panel(ground, PanelFacing::Up, {0.0f, 0.0f, (back + front) * 0.5f}, {kRoadWidth, front - back}, asphalt);
    }
    // The lamp group stands at a corner of the crossing; hidden until the lamps are lit.
    // Made inactive before their parts, so hiding them costs nothing.
    GameObject* lamps = GameObject::Create("lamp", model);
    lamps->SetActive(false);
    auto* lamp = lamps->AddComponent<engine::ShapeVisual>();
    lamp->renderingLayerMask = kUnlitByStreetLamps;
    tileshapes::Builder l(lamp, nullptr, 0);
    const glm::vec3 corner{kRoadWidth * 0.5f + 0.5f, 0.0f, kRoadWidth * 0.5f + 0.5f};
    l.Block({0.25f, 2.2f, 0.25f}, corner, {0.2f, 0.2f, 0.22f, 1.0f}, std::nullopt, true);
    lamp->nearPixels = tileshapes::kBuildingNearPixels;
    lamp->farPixels = tileshapes::kBuildingFarPixels;
    engine::ShapePart head;
    head.kind = engine::ShapePart::Kind::Box;
    head.size = {0.7f, 0.35f, 0.7f};
    head.center = corner + glm::vec3(0.0f, 2.3f, 0.0f);
    head.color = {1.0f, 0.92f, 0.6f, 1.0f};
    head.glow = tileshapes::SharedMaterial("lampHead", {1.0f, 0.92f, 0.6f, 1.0f}, {0.9f, 0.75f, 0.3f, 1.0f});
    head.lod = engine::kLodNear;
    lamp->Add(head);
    // Away from the eye the head is a spot of light: its top alone.
    engine::ShapePart spot = head;
    spot.kind = engine::ShapePart::Kind::Panel;
    spot.facing = engine::PanelFacing::Up;
    spot.size = {0.8f, 0.0f, 0.8f};
    spot.center = head.center + glm::vec3(0.0f, head.size.y * 0.5f, 0.0f);
    spot.lod = engine::kLodMiddle | engine::kLodFar;
    lamp->Add(spot);
    // The pool of light on the road under the lamp: dark but for the lamp's glow, and see-through.
    engine::ShapePart pool;
    pool.kind = engine::ShapePart::Kind::Prism;
    pool.sides = 8;
    pool.size = {3.4f, 0.0f, 3.4f};
    pool.center = corner + glm::vec3(-0.4f, 0.05f, -0.4f);
    pool.color = {0.0f, 0.0f, 0.0f, 0.32f};
    pool.glow = head.glow;
    lamp->Add(pool);
    GameObject* light = GameObject::Create("light", model);
    light->SetActive(false);
    auto* bulb = light->AddComponent<engine::Light>();
    bulb->type = engine::LightType::Point;
    bulb->color = {1.0f, 0.85f, 0.55f, 1.0f};
    // It lights the walls along the street; the road under it shows the lamp's pool instead.
    bulb->renderingLayerMask = kStreetLampLight;
    return model;
}

GameObject* MakeBuilding(const std::string& tileClass, int size, int variation, GameObject* parent) {
    GameObject* model = GameObject::Create("building", parent);
    engine::ShapeVisual* body = MakeBody(model);
    const std::string key = tileClass + std::to_string(size) + "_" + std::to_string(variation);
    tileshapes::Builder b(body, TileModels::WindowLight(key), static_cast<uint32_t>(std::hash<std::string>{}(key)));
    tileshapes::BuildShapes(b, tileClass[0], size, variation);
    body->nearPixels = tileshapes::kBuildingNearPixels;
    body->farPixels = tileshapes::kBuildingFarPixels;
    // As wide as the tile's pick (a tap anywhere on the lot finds the building), as high as its top.
    FitCollider(body, kModelCell * 0.9f, b.Top());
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

const MaterialPtr& InactiveGroundMaterial() {
    return tileshapes::SharedMaterial("inactiveGround", {0.20f, 0.26f, 0.20f, 1.0f});
}

const MaterialPtr& WindowLight(const std::string& buildingKey) {
    return tileshapes::SharedMaterial("window" + buildingKey, tileshapes::kGlass);
}

void FillModelTable(BuildingModel& models) {
    const auto add = [&models](const std::string& tileClass, const std::string& detail, const std::string& variation,
                               MaterialPtr material) {
        if (!models.ContainsKey(tileClass)) models.Add(tileClass, {});
        BuildingModelVariation& details = *models.Find(tileClass);
        if (!details.ContainsKey(detail)) details.Add(detail, {});
        BuildingModelTemplate model;
        model.build = [tileClass, detail, variation](GameObject* parent) {
            return Create(tileClass, detail, variation, parent);
        };
        model.material = std::move(material);
        details.Find(detail)->Add(variation, std::move(model));
    };
    // Ground and roads first: the building lights start at the third class.
    for (int v = 0; v < 10; ++v) add("e", "0", std::to_string(v), nullptr);
    add("w", "0000", "0", nullptr);
    std::vector<std::string> classes{"r", "c", "i"};
    for (const char* special : {"p", "s", "q", "b", "h", "g", "f", "t", "d"}) classes.emplace_back(special);
    for (const std::string& tileClass : classes)
        for (int size = 1; size <= 3; ++size)
            for (int v = 0; v <= 4; ++v) {
                const std::string detail = std::to_string(size), variation = std::to_string(v);
                add(tileClass, detail, variation, WindowLight(tileClass + detail + "_" + variation));
            }
}

}  // namespace TileModels
