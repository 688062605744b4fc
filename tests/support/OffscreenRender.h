// An off-screen renderer of the game's 1600 x 720 picture on a test world, for screenshot tests.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlOffscreen.h"

// Null, with a failed expectation, when no off-screen backend can be made.
inline engine::Renderer* AttachOffscreenRenderer(engine::World& world) {
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    std::string error;
    auto backend = engine::SdlOffscreenBackend::Create(error);
    EXPECT_TRUE(backend) << error;
    if (!backend) return nullptr;
    return world.AddSubsystem<engine::Renderer>(std::move(backend));
}
