// The backend that draws nothing but counts frames.
#include "engine/core/Screen.h"
#include "engine/render/RenderBackend.h"

namespace engine {

glm::ivec2 NullRenderBackend::Size() const { return {Screen::width, Screen::height}; }

void NullRenderBackend::Draw(const DrawList&) { ++framesDrawn; }

}  // namespace engine
