// Analytics events of the game, handed to the platform's analytics service.
#include "core/services/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

// Forwards named events, with no parameter or with one typed parameter, straight to the platform's
// analytics service. Create returns the instance that already holds the singleton role, or adds
// the component to a new object, whose Awake claims the role and whose OnDestroy gives it back.
// SendSingle looks that instance up for callers without a pointer; the senders keep no state of
// their own.
AnalyticsManager* AnalyticsManager::Create() {
    if (Instance()) return Instance();
    return engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

// The false goes with the one-per-scene lifetime; LogCollector and SoundController, which persist,
// claim without it.
void AnalyticsManager::Awake() { ClaimInstance(this, false); }

void AnalyticsManager::OnDestroy() { ReleaseInstance(this); }

void AnalyticsManager::EventLogSingle(const std::string& _eventName) {
    engine::Platform::Get().analytics.LogEvent(_eventName);
}

void AnalyticsManager::SendSingle(const std::string& eventName) {
    if (AnalyticsManager* analytics = Instance()) analytics->EventLogSingle(eventName);
    else engine::Log::Warningf("AnalyticsManager가 없어 분석 이벤트 {} 을(를) 보내지 못했습니다", eventName);
}

void AnalyticsManager::EventLog(const std::string& _eventName, const std::string& _parameterName, int _parameterValue) {
    engine::Log::Info("int 로그 전송");
    engine::Platform::Get().analytics.LogEvent(_eventName, _parameterName, _parameterValue);
}

void AnalyticsManager::EventLog(const std::string& _eventName, const std::string& _parameterName,
                                float _parameterValue) {
    engine::Log::Info("float 로그 전송");
    engine::Platform::Get().analytics.LogEvent(_eventName, _parameterName, _parameterValue);
}

void AnalyticsManager::EventLog(const std::string& _eventName, const std::string& _parameterName,
                                const std::string& _parameterValue) {
    engine::Log::Info("string 로그 전송");
    // The view borrows the caller's string without copying it; that string stays valid until this
    // call returns.
    engine::Platform::Get().analytics.LogEvent(_eventName, _parameterName, std::string_view(_parameterValue));
}
