// artgen DIR [TEXTURE_DIR]: draws the HUD and menu pictures into DIR (content/ui) and, when
// given, the renderer's detail patterns into TEXTURE_DIR (content/textures).
#include "tools/artgen/Icons.h"
#include "tools/artgen/Textures.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: artgen DIR [TEXTURE_DIR]   (writes the UI pictures as PNG "
                             "files into DIR, the detail patterns into TEXTURE_DIR)\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (!artgen::WriteAll(argv[1])) return 1;
    std::printf("artgen: %zu pictures written to %s\n", artgen::Icons().size(), argv[1]);
    if (argc == 3) {
        std::filesystem::create_directories(argv[2], ec);
        if (!artgen::WriteDetailTextures(argv[2])) return 1;
        std::printf("artgen: %d detail patterns written to %s\n", artgen::DetailTextureCount(),
                    argv[2]);
    }
    return 0;
}
