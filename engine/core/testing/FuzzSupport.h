#pragma once
// Shared set-up of the fuzz targets (see cmake/Fuzz.cmake and scripts/fuzz.sh).
//
// A target calls fuzzsupport::Start() at the top of LLVMFuzzerTestOneInput: the first call
// starts the engine headless on the source tree's content with a scratch data folder and no
// console log; every call forgets the log lines of the previous input, so memory stays flat
// over millions of inputs.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzsupport {

/// The scratch folder of this process (created on first use, under $TMPDIR or /tmp).
inline const std::string& ScratchDir() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string t = std::string(tmp && *tmp ? tmp : "/tmp") + "/trainsim-fuzz-XXXXXX";
        if (!mkdtemp(t.data())) std::abort();
        return t;
    }();
    return dir;
}

/// The content folder the targets run on: the source tree's content mirrored as folders of
/// links, so a target can replace one file (WriteContent) without touching the real one.
inline const std::string& ContentDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const fs::path from = std::string(TRAINSIM_SOURCE_DIR) + "/content";
        const fs::path to = ScratchDir() + "/content";
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path target = to / fs::relative(e.path(), from);
            if (e.is_directory())
                fs::create_directories(target);
            else {
                fs::create_directories(target.parent_path());
                fs::create_symlink(e.path(), target);
            }
        }
        fs::create_directories(to / "fuzz");
        return to.string();
    }();
    return dir;
}

/// Replaces the content file `rel` (content-relative) of the scratch content with `bytes`.
inline void WriteContent(const std::string& rel, std::string_view bytes) {
    const std::string path = ContentDir() + "/" + rel;
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void Start() {
    static const bool started = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::EngineConfig cfg;
        cfg.contentDir = ContentDir();
        cfg.dataDir = ScratchDir() + "/data";
        cfg.headless = true;
        engine::Engine::Init(cfg);
        return true;
    }();
    (void)started;
    engine::Log::Mark();
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzzsupport
