#pragma once
// 2D RGBA images used by materials, sprites and fonts.
//
// A Texture is an asset: loaded by name from a PNG (or JPEG) under content/ (the name may omit
// the extension: "textures/sleepers" reads content/textures/sleepers.png), or made in code.
// Pixels are 8-bit RGBA, row 0 at the bottom as OpenGL expects. The renderer uploads on first
// use and again after Apply().
#include "engine/core/Asset.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

/// An RGBA8 image in memory, with its GPU copy made by the renderer.
class Texture : public Asset {
  public:
    Texture() = default;
    Texture(int w, int h, const Color& fill = Color::white());

    int width = 0;
    int height = 0;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    /// One channel (alpha/coverage) texture, as the font atlas is.
    bool singleChannel = false;
    std::vector<uint8_t> pixels; // width * height * 4 (or * 1 when singleChannel)

    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    /// Replaces the image with an encoded PNG or JPEG; the texture takes the image's size.
    /// False (image unchanged) when the bytes are not a readable image.
    bool LoadImage(const std::string& bytes);
    /// Call after changing pixels so the renderer uploads them again.
    void Apply() { ++revision; }

    /// Reads an image file; null with `error` set when it cannot.
    static std::shared_ptr<Texture> FromFile(const std::string& path, std::string& error);

    /// For big pictures that do not change once made (the font atlases): when set, the renderer
    /// lets `pixels` go once they are uploaded (cpuCopyDropped), and calls this to fill them
    /// again before a later upload (a new GL context). Its owner clears it (after making the
    /// pixels again itself) before changing them.
    std::function<void(Texture&)> remakePixels;
    bool cpuCopyDropped = false;

    // ---- renderer side ----
    uint32_t revision = 1;
    mutable std::shared_ptr<void> gpu;
    mutable uint32_t gpuRevision = 0;
};

} // namespace engine
