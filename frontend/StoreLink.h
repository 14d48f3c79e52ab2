#pragma once
// Links into the platform's app store: the game's own page and the publisher's other games.
// The desktop build has no store app, so a link is written to the log for the player to open.
#include <string_view>

/// Opens app-store links.
struct StoreLink {
    /// "market://details?id=" + package id.
    static void OpenAppPage(std::string_view packageId);
    /// "market://search?q=pub:" + publisher name.
    static void OpenPublisherSearch(std::string_view publisher);
};
