#pragma once
// Links into the platform's app store: the game's own page and the publisher's other games.
// Links open through the plug-in hub (PluginManager.OpenURL, the platform's store or browser);
// without a hub they are written to the log.
#include <string_view>

/// Opens app-store links.
struct StoreLink {
    /// "market://details?id=" + package id (percent-encoded, as every value below).
    static void OpenAppPage(std::string_view packageId);
    /// "market://search?q=pub:" + publisher name.
    static void OpenPublisherSearch(std::string_view publisher);
};
