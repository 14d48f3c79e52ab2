#include "services/AnalyticsTrackers.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/sdk/StandIn.h"

using engine::Log;

namespace {
sdk::StandIn& Sdk() {
    return sdk::StandIns::Get("analytics");
}
} // namespace

bool AnalyticsSdkReady() {
    return Sdk().fills();
}

void CrashlyticsHandler_Trelvo::Awake() {
    Instance = this;
}

void CrashlyticsHandler_Trelvo::CustomEvent(const std::string& name, const std::string& key,
                                            const std::string& value) {
    if (!AnalyticsSdkReady()) return;
    Sdk().Record("Crashlytics." + name);
    lastEvent = name;
    lastAttributes = key + "=" + value;
}

void EngineAnalyticsHandler_Trelvo::Awake() {
    Instance = this;
}

bool EngineAnalyticsHandler_Trelvo::CustomEvent(const std::string& name, int levelNo) {
    if (name.empty() || !AnalyticsSdkReady()) return false;
    Sdk().Record("EngineAnalytics." + name);
    lastEvent = name;
    // Level 4 of "Level_Completed" gives "Level_Completed=4"; a negative level empties the text,
    // so data of an earlier event does not linger.
    lastData = levelNo >= 0 ? name + "=" + std::to_string(levelNo) : "";
    return true;
}

void GameAnalytics_Handler_Trelvo::Awake() {
    Instance = this;
}

void GameAnalytics_Handler_Trelvo::DesignEvent(const std::string& name) {
    if (!AnalyticsSdkReady()) {
        Log::Info("GameAnalytics: REMEMBER THE SDK NEEDS TO BE MANUALLY INITIALIZED NOW");
        return;
    }
    Sdk().Record("DesignEvent." + name);
    lastEvent = name;
    // Lowers the flag but leaves the old number in lastValue, which therefore counts only while
    // lastHasValue is true.
    lastHasValue = false;
}

// Records once, through the plain overload, and then attaches the value. The name test alone would
// not prove acceptance, because the same name may remain from an earlier event; hence the second
// readiness test.
void GameAnalytics_Handler_Trelvo::DesignEvent(const std::string& name, float value) {
    DesignEvent(name);
    if (lastEvent == name && AnalyticsSdkReady()) {
        lastValue = value;
        lastHasValue = true;
    }
}

ENGINE_REGISTER_TYPE(CrashlyticsHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &CrashlyticsHandler_Trelvo::Instance)
        .field("lastEvent", &CrashlyticsHandler_Trelvo::lastEvent)
        .field("lastAttributes", &CrashlyticsHandler_Trelvo::lastAttributes);
}

ENGINE_REGISTER_TYPE(EngineAnalyticsHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &EngineAnalyticsHandler_Trelvo::Instance)
        .field("lastEvent", &EngineAnalyticsHandler_Trelvo::lastEvent)
        .field("lastData", &EngineAnalyticsHandler_Trelvo::lastData);
}

ENGINE_REGISTER_TYPE(GameAnalytics_Handler_Trelvo, engine::Behaviour) {
    type.field("Instance", &GameAnalytics_Handler_Trelvo::Instance)
        .field("lastEvent", &GameAnalytics_Handler_Trelvo::lastEvent)
        .field("lastValue", &GameAnalytics_Handler_Trelvo::lastValue)
        .field("lastHasValue", &GameAnalytics_Handler_Trelvo::lastHasValue);
}
