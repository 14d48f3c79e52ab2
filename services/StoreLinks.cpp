/*
 * Builds store links by joining fixed prefixes with encoded values; for example, "a b&c" becomes
 * "a%20b%26c".
 */
#include "services/StoreLinks.h"

#include "engine/core/UrlEncode.h"

namespace StoreLinks {

std::string UrlEncode(std::string_view text) {
    return engine::UrlEncode(text);
}

std::string AppPage(std::string_view packageId) {
    return "market://details?id=" + UrlEncode(packageId);
}

std::string PublisherSearch(std::string_view publisher) {
    return "market://search?q=pub:" + UrlEncode(publisher);
}

// `storeWeb` goes in as it stands, without encoding, and should have no trailing slash because the
// path brings its own.
std::string WebPage(std::string_view storeWeb, std::string_view packageId) {
    return std::string(storeWeb) + "/store/apps/details?id=" + UrlEncode(packageId);
}

std::string MoreGames(std::string_view moreGames) {
    return moreGames.find('.') != std::string_view::npos ? AppPage(moreGames)
                                                         : PublisherSearch(moreGames);
}

} // namespace StoreLinks
