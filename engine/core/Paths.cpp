/*
 * Keeps the content and data folder names and guards the joining of file names to them. Each
 * folder is worked out on first use, from the environment or a default, and holds until a setter
 * replaces it. ContentFile goes through Confined, which runs CheckRelative and builds a path only
 * when that passes.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef TRAINSIM_SOURCE_DIR
#define TRAINSIM_SOURCE_DIR "."
#endif

namespace engine {

namespace fs = std::filesystem;

static std::string& ContentDir() {
    static std::string d = [] {
        if (const char* e = std::getenv("TRAINSIM_CONTENT")) return std::string(e);
        return std::string(TRAINSIM_SOURCE_DIR) + "/content";
    }();
    return d;
}

static std::string& DataDir() {
    // Tries XDG_DATA_HOME, then HOME, then a folder under the working directory. This runs once,
    // so later changes to the environment have no effect.
    static std::string d = [] {
        if (const char* x = std::getenv("XDG_DATA_HOME")) return std::string(x) + "/trainsim";
        if (const char* h = std::getenv("HOME")) return std::string(h) + "/.local/share/trainsim";
        return std::string("./trainsim-data");
    }();
    return d;
}

const std::string& Paths::content() {
    return ContentDir();
}
void Paths::setContent(std::string dir) {
    ContentDir() = std::move(dir);
}

const std::string& Paths::persistentData() {
    // With an error code the call does not throw, so the path comes back even when the folder
    // cannot be made.
    std::error_code ec;
    fs::create_directories(DataDir(), ec);
    return DataDir();
}
void Paths::setPersistentData(std::string dir) {
    DataDir() = std::move(dir);
}

std::string Paths::ContentFile(const std::string& rel) {
    std::string out, why;
    return Confined(content(), rel, out, why) ? out : std::string();
}

bool Paths::CheckRelative(std::string_view rel, std::string& why) {
    // Shown with the path cut short and its control characters escaped, so a hostile name
    // cannot fill or garble the log.
    auto shown = [&] {
        std::string s;
        for (char c : rel.substr(0, 120)) {
            // Without the cast, bytes of 0x80 and up would be negative where char is signed, and
            // UTF-8 names would show as '?'.
            if (static_cast<unsigned char>(c) < 0x20) {
                s += c == '\0' ? "\\0" : "?";
            } else {
                s += c;
            }
        }
        return "'" + s + (rel.size() > 120 ? "...'" : "'");
    };
    if (rel.empty()) {
        why = "an empty path names no file";
        return false;
    }
    if (rel.find('\0') != std::string_view::npos) {
        why = shown() + " contains a NUL character";
        return false;
    }
    if (rel.find('\\') != std::string_view::npos) {
        why = shown() + " contains a backslash; separate folders with '/'";
        return false;
    }
    if (rel.front() == '/') {
        why = shown() + " is absolute; name it relative to its folder";
        return false;
    }
    // Compares whole segments, so "a..b" passes while "a/../b" is refused at its second segment.
    // When no slash is left, start becomes size() + 1, which ends the loop.
    for (size_t start = 0; start <= rel.size();) {
        size_t slash = rel.find('/', start);
        if (slash == std::string_view::npos) slash = rel.size();
        if (rel.substr(start, slash - start) == "..") {
            why = shown() + " climbs out of its folder (\"..\"); name a file inside it";
            return false;
        }
        start = slash + 1;
    }
    return true;
}

bool Paths::Confined(const std::string& folder, std::string_view rel, std::string& out,
                     std::string& why) {
    if (!CheckRelative(rel, why)) return false;
    out = folder + "/" + std::string(rel);
    return true;
}

bool Paths::ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

} // namespace engine
