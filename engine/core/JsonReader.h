#pragma once
// Reads JSON that comes from outside the program (content files, stored data, downloaded
// documents) with a bound on how deeply arrays and objects may nest.
//
// The bound is checked by a flat scan of the text before the document is built, so no input
// can drive a recursion deeper than the limit anywhere later (building objects, copying or
// printing values). Every JSON reader of the game goes through here.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace engine {

struct JsonReader {
    /// Arrays and objects nested inside each other, counting the outermost one. The deepest
    /// content file nests 17; a scene object and its children list take two levels each.
    static constexpr int kDepthLimit = 64;

    /// Parses `text` into `out`. On failure returns false, leaves `out` null and sets `error`
    /// to one line starting with `label` ("scenes/X.scene.json: ..."): either the text is not
    /// JSON, or it nests deeper than `depthLimit` (the message names the line, the field
    /// whose value is too deep and the limit).
    static bool Parse(std::string_view text, const std::string& label, nlohmann::json& out,
                      std::string& error, int depthLimit = kDepthLimit);

    /// Only the nesting check of Parse: false with `why` ("line 3: field 'children' nests
    /// deeper than 64 levels ...", no label) when `text` nests deeper than `depthLimit`.
    /// Text that is not JSON passes unless it nests too deeply before going wrong.
    static bool CheckDepth(std::string_view text, int depthLimit, std::string& why);

    // Numbers are range-checked before they are converted (a conversion out of range is
    // undefined behaviour). Each returns false, leaving `out` untouched, when `v` is not a
    // number or does not fit.

    /// A whole number (written 3 or 3.0) within the 32-bit signed range.
    static bool Int(const nlohmann::json& v, int& out);
    /// A number within the range of float (as a float, rounded).
    static bool Float(const nlohmann::json& v, float& out);
    /// The same checks for a double already read (scripts, stored values).
    static bool FitsInt(double d);
    static bool FitsFloat(double d);
};

} // namespace engine
