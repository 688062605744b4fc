// Where a frame's draw list goes: the window, an off-screen surface, or nowhere.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view Name() const = 0;
    // Pixel size the backend draws at (a window's may change when it is resized).
    virtual glm::ivec2 Size() const = 0;
    // True for the window: the renderer draws and presents every frame by itself.
    virtual bool DrawsEachFrame() const { return false; }
    // Draws a whole frame, starting from black.
    virtual void Draw(const DrawList& list) = 0;
    // Shows the drawn frame (window only).
    virtual void Present() {}
    // Writes the last drawn frame as a PNG; false with a Korean reason in `error` when it cannot.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) {
        (void)path;
        error = "이 화면 방식은 스크린샷을 저장할 수 없습니다";
        return false;
    }
    // The backend's own text measurer (the real font), or null for the estimate.
    virtual const TextMeasurer* Measurer() const { return nullptr; }
};

// Draws nothing; headless runs and most tests.
class NullRenderBackend : public RenderBackend {
public:
    std::string_view Name() const override { return "null"; }
    glm::ivec2 Size() const override;
    void Draw(const DrawList& list) override;
    int FramesDrawn() const { return framesDrawn; }

private:
    int framesDrawn = 0;
};

}  // namespace engine
