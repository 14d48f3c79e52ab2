#pragma once
// Percent-encoding of one query value: every byte but letters, digits and "-._~" becomes %XX,
// so the text stays one value of a link whatever it holds.
#include <string>
#include <string_view>

namespace engine {

std::string UrlEncode(std::string_view text);

} // namespace engine
