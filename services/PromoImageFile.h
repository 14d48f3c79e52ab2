#pragma once
// Safe handling of the cross-promotion images and the package ids that name them. The ids
// come from the server's common document: an id only ever builds a link under the document's
// image folder, never a local path (local files have fixed names: "/trelvo_ad.jpg",
// "/AD" + index + ".jpg", "/AD" + index + "_I.png"), and only when it is a well-formed package
// id. A downloaded image replaces the file on disk only when it is a PNG or JPEG of sensible
// size that decodes; it is written beside the file first and renamed over it, so a failed or
// partial download always leaves the old image in place.
#include <cstddef>
#include <string>
#include <string_view>

namespace PromoImageFile {

/// Largest image accepted from the server, in bytes.
constexpr size_t kMaxImageBytes = 4u << 20;
/// Largest width or height accepted, in pixels (a small file may declare a huge image).
constexpr int kMaxImageSide = 4096;

/// A package id: two or more parts separated by ".", each a letter followed by letters,
/// digits or "_" (so no "/", "..", "%", spaces or empty parts).
bool IsWellFormedPackageId(std::string_view id);

/// The last "."-separated part of a well-formed package id (the images' base name); false
/// with `error` naming the problem otherwise.
bool BaseName(std::string_view packageId, std::string& base, std::string& error);

/// Width and height declared by a PNG or JPEG header; false when the bytes are neither.
bool ImageSize(std::string_view bytes, int& width, int& height);

/// Checks `bytes` (size, declared dimensions, and that they decode) and, when good, writes
/// them to `path` through a temporary file renamed over it. False with `error` set, and the
/// old file untouched, otherwise.
bool Replace(const std::string& path, const std::string& bytes, std::string& error,
             size_t maxBytes = kMaxImageBytes);

} // namespace PromoImageFile
