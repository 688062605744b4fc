// The analytics service's dependency check when a scene starts.
#pragma once

#include <filesystem>

#include "engine/scene/Component.h"

// What the check found; only Available lets the events reach their file.
enum class TelemetryDependencyStatus { Available = 0, UnavailableMissing, UnavailablePermission };

// The name of a status as the error line writes it ("UnavailableMissing").
const char* TelemetryStatusName(TelemetryDependencyStatus status);

// Lives with its scene. When it starts it checks the analytics service (the folder of its file
// exists or can be made, and can be written) one frame later, and logs an error when it cannot.
class TelemetryInitializer : public engine::Component {
public:
    void Start() override;

    // The check over the analytics file's folder, making the folder when it is missing.
    static TelemetryDependencyStatus CheckAndFixDependencies(const std::filesystem::path& analyticsFile);

private:
    engine::Routine CheckInBackground();
};
