// The crash logger: a persistent user id for analytics and crash reports, and error lines forwarded to the crash
// report.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class LogCollector : public engine::Component, public engine::Singleton<LogCollector> {
public:
    std::string userId;  // the id in use ("UserId_release" of the preference store)
    std::string myLog;   // the last line forwarded

    // Makes the persistent "LogCollector" object unless one exists.
    static LogCollector* Create();
    // A new random id: 128 bits as 32 lower-case hex digits in the 8-4-4-4-12 form.
    static std::string NewUserId();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Sends an error line to the crash report as "[Error] : " + the line; other levels are not sent.
    void HandleLog(engine::LogLevel level, std::string_view text);

private:
    int listenerId = 0;
    bool isDuplicate = false;
};
