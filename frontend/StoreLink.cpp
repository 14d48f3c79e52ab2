#include "frontend/StoreLink.h"

#include "engine/core/Log.h"
#include "frontend/PluginHub.h"

#include <string>

namespace {
/// Percent-encodes all but letters, digits and "-._~": the value stays one query value.
std::string Encode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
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

void Open(const std::string& url) {
    // The plug-in hub opens links through the platform; without it the link is only logged.
    if (PluginHub::Exists())
        PluginHub::Call("OpenURL", url);
    else
        engine::Log::Info("Open URL " + url);
}
} // namespace

void StoreLink::OpenAppPage(std::string_view packageId) {
    Open("market://details?id=" + Encode(packageId));
}

void StoreLink::OpenPublisherSearch(std::string_view publisher) {
    Open("market://search?q=pub:" + Encode(publisher));
}
