// soundgen OUTDIR : writes the game's generated sound clips as OUTDIR/<name>.wav.
#include "engine/audio/AudioClip.h"
#include "tools/soundgen/SoundGen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR   (e.g. soundgen content/sounds)\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // ec is not read: a folder that cannot be made shows up below as a file that cannot be
    // written.
    std::filesystem::create_directories(dir, ec);
    for (const auto& s : soundgen::GenerateAll()) {
        const auto path = dir / (s.name + ".wav");
        std::ofstream f(path, std::ios::binary);
        const std::string bytes = engine::EncodeWav(s.samples, soundgen::kRate);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream in a failed state, so this test covers that as well.
        // Clips written earlier stay on disk.
        if (!f) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s  %.2f s%s\n", path.c_str(), double(s.samples.size()) / soundgen::kRate,
                    s.loop ? "  (loop)" : "");
    }
    return 0;
}
