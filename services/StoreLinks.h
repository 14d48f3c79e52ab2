#pragma once
// The app-store links the services open: an app's store page, a publisher search, and the
// public web page of an app that shares carry. Every part that comes from a document or a
// setting is URL-encoded as a query value, so no server text can add parameters, a path or
// another scheme to a link.
#include <string>
#include <string_view>

namespace StoreLinks {

/// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string UrlEncode(std::string_view text);
/// "market://details?id=" + the encoded package id.
std::string AppPage(std::string_view packageId);
/// "market://search?q=pub:" + the encoded publisher name.
std::string PublisherSearch(std::string_view publisher);
/// `storeWeb` + "/store/apps/details?id=" + the encoded package id (the link a common share
/// hands over).
std::string WebPage(std::string_view storeWeb, std::string_view packageId);
/// The more-games link of the common document: a package id (it contains ".") opens that
/// app's page, anything else a publisher search.
std::string MoreGames(std::string_view moreGames);

} // namespace StoreLinks
