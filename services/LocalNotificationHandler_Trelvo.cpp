/*
 * Schedules reminders when the game is paused and cancels them when it resumes.
 * ScheduleNotifications hands each reminder to the platform bridge and saves the ids in the stored
 * settings, and CancelNotifications reads that list back. Without a live bridge neither does
 * anything.
 */
#include "services/LocalNotificationHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "services/GameConstants_Trelvo.h"
#include "services/ReminderIds.h"
#include "services/TrelvoLibHandler_Trelvo.h"

#include <random>

using namespace engine;

void LocalNotificationHandler_Trelvo::Awake() {
    Instance = this;
}

void LocalNotificationHandler_Trelvo::OnApplicationPause(bool paused) {
    if (!TrelvoLibHandler_Trelvo::Instance.live()) return;
    if (paused)
        ScheduleNotifications();
    else
        CancelNotifications();
}

void LocalNotificationHandler_Trelvo::ScheduleNotifications() {
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    // The empty check also protects the line that builds `pick`: size() - 1 on an empty list would
    // wrap to a huge index.
    if (!bridge || notificationTexts.empty()) return;
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, notificationTexts.size() - 1);
    // Starts from the stored list, so ids that were saved earlier and not yet cancelled are kept.
    std::string ids = Prefs::GetString(GameConstants_Trelvo::NOTIFICATION_IDS);
    allNotifications.clear();
    const int days = static_cast<int>(notificationTexts.size());
    for (int day = 1; day <= days; ++day) {
        const int id = 1000 + day;
        ids = ReminderIds::Append(ids, id);
        allNotifications.push_back(id);
        // With three texts this sets ids 1001, 1002 and 1003 at 86400000, 172800000 and 259200000
        // ms from one another's common start. Texts are drawn independently, so one may appear on
        // several days. The delay is 64-bit because 25 days, 2160000000 ms, no longer fits a
        // 32-bit int.
        bridge->SetLocalNotification(id, DaysToMilliSeconds(day), notificationTexts[pick(rng)]);
    }
    Prefs::SetString(GameConstants_Trelvo::NOTIFICATION_IDS, ids);
}

void LocalNotificationHandler_Trelvo::CancelNotifications() {
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    // Returning here leaves the stored list intact, so the reminders can still be cancelled once a
    // bridge exists.
    if (!bridge) return;
    // Uses the stored list and not allNotifications, which is held in memory and knows nothing of
    // reminders set by an earlier run.
    for (int id : ReminderIds::Parse(Prefs::GetString(GameConstants_Trelvo::NOTIFICATION_IDS)))
        bridge->CancelNotification(id);
    Prefs::SetString(GameConstants_Trelvo::NOTIFICATION_IDS, "");
    allNotifications.clear();
}

void LocalNotificationHandler_Trelvo::ScheduleNotification(int day,
                                                           const std::string& notificationText) {
    // Uses the notificationId field and does not add it to the stored list, so CancelNotifications
    // does not cover this reminder unless the list already holds that id.
    if (TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live())
        bridge->SetLocalNotification(notificationId, DaysToMilliSeconds(day), notificationText);
}

ENGINE_REGISTER_TYPE(LocalNotificationHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &LocalNotificationHandler_Trelvo::Instance)
        .field("notificationTexts", &LocalNotificationHandler_Trelvo::notificationTexts)
        .field("notificationString", &LocalNotificationHandler_Trelvo::notificationString)
        .field("notificationId", &LocalNotificationHandler_Trelvo::notificationId)
        .field("allNotifications", &LocalNotificationHandler_Trelvo::allNotifications)
        .field("currentNotification", &LocalNotificationHandler_Trelvo::currentNotification)
        .method("ScheduleNotifications", &LocalNotificationHandler_Trelvo::ScheduleNotifications)
        .method("CancelNotifications", &LocalNotificationHandler_Trelvo::CancelNotifications)
        .method("ScheduleNotification", &LocalNotificationHandler_Trelvo::ScheduleNotification);
}
