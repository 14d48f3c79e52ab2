/*
 * Writes and reads a list of ids kept in one string, where Parse skips damaged entries instead of
 * failing.
 */
#include "services/ReminderIds.h"

#include <charconv>

namespace ReminderIds {

std::string Append(std::string_view stored, int id) {
    return std::string(stored) + std::to_string(id) + "#";
}

std::vector<int> Parse(std::string_view stored) {
    std::vector<int> ids;
    size_t start = 0;
    while (start <= stored.size()) {
        size_t end = stored.find('#', start);
        if (end == std::string_view::npos) end = stored.size();
        std::string_view part = stored.substr(start, end - start);
        int v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The number must fill the whole part: "12#7x#0#5#" gives 12 and 5, and the empty part
        // after the last "#" is dropped.
        if (!part.empty() && ec == std::errc() && p == part.data() + part.size() && v > 0)
            ids.push_back(v);
        start = end + 1;
    }
    return ids;
}

} // namespace ReminderIds
