#pragma once
// Where things live on disk.
#include <string>

namespace engine {

struct Paths {
    /// Folder of the game's content (scenes, prefabs, routes, fonts, art, sound).
    static const std::string& content();
    static void setContent(std::string dir);
    /// Persistent data folder (stored settings, game-data file, log, downloads). Created on
    /// demand.
    static const std::string& persistentData();
    static void setPersistentData(std::string dir);
    /// Joins a content-relative path to the content folder.
    static std::string ContentFile(const std::string& rel);
    static bool ReadFile(const std::string& path, std::string& out);
};

} // namespace engine
