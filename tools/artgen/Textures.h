#pragma once
// The detail patterns the renderer lays over untextured lit surfaces: grey-scale-ish tiles of
// 128 x 128 pixels (two metres in the world) around mid grey, so that doubling them in the
// shader keeps a surface's colour on average. Tileable in both directions.
#include <string>

namespace artgen {

/// Writes detail_1.png ... detail_7.png into `dir`; false when a file cannot be written.
bool WriteDetailTextures(const std::string& dir);
/// How many files WriteDetailTextures writes.
int DetailTextureCount();

} // namespace artgen
