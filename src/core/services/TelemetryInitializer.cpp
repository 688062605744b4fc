// The analytics service's dependency check: a failure only writes an error line and the game goes on.
#include "core/services/TelemetryInitializer.h"

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

// Checks that the folder of the analytics file exists and is writable, and turns a failure into
// one error line. Start launches a coroutine that waits a frame, runs CheckAndFixDependencies on
// the platform's analytics path and logs any status but Available under the name given here.
const char* TelemetryStatusName(TelemetryDependencyStatus status) {
    switch (status) {
        case TelemetryDependencyStatus::Available: return "Available";
        case TelemetryDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case TelemetryDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "UnavailableMissing";
}

TelemetryDependencyStatus TelemetryInitializer::CheckAndFixDependencies(const std::filesystem::path& analyticsFile) {
    std::filesystem::path folder = analyticsFile.parent_path();
    // A bare file name has an empty parent path, so the current directory is checked instead.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    // The error_code overloads report a file system failure through ec instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec || !std::filesystem::is_directory(folder, ec)) return TelemetryDependencyStatus::UnavailableMissing;
    }
    // access returns 0 when writing is permitted; it asks about the permission without creating a
    // file.
    if (access(folder.c_str(), W_OK) != 0) return TelemetryDependencyStatus::UnavailablePermission;
    return TelemetryDependencyStatus::Available;
}

void TelemetryInitializer::Start() { StartRoutine(CheckInBackground()); }

engine::Routine TelemetryInitializer::CheckInBackground() {
    co_await engine::NextFrame();
    const TelemetryDependencyStatus status = CheckAndFixDependencies(engine::Platform::Get().analytics.File());
    if (status != TelemetryDependencyStatus::Available)
        engine::Log::Errorf("Could not resolve all Telemetry dependencies: {}", TelemetryStatusName(status));
}
