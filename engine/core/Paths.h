#pragma once
// Where things live on disk.
#include <string>
#include <string_view>

namespace engine {

struct Paths {
    /// Folder of the game's content (scenes, prefabs, routes, fonts, art, sound).
    static const std::string& content();
    static void setContent(std::string dir);
    /// Persistent data folder (stored settings, game-data file, log, downloads). Created on
    /// demand.
    static const std::string& persistentData();
    static void setPersistentData(std::string dir);
    /// Joins a content-relative path to the content folder. A path that CheckRelative refuses
    /// gives the empty string (which names no file), so nothing outside the folder is read
    /// even where a caller forgot to check; callers that report errors check first.
    static std::string ContentFile(const std::string& rel);

    /// The rule for every path read from content, stored data or a download before it is
    /// joined to its folder: non-empty, relative ('/'-separated, not starting with '/'),
    /// without ".." segments, NUL characters or backslashes. False with `why` (a phrase such
    /// as "'../x' climbs out of its folder (\"..\")") otherwise.
    static bool CheckRelative(std::string_view rel, std::string& why);
    /// `folder` + "/" + `rel` into `out` when `rel` passes CheckRelative; otherwise false with
    /// `why` and `out` untouched. Use it for files named by data (downloads in the persistent
    /// data folder, for example).
    static bool Confined(const std::string& folder, std::string_view rel, std::string& out,
                         std::string& why);
    static bool ReadFile(const std::string& path, std::string& out);
};

} // namespace engine
