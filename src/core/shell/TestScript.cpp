// The light test: glow of the test buildings with the sun on or off.
#include "core/shell/TestScript.h"

#include <algorithm>

#include "engine/render/Visual.h"

namespace {
// Values outside 0 to 1 are held at the ends: 1.7 gives white, -0.2 gives black.
engine::Color Grey(float brightness) {
    const float v = std::clamp(brightness, 0.0f, 1.0f);
    return {v, v, v, 1.0f};
}
}  // namespace

// Reaches direct children only and skips those without a visual. The shared material is changed,
// so anything else using it glows too, and the glow stays until it is written again; hence the
// reset at quit.
void TestScript::SetGroupEmission(float brightness) {
    if (!buildingGroup) return;
    for (size_t i = 0; i < buildingGroup->ChildCount(); ++i)
        if (auto* visual = buildingGroup->Child(i)->GetComponent<engine::Visual>())
            visual->SharedMaterial()->emission = Grey(brightness);
}

// "On" refers to the buildings' glow: the sun is hidden so that it shows.
void TestScript::LightOn() {
    if (sunLight) sunLight->SetActive(false);
    SetGroupEmission(val);
}

void TestScript::LightOff() {
    if (sunLight) sunLight->SetActive(true);
    SetGroupEmission(0.0f);
}

void TestScript::ChangeMat() {
    if (!buildingObj) return;
    if (auto* visual = buildingObj->GetComponent<engine::Visual>()) visual->SharedMaterial()->emission = Grey(val);
}

void TestScript::ChangeMaterialColor() {
    toggle = !toggle;
    auto* visual = buildingObj ? buildingObj->GetComponent<engine::Visual>() : nullptr;
    if (!visual) return;
    // The override belongs to this one visual, so buildings sharing its material keep their look.
    if (toggle) visual->blockEmission = engine::Colors::green;
    else visual->blockEmission.reset();
}
