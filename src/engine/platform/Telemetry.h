// Analytics events and crash-report lines, appended as JSON lines to analytics.jsonl and crash.log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// Named analytics events with at most one parameter, one JSON line each:
// {"time":<epoch s>,"user":"<id>","event":"Tutorial_start","params":{"VIP":"item"}}.
class Analytics {
public:
    Analytics(std::filesystem::path file, const std::function<int64_t()>& now) : file(std::move(file)), now(now) {}
    void SetUserId(std::string_view id) { userId = id; }
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameter, int value);
    void LogEvent(std::string_view name, std::string_view parameter, float value);
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
    void LogEvent(std::string_view name, std::string_view parameter, const char* value) {
        LogEvent(name, parameter, std::string_view(value ? value : ""));
    }
    const std::filesystem::path& File() const { return file; }

private:
    void Write(std::string_view name, const Json* params);

    std::filesystem::path file;
    const std::function<int64_t()>& now;
    std::string userId;
};

// Crash-report lines, one JSON line each: {"time":<epoch s>,"user":"<id>","line":"[Error] : ..."}; each line is
// flushed to disk, since it may be the last thing the game writes.
class CrashReport {
public:
    CrashReport(std::filesystem::path file, const std::function<int64_t()>& now) : file(std::move(file)), now(now) {}
    void SetUserId(std::string_view id) { userId = id; }
    const std::string& UserId() const { return userId; }
    void Log(std::string_view line);
    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
    const std::function<int64_t()>& now;
    std::string userId;
};

}  // namespace engine
