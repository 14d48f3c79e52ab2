#pragma once
// Daily reminders while the game is in the background: going to the background schedules one
// reminder a day for as many days as there are texts (ids 1001, 1002, ...; each showing a text
// picked at random), remembered under "NotificationIds"; returning cancels them. Only the ids
// in that stored list, and only whole positive numbers there, are ever cancelled.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

class LocalNotificationHandler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<LocalNotificationHandler_Trelvo> Instance;
    /// The reminder texts (scene content).
    std::vector<std::string> notificationTexts;
    std::string notificationString;
    int notificationId = 0;
    std::vector<int> allNotifications;
    int currentNotification = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void ScheduleNotifications();
    void CancelNotifications();
    void ScheduleNotification(int day, const std::string& notificationText);

    static int64_t SecondsToMilliSeconds(int64_t s) { return s * 1000; }
    static int64_t MinutesToSeconds(int64_t m) { return m * 60; }
    static int64_t HoursToMinutes(int64_t h) { return h * 60; }
    static int64_t DaysToHours(int64_t d) { return d * 24; }
    static int64_t HoursToMilliSeconds(int64_t h) { return h * 3600000; }
    static int64_t DaysToMilliSeconds(int64_t d) { return d * 86400000; }
};
