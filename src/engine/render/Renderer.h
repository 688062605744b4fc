// The renderer service: builds each frame's draw list (the 3D pass of every camera, then the
// contributors such as the UI) and hands it to the backend; draws in EndFrame for a window and on
// demand for tests and screenshots.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScenePass.h"
#include "engine/scene/World.h"

namespace engine {

class Renderer : public Subsystem {
public:
    Renderer() = default;
    explicit Renderer(std::unique_ptr<RenderBackend> backend) { SetBackend(std::move(backend)); }
    ~Renderer() override;

    // Attaches a backend (null: none); its text measurer, if it has one, becomes the one UI layout uses.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* Backend() const { return backend.get(); }

    // Makes the off-screen backend a screenshot needs when the attached one cannot save one
    // (the SDL library installs it; the game code has no SDL).
    using BackendFactory = std::function<std::unique_ptr<RenderBackend>(std::string& error)>;
    static void SetScreenshotBackendFactory(BackendFactory factory);

    void EndFrame() override;

    // Builds this frame's draw list and gives it to the backend (if any).
    const DrawList& RenderFrame();
    // Renders a frame and writes it to `path` as a PNG. False, with one Korean log line, on failure.
    bool Screenshot(const std::string& path);

    const DrawList& LastFrame() const { return list; }
    const ScenePassStats& LastStats() const { return pass.Stats(); }

    // Builds the draw list of the current scene without drawing it anywhere.
    void BuildDrawList(DrawList& out);

private:
    std::unique_ptr<RenderBackend> backend;
    std::unique_ptr<RenderBackend> screenshotBackend;
    DrawList list;
    ScenePass pass;
};

}  // namespace engine
