#pragma once
// Decimal text of a float the way the game's log and labels print one: the shortest digits
// that read back as the same value ("1.5", "-0.9", "3").
#include <string>

/// Appends `v` in shortest round-trip decimal form.
void AppendFloat(std::string& out, float v);
