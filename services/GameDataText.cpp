// The game-data document's JSON text form (kept apart: the JSON library is slow to compile).
#include "services/GameDataFile.h"

#include "engine/core/JsonReader.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace GameDataFile {

// Gives compact JSON on one line. The replace handler puts a replacement character where a string
// is not valid UTF-8; the default handler would throw.
std::string ToText(const GameData& d) {
    json j = json::object();
    j["isPromoCodeApplied"] = d.isPromoCodeApplied;
    j["isRated"] = d.isRated;
    j["miniMoregames"] = d.miniMoregames;
    j["miniMoregamesVersion"] = d.miniMoregamesVersion;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads into a local document and assigns `out` last, so a refused text changes nothing, even when
// some fields were already read.
bool FromText(std::string_view text, GameData& out, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "the text is larger than " + std::to_string(kMaxBytes) + " bytes";
        return false;
    }
    // The document is flat: anything nested deeper than a list in an object is not it.
    json j;
    if (!engine::JsonReader::Parse(text, "the game data", j, error, 2)) return false;
    if (!j.is_object()) {
        error = "the text is not a JSON object";
        return false;
    }
    GameData d;
    // An absent key and an explicit null both keep the start value and count as success. A number
    // such as 1 is refused, not taken as true.
    auto boolean = [&](const char* key, bool& field) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_boolean()) return error = std::string(key) + " is not true or false", false;
        field = it->get<bool>();
        return true;
    };
    if (!boolean("isPromoCodeApplied", d.isPromoCodeApplied) || !boolean("isRated", d.isRated))
        return false;
    if (auto it = j.find("miniMoregames"); it != j.end() && !it->is_null()) {
        if (!it->is_array() || it->size() > static_cast<size_t>(kMaxStrings))
            return error = "miniMoregames is not a list of strings", false;
        for (const auto& e : *it) {
            if (!e.is_string()) return error = "miniMoregames is not a list of strings", false;
            d.miniMoregames.push_back(e.get<std::string>());
        }
    }
    // The range is tested as long long before narrowing, so 2147483648 is refused and does not
    // turn into a negative version.
    if (auto it = j.find("miniMoregamesVersion"); it != j.end() && !it->is_null()) {
        if (!it->is_number_integer() || it->get<long long>() < INT32_MIN ||
            it->get<long long>() > INT32_MAX)
            return error = "miniMoregamesVersion is not a whole number", false;
        d.miniMoregamesVersion = static_cast<int>(it->get<long long>());
    }
    out = d;
    return true;
}

} // namespace GameDataFile

// These names are what scripts use. A new field also needs adding to GameData's copy and
// comparison, to ToText and FromText, and to the binary form, or it is lost on the way through a
// save and load.
ENGINE_REGISTER_TYPE(GameData, void) {
    type.field("isPromoCodeApplied", &GameData::isPromoCodeApplied);
    type.field("isRated", &GameData::isRated);
    type.field("miniMoregames", &GameData::miniMoregames);
    type.field("miniMoregamesVersion", &GameData::miniMoregamesVersion);
}
