// artgen DIR: draws the HUD and menu pictures into DIR (content/ui).
#include "tools/artgen/Icons.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: artgen DIR   (writes the UI pictures as PNG files into DIR)\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (!artgen::WriteAll(argv[1])) return 1;
    std::printf("artgen: %zu pictures written to %s\n", artgen::Icons().size(), argv[1]);
    return 0;
}
