#include "services/StoreLinks.h"

namespace StoreLinks {

std::string UrlEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string AppPage(std::string_view packageId) {
    return "market://details?id=" + UrlEncode(packageId);
}

std::string PublisherSearch(std::string_view publisher) {
    return "market://search?q=pub:" + UrlEncode(publisher);
}

std::string WebPage(std::string_view storeWeb, std::string_view packageId) {
    return std::string(storeWeb) + "/store/apps/details?id=" + UrlEncode(packageId);
}

std::string MoreGames(std::string_view moreGames) {
    return moreGames.find('.') != std::string_view::npos ? AppPage(moreGames)
                                                         : PublisherSearch(moreGames);
}

} // namespace StoreLinks
