/*
 * Holds 8-bit images in memory and fills them from code or from encoded files. A request by asset
 * name goes through LoadTexture, which finds the file, to FromFile, which reads its bytes, and on
 * to LoadImage, which decodes them and calls Apply to mark the pixels as changed. SetPixel leaves
 * the revision alone, so a batch of writes needs one Apply at the end.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

#include <stb_image.h>

#include <filesystem>

namespace engine {

Texture::Texture(int w, int h, const Color& fill) : width(w), height(h) {
    pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(x, y, fill);
}

// Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge pixel. A
// single-channel texture keeps alpha alone.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    auto q = [](float v) {
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
    };
    if (singleChannel) {
        pixels[static_cast<size_t>(y) * width + x] = q(c.a);
        return;
    }
    // Four bytes per pixel, rows packed: in an image 4 wide, pixel (2, 1) starts at byte (1 * 4 +
    // 2) * 4 = 24.
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = q(c.r);
    p[1] = q(c.g);
    p[2] = q(c.b);
    p[3] = q(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    x = Mathf::Clamp(x, 0, width - 1);
    y = Mathf::Clamp(y, 0, height - 1);
    // An empty image has no edge pixel to clamp to, so this must come before any indexing.
    if (width <= 0 || height <= 0) return Color::clear();
    if (singleChannel) return {1, 1, 1, pixels[static_cast<size_t>(y) * width + x] / 255.0f};
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture::LoadImage(const std::string& bytes) {
    int w = 0, h = 0, n = 0;
    // Image files store the top row first; flipping puts row 0 at the bottom. The setting is per
    // thread, hence set on each call.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    width = w;
    height = h;
    singleChannel = false;
    pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    Apply();
    return true;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, std::string& error) {
    std::string bytes;
    if (!Paths::ReadFile(path, bytes)) {
        error = "cannot read image file '" + path + "'";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    if (!t->LoadImage(bytes)) {
        error = "'" + path + "' is not a PNG or JPEG image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    return t;
}

namespace {
std::shared_ptr<Asset> LoadTexture(const std::string& name) {
    std::string path = Paths::ContentFile(name);
    if (!std::filesystem::exists(path)) {
        // The name as given wins; otherwise the first extension that exists is used.
        for (const char* ext : {".png", ".jpg", ".jpeg"})
            if (std::filesystem::exists(path + ext)) {
                path += ext;
                break;
            }
    }
    std::string error;
    auto t = Texture::FromFile(path, error);
    if (!t) {
        Log::Error("Texture '" + name + "': " + error +
                   "; put a PNG under content/ and name it without the content/ prefix");
        return nullptr;
    }
    return t;
}
// Registers the loader during static initialisation; the comma expression just gives the constant
// a value.
const bool kLoader = (Assets::RegisterLoader(typeid(Texture), LoadTexture, true), true);
} // namespace

ENGINE_REGISTER_TYPE(Texture, Asset) {
    type.field("width", &Texture::width)
        .field("height", &Texture::height)
        .field("filterMode", &Texture::filterMode)
        .field("wrapMode", &Texture::wrapMode)
        .method("Apply", &Texture::Apply);
}

} // namespace engine
