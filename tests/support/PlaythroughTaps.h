// The taps the playthrough's players share: a named control, the point where a control shows, and
// whether a control shows at all.
#pragma once

#include <string>

#include "engine/automation/Harness.h"
#include "engine/scene/World.h"
#include "engine/ui/UITap.h"

namespace playthrough {

// The object at `path` when it shows on screen, else null.
inline engine::GameObject* Shown(const std::string& path) {
    engine::GameObject* object = engine::World::Get().Find(path, true);
    return object && object->ActiveInHierarchy() ? object : nullptr;
}

// Taps the named control and lets two frames run; false when it could not be tapped.
inline bool TapControl(engine::Harness& h, const std::string& path) {
    std::string error;
    const bool tapped = engine::TapUI(path, &error);
    h.RunFrames(2);
    return tapped;
}

// Taps where `object` shows and lets `frames` frames run; false when it does not show.
inline bool TapWhereShown(engine::Harness& h, const engine::GameObject* object, int frames) {
    const auto point = object ? engine::UITapPoint(object) : std::nullopt;
    if (!point) return false;
    h.TapXY(point->x, point->y);
    if (frames > 0) h.RunFrames(frames);
    return true;
}

}  // namespace playthrough
