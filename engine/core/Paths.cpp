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
    static std::string d = [] {
        if (const char* x = std::getenv("XDG_DATA_HOME")) return std::string(x) + "/trainsim";
        if (const char* h = std::getenv("HOME")) return std::string(h) + "/.local/share/trainsim";
        return std::string("./trainsim-data");
    }();
    return d;
}

const std::string& Paths::content() { return ContentDir(); }
void Paths::setContent(std::string dir) { ContentDir() = std::move(dir); }

const std::string& Paths::persistentData() {
    std::error_code ec;
    fs::create_directories(DataDir(), ec);
    return DataDir();
}
void Paths::setPersistentData(std::string dir) { DataDir() = std::move(dir); }

std::string Paths::ContentFile(const std::string& rel) { return content() + "/" + rel; }

bool Paths::ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

} // namespace engine
