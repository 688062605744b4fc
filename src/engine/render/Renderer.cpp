// Frame building and the choice of where it is drawn.
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Builds a draw list for the frame and gives it to the attached backend, or to an off-screen one
// that is made when a screenshot first needs it and then kept. RenderFrame takes the screen size
// from the attached backend before building, because the contributors are handed that size. The
// text measurer is shared through Render, so a backend's measurer is withdrawn before that backend
// goes away.
Renderer::BackendFactory& ScreenshotFactory() {
    static Renderer::BackendFactory factory;
    return factory;
}
}  // namespace

void Renderer::SetScreenshotBackendFactory(BackendFactory factory) { ScreenshotFactory() = std::move(factory); }

Renderer::~Renderer() {
    // Comparing addresses leaves a measurer installed by someone else alone. This runs before the
    // members are destroyed, while the backends still exist.
    if (backend && backend->Measurer() && &Render::Measurer() == backend->Measurer()) Render::SetTextMeasurer(nullptr);
    if (screenshotBackend && screenshotBackend->Measurer() && &Render::Measurer() == screenshotBackend->Measurer())
        Render::SetTextMeasurer(nullptr);
}

void Renderer::SetBackend(std::unique_ptr<RenderBackend> newBackend) {
    // Must come before the move, which destroys the old backend.
    if (backend && backend->Measurer() && &Render::Measurer() == backend->Measurer()) Render::SetTextMeasurer(nullptr);
    backend = std::move(newBackend);
    if (backend && backend->Measurer()) Render::SetTextMeasurer(backend->Measurer());
}

void Renderer::EndFrame() {
    if (!backend || !backend->DrawsEachFrame()) return;
    RenderFrame();
    backend->Present();
}

void Renderer::BuildDrawList(DrawList& out) {
    out.Clear();
    pass.Run(out);
    for (DrawContributor* contributor : Render::Contributors()) contributor->Draw(out, Screen::width, Screen::height);
}

const DrawList& Renderer::RenderFrame() {
    if (backend) {
        // A resized window changes the screen the game lays out for.
        glm::ivec2 size = backend->Size();
        if (size.x > 0 && size.y > 0) {
            Screen::width = size.x;
            Screen::height = size.y;
        }
    }
    BuildDrawList(list);
    if (backend) backend->Draw(list);
    return list;
}

bool Renderer::Screenshot(const std::string& path) {
    std::string error;
    RenderBackend* target = backend.get();
    if (!target || target->Name() == "null") {
        if (!screenshotBackend) {
            if (!ScreenshotFactory()) {
                Log::Errorf("스크린샷을 저장하지 못했습니다 ({}): 화면 출력 장치가 없습니다", path);
                return false;
            }
            screenshotBackend = ScreenshotFactory()(error);
            if (!screenshotBackend) {
                Log::Errorf("스크린샷을 저장하지 못했습니다 ({}): {}", path, error);
                return false;
            }
            // The measurer of the attached backend keeps precedence over the off-screen one.
            if (screenshotBackend->Measurer() && (!backend || !backend->Measurer()))
                Render::SetTextMeasurer(screenshotBackend->Measurer());
        }
        target = screenshotBackend.get();
        // Built directly rather than through RenderFrame, so the screen size stays as it is and
        // the null backend counts no frame.
        BuildDrawList(list);
        target->Draw(list);
    } else {
        RenderFrame();
    }
    if (!target->SaveScreenshot(path, error)) {
        Log::Errorf("스크린샷을 저장하지 못했습니다 ({}): {}", path, error);
        return false;
    }
    return true;
}

}  // namespace engine
