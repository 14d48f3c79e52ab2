// Package ids that may name promotion images, and downloads that may replace one on disk.
#include "services/PromoImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The length is passed explicitly because the data holds zero bytes; without it the string would
// end at the first of them.
const std::string kPng1x1(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00"
    "\x01\x08\x06\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\x64\xf8"
    "\xcf\x50\x0f\x00\x03\x86\x01\x80\x5a\x34\x7d\x6b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
    "\x82",
    70);

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The base name is the part after the last dot, with its case kept, so com.maker.Game_2 gives
// Game_2. An id needs at least two parts, none of them empty, and separators, percent signs,
// spaces and query characters are refused. This keeps an id from steering the file path built from
// the name.
TEST(PromoImageFile, OnlyWellFormedPackageIdsNameImages) {
    struct Case {
        const char* id;
        const char* base; // null: rejected
    } cases[] = {
        {"com.trelvo.bramblo", "bramblo"},
        {"com.maker.Game_2", "Game_2"},
        {"a.b", "b"},
        {"com.maker..game", nullptr},
        {"../../etc/passwd", nullptr},
        {"com.maker/x", nullptr},
        {"com.maker.%2e%2e", nullptr},
        {"com.maker.", nullptr},
        {".com.maker", nullptr},
        {"single", nullptr},
        {"", nullptr},
        {"com.maker.9lives", nullptr},
        {"com.ma ker.x", nullptr},
        {"com.maker.x?y=1", nullptr},
    };
    for (const Case& c : cases) {
        std::string base, error;
        const bool ok = PromoImageFile::BaseName(c.id, base, error);
        EXPECT_EQ(ok, c.base != nullptr) << c.id;
        if (c.base)
            EXPECT_EQ(base, c.base) << c.id;
        else
            EXPECT_FALSE(error.empty()) << c.id;
    }
}

TEST(PromoImageFile, OnlyAnImageThatDecodesReplacesTheOldOne) {
    const auto dir = std::filesystem::temp_directory_path() / "trainsim_promo_image_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "AD0.jpg").string();
    std::string error;
    // A good image goes in first, so that each refusal below has something to preserve.
    ASSERT_TRUE(PromoImageFile::Replace(path, kPng1x1, error)) << error;
    EXPECT_EQ(Read(path), kPng1x1);

    std::string huge = kPng1x1; // a header that declares 100000 x 100000 pixels
    // PNG stores width and height as four big-endian bytes each, at offsets 16 and 20. The first
    // byte of both stays zero, and the other three make 0x0186a0, which is 100000.
    huge[17] = '\x01', huge[18] = '\x86', huge[19] = '\xa0';
    huge[21] = '\x01', huge[22] = '\x86', huge[23] = '\xa0';
    // The signature and header chunk end at byte 33, so this cut leaves a complete header without
    // its pixel data. Reading the header alone would not reveal the damage.
    std::string truncated = kPng1x1.substr(0, 40);
    // The last entry is one byte over the size limit.
    const std::string bad[] = {"", "<html>not found</html>", truncated, huge,
                               std::string(PromoImageFile::kMaxImageBytes + 1, '\x89')};
    for (const std::string& b : bad) {
        error.clear();
        EXPECT_FALSE(PromoImageFile::Replace(path, b, error)) << b.size() << " bytes";
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Read(path), kPng1x1) << "the old image stays";
        // A refused download must not leave a partial file beside the image either.
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
