#pragma once
// The stored list of scheduled reminder ids ("NotificationIds"): each id followed by "#".
// Only entries that parse whole as positive decimal integers count, so a damaged or foreign
// value never cancels anything but the game's own reminders.
#include <string>
#include <string_view>
#include <vector>

namespace ReminderIds {

/// `stored` with `id` and "#" appended.
std::string Append(std::string_view stored, int id);
/// The positive integer ids in `stored`, in order; other entries are skipped.
std::vector<int> Parse(std::string_view stored);

} // namespace ReminderIds
