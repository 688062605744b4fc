// Tinting of models by satisfaction and highlight colours, and their removal.
#include <gtest/gtest.h>

#include "core/state/ModelTint.h"
#include "engine/render/BoxVisual.h"
#include "engine/scene/World.h"
#include "support/GameTestWorld.h"

using ModelTints = BareGameWorld;

TEST_F(ModelTints, SatisfactionGlowIsClampedAndRemovable) {
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto* box = model->AddComponent<engine::BoxVisual>();
    box->SetColor({0.2f, 0.3f, 0.4f, 1.0f});
    // Kept to compare exactly at the end: removing the tint must bring back this very colour, not
    // one computed back from the tinted one.
    const glm::vec4 own = box->DrawColor();

    ModelTint::ChangeMaterialGlow(model, 50, true);
    const glm::vec4 at50 = box->DrawColor();
    ModelTint::ChangeMaterialGlow(model, 80, true);
    EXPECT_EQ(box->DrawColor(), at50);  // held at +50
    ModelTint::ChangeMaterialGlow(model, -50, true);
    EXPECT_NEAR(box->DrawColor().r, 1.0f, 1e-5f);  // -50 is red
    EXPECT_NEAR(box->DrawColor().g, 0.0f, 1e-5f);
    EXPECT_NEAR(box->DrawEmission().r, 0.5f, 1e-5f);
    EXPECT_GT(at50.g, at50.r);  // +50 leans to yellow-green
    ModelTint::ChangeMaterialGlow(model, 0, false);
    EXPECT_EQ(box->DrawColor(), own);
    // The tint lives on the visual and not in the material, so other users of a shared material
    // would keep their colour.
    EXPECT_EQ(box->SharedMaterial()->color, own);  // the material itself was never changed
}

TEST_F(ModelTints, ChildrenAndGrandchildrenButNotTheModel) {
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto* self = model->AddComponent<engine::BoxVisual>();
    engine::GameObject* child = engine::GameObject::Create("Child", model);
    auto* c = child->AddComponent<engine::BoxVisual>();
    // g and gg hold the visuals, not the objects, hence g->gameObject as the next parent.
    auto* g = engine::GameObject::Create("Grandchild", child)->AddComponent<engine::BoxVisual>();
    auto* gg = engine::GameObject::Create("GreatGrandchild", g->gameObject)->AddComponent<engine::BoxVisual>();
    const glm::vec4 highlight{0.0f, 1.0f, 0.0f, 1.0f};
    // The tint reaches exactly two levels down. The model itself and the great-grandchild mark the
    // two ends of that range and must stay without an override.
    ModelTint::ChangeMaterialAllChild(model, true, highlight, false);
    EXPECT_FALSE(self->blockColor);
    EXPECT_EQ(c->DrawColor(), highlight);
    EXPECT_EQ(g->DrawColor(), highlight);
    EXPECT_FALSE(gg->blockColor);
    // With the flag off the highlight passed is not applied: the override is cleared and the
    // visual draws its own colour again.
    ModelTint::ChangeMaterialAllChild(model, false, highlight, false);
    EXPECT_FALSE(c->blockColor);
}
