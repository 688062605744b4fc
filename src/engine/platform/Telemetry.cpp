// Analytics events and crash-report lines, appended as JSON lines to analytics.jsonl and crash.log.
#include "engine/platform/Telemetry.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

void Analytics::Write(std::string_view name, const Json* params) {
    Json line = Json::Object();
    line["time"] = now ? now() : int64_t{0};
    if (!userId.empty()) line["user"] = userId;
    line["event"] = name;
    if (params) line["params"] = *params;
    AppendToFile(file, line.Dump() + "\n");
    engine::Log::Infof("애널리틱스 이벤트: {}", name);
}

void Analytics::LogEvent(std::string_view name) { Write(name, nullptr); }

void Analytics::LogEvent(std::string_view name, std::string_view parameter, int value) {
    Json params = Json::Object();
    params[parameter] = value;
    Write(name, &params);
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter, float value) {
    Json params = Json::Object();
    params[parameter] = value;
    Write(name, &params);
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    Json params = Json::Object();
    params[parameter] = value;
    Write(name, &params);
}

void CrashReport::Log(std::string_view text) {
    // No log line here: error lines are forwarded to this report, and a line about it would loop.
    Json line = Json::Object();
    line["time"] = now ? now() : int64_t{0};
    if (!userId.empty()) line["user"] = userId;
    line["line"] = text;
    AppendToFile(file, line.Dump() + "\n", true, false);
}

}  // namespace engine
