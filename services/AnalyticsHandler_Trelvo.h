#pragma once
// Reports the screens and moments a player reaches: each report is one event, named by the
// page, sent to the four trackers in order (crash reporter, social app events, the engine's
// analytics, design events). A tracker whose SDK is not ready drops the event.
#include "engine/core/Component.h"

#include <string>

/// The pages the game reports; the event name is the member's name.
enum class Page : int {
    Menu_Page = 0,
    Game_Page = 1,
    Level_Completed = 2,
    Level_Failed = 3,
    Pause_To_Home = 4,
    Revive_Clicked = 5,
    Revive_Success = 6,
    TrelvoAd_Clicked = 7,
    None = 8, // never sent
};

/// The member name of `p` ("Level_Completed"); empty for a code outside the enumeration.
const char* PageName(Page p);

class AnalyticsHandler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<AnalyticsHandler_Trelvo> Instance;
    /// The last page reported.
    Page ReachedPage = Page::None;

    void Awake() override;
    void SetReachedPage(Page page);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page, int levelNo);

  private:
    /// `levelNo` < 0: no level.
    void Send(const std::string& name, int levelNo);
};
