/*
 * Turns a page or a free-form name into one event and fans it out to four trackers. The public
 * overloads all end in Send, where a negative level means that no level goes with the event.
 * Reports made by enum value also update ReachedPage, while those made by text leave it as it was.
 * Each tracker is looked up through its static Instance at the moment of sending, so one that is
 * not live is skipped and the others still get the event.
 */
#include "services/AnalyticsHandler_Trelvo.h"

#include "engine/core/TypeRegistry.h"
#include "services/AnalyticsTrackers.h"
#include "services/FacebookHandler_Trelvo.h"

const char* PageName(Page p) {
    switch (p) {
    case Page::Menu_Page:
        return "Menu_Page";
    case Page::Game_Page:
        return "Game_Page";
    case Page::Level_Completed:
        return "Level_Completed";
    case Page::Level_Failed:
        return "Level_Failed";
    case Page::Pause_To_Home:
        return "Pause_To_Home";
    case Page::Revive_Clicked:
        return "Revive_Clicked";
    case Page::Revive_Success:
        return "Revive_Success";
    case Page::TrelvoAd_Clicked:
        return "TrelvoAd_Clicked";
    case Page::None:
        return "None";
    }
    // Reached by a number cast to Page that matches no member; SetReachedPage takes the empty text
    // as a sign to send nothing.
    return "";
}

void AnalyticsHandler_Trelvo::Awake() {
    Instance = this;
}

void AnalyticsHandler_Trelvo::SetReachedPage(Page page) {
    SetReachedPage(page, -1);
}

void AnalyticsHandler_Trelvo::SetReachedPage(const std::string& page) {
    Send(page, -1);
}

void AnalyticsHandler_Trelvo::SetReachedPage(Page page, int levelNo) {
    const std::string name = PageName(page);
    if (name.empty() || page == Page::None) return; // nothing to name the event by
    ReachedPage = page;
    Send(name, levelNo);
}

void AnalyticsHandler_Trelvo::SetReachedPage(const std::string& page, int levelNo) {
    Send(page, levelNo);
}

void AnalyticsHandler_Trelvo::Send(const std::string& name, int levelNo) {
    // Level 0 is a real level: it is sent as "0", while -1 selects the plain form of each call.
    const bool level = levelNo >= 0;
    const std::string levelText = std::to_string(levelNo);
    if (auto* c = CrashlyticsHandler_Trelvo::Instance.live())
        level ? c->CustomEvent(name, name, levelText) : c->CustomEvent(name, "samba", "samba");
    if (auto* f = FacebookHandler_Trelvo::Instance.live())
        level ? f->LogEvent(name, levelNo) : f->LogEvent(name);
    // Takes the number unchanged, since this tracker tests for a negative level itself.
    if (auto* e = EngineAnalyticsHandler_Trelvo::Instance.live()) e->CustomEvent(name, levelNo);
    if (auto* d = GameAnalytics_Handler_Trelvo::Instance.live())
        level ? d->DesignEvent(name, static_cast<float>(levelNo)) : d->DesignEvent(name);
}

ENGINE_REGISTER_TYPE(AnalyticsHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &AnalyticsHandler_Trelvo::Instance)
        .field("ReachedPage", &AnalyticsHandler_Trelvo::ReachedPage);
}
