/*
 * Vets package ids and downloaded images before they are used. ImageSize reads only the header, so
 * it is cheap but proves nothing about the pixels; Replace therefore follows it with a full
 * decode. Replace runs its checks from cheapest to dearest and touches the disk only after the
 * last one has passed. Failures come back as false with a message for the caller to log or show.
 */
#include "services/PromoImageFile.h"

#include "engine/render/Texture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace PromoImageFile {

// Walks the id part by part: "com.game.app" has three parts and passes, "game" has one and fails,
// and "a..b" or a trailing dot fails on the empty part.
bool IsWellFormedPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    for (;;) {
        size_t dot = id.find('.', start);
        std::string_view part = id.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (part.empty()) return false;
        const char c0 = part[0];
        if (!((c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z'))) return false;
        for (char c : part)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_'))
                return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

bool BaseName(std::string_view packageId, std::string& base, std::string& error) {
    if (!IsWellFormedPackageId(packageId)) {
        error = "package id \"" + std::string(packageId.substr(0, 80)) +
                "\" is not a well-formed package id (parts of letters, digits and _ joined by .)";
        return false;
    }
    // A well-formed id has at least one dot, so the search finds one: "com.game.app" gives "app".
    // On failure the caller's base is left as it was.
    base = std::string(packageId.substr(packageId.rfind('.') + 1));
    return true;
}

namespace {
// Goes through unsigned char because a plain char may be signed, and a byte such as 0xFF would
// then compare and shift as a negative number.
unsigned Byte(std::string_view b, size_t i) {
    return static_cast<unsigned char>(b[i]);
}
} // namespace

bool ImageSize(std::string_view b, int& width, int& height) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type.
    // Width therefore sits at offset 16 and height at 20, and 24 bytes are enough to read both.
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8) &&
        b.substr(12, 4) == "IHDR") {
        auto be32 = [&](size_t i) {
            return (Byte(b, i) << 24) | (Byte(b, i + 1) << 16) | (Byte(b, i + 2) << 8) |
                   Byte(b, i + 3);
        };
        const unsigned w = be32(16), h = be32(20);
        // Larger values would not fit the signed results.
        if (w > 0x7fffffff || h > 0x7fffffff) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8) {
        // Walk the marker segments to the first start-of-frame.
        size_t i = 2;
        // The furthest byte read in one pass is i + 8, so this bound keeps a cut-off file from
        // being read past its end.
        while (i + 9 < b.size()) {
            if (Byte(b, i) != 0xFF) return false;
            const unsigned m = Byte(b, i + 1);
            // Extra 0xFF bytes may pad the space before a marker; step over them one at a time.
            if (m == 0xFF) {
                ++i;
                continue;
            }
            const size_t len = (Byte(b, i + 2) << 8) | Byte(b, i + 3);
            // C4, C8 and CC lie inside the start-of-frame range but are not frames, so their
            // contents must not be read as a size.
            const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (sof) {
                // After the marker and length comes one precision byte, then height before width.
                height = static_cast<int>((Byte(b, i + 5) << 8) | Byte(b, i + 6));
                width = static_cast<int>((Byte(b, i + 7) << 8) | Byte(b, i + 8));
                return true;
            }
            // The length counts its own two bytes but not the marker's. A segment at 2 with length
            // 16 puts the next marker at 20, and a length below 2 cannot be valid.
            if (len < 2) return false;
            i += 2 + len;
        }
    }
    return false;
}

bool Replace(const std::string& path, const std::string& bytes, std::string& error,
             size_t maxBytes) {
    if (bytes.empty()) {
        error = "the download is empty";
        return false;
    }
    if (bytes.size() > maxBytes) {
        error = "the download is " + std::to_string(bytes.size()) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        return false;
    }
    int w = 0, h = 0;
    if (!ImageSize(bytes, w, h)) {
        error = "the download is not a PNG or JPEG image";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels; at most " + std::to_string(kMaxImageSide) + " a side is accepted";
        return false;
    }
    engine::Texture probe;
    if (!probe.LoadImage(bytes)) {
        error = "the image does not decode";
        return false;
    }
    // The temporary file lies in the same folder as the target, so the rename does not have to
    // cross file systems.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered data may fail only when it is really written, so flush before testing the
        // stream. The enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            error = "cannot write " + part;
            std::remove(part.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        std::remove(part.c_str());
        return false;
    }
    return true;
}

} // namespace PromoImageFile
