#include "frontend/StoreLink.h"

#include "engine/core/Log.h"
#include "engine/core/UrlEncode.h"
#include "frontend/PluginHub.h"

#include <string>

namespace {
void Open(const std::string& url) {
    // The plug-in hub opens links through the platform; without it the link is only logged.
    if (PluginHub::Exists())
        PluginHub::Call("OpenURL", url);
    else
        engine::Log::Info("Open URL " + url);
}
} // namespace

void StoreLink::OpenAppPage(std::string_view packageId) {
    Open("market://details?id=" + engine::UrlEncode(packageId));
}

void StoreLink::OpenPublisherSearch(std::string_view publisher) {
    Open("market://search?q=pub:" + engine::UrlEncode(publisher));
}
