#pragma once
// The HUD and menu pictures, each drawn from shapes by a function of its own.
#include "tools/artgen/IconCanvas.h"

#include <functional>
#include <string>
#include <vector>

namespace artgen {

/// One picture: file name under content/ui (without ".png"), size and drawing.
struct Icon {
    std::string name;
    int width, height;
    std::function<void(IconCanvas&)> draw;
};

/// Every picture the generator makes.
const std::vector<Icon>& Icons();

/// Draws every picture into `dir` as PNG; false (with a message on stderr) on a write error.
bool WriteAll(const std::string& dir);

} // namespace artgen
