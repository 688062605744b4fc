// The one door through which the game sends its analytics events (tutorial steps, rewarded videos, VIP buys, boss
// clears).
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// One per scene: the first instance takes the role, a later duplicate destroys its own object.
class AnalyticsManager : public engine::Component, public engine::Singleton<AnalyticsManager> {
public:
    // Makes the scene's "AnalyticsManager" object unless one exists.
    static AnalyticsManager* Create();

    void Awake() override;
    void OnDestroy() override;

    // The event with no parameter.
    void EventLogSingle(const std::string& _eventName);
    // EventLogSingle on the scene's manager; a scene without one logs the event it could not send.
    static void SendSingle(const std::string& eventName);
    // The event with one parameter (each logs which kind it sends first).
    void EventLog(const std::string& _eventName, const std::string& _parameterName, int _parameterValue);
    void EventLog(const std::string& _eventName, const std::string& _parameterName, float _parameterValue);
    void EventLog(const std::string& _eventName, const std::string& _parameterName, const std::string& _parameterValue);
    void EventLog(const std::string& _eventName, const std::string& _parameterName, const char* _parameterValue) {
        EventLog(_eventName, _parameterName, std::string(_parameterValue ? _parameterValue : ""));
    }
};
