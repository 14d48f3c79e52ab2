#pragma once
// Three of the four analytics trackers (the fourth is the social SDK's app events,
// FacebookHandler_Trelvo::LogEvent). Each stands for a vendor SDK through the "analytics"
// stand-in: with `sdk analytics fill` the SDKs are ready and each event is recorded
// ("analytics.Crashlytics.Level_Completed", "analytics.EngineAnalytics.Level_Completed",
// "analytics.DesignEvent.Level_Completed"); with `sdk analytics fail` they are not and the
// events are dropped. Each keeps the last event it accepted, with its parameters as
// "key=value" text, for scripts and tests.
#include "engine/core/Component.h"

#include <string>

/// The crash reporter's custom events.
class CrashlyticsHandler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<CrashlyticsHandler_Trelvo> Instance;
    std::string lastEvent, lastAttributes;
    void Awake() override;
    /// Event `name` with one attribute (`key` = `value`).
    void CustomEvent(const std::string& name, const std::string& key, const std::string& value);
};

/// The game engine's analytics.
class EngineAnalyticsHandler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<EngineAnalyticsHandler_Trelvo> Instance;
    std::string lastEvent, lastData;
    void Awake() override;
    /// Custom event `name` (refused when empty), with data {name: level} when `levelNo` >= 0.
    bool CustomEvent(const std::string& name, int levelNo);
};

/// Design-event analytics.
class GameAnalytics_Handler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<GameAnalytics_Handler_Trelvo> Instance;
    std::string lastEvent;
    float lastValue = 0;
    bool lastHasValue = false;
    void Awake() override;
    void DesignEvent(const std::string& name);
    void DesignEvent(const std::string& name, float value);
};

/// True while the "analytics" stand-in has its SDKs ready (`sdk analytics fill`).
bool AnalyticsSdkReady();
