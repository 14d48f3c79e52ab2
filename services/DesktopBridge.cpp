/*
 * Stands in for the phone's native bridge on a desktop. Most calls are first noted through
 * RecordCall and then acted out by NativeOverlay, answered from the device facts, or left at the
 * note. Links from openUrl and both share calls pass through BrowserAddress, which turns store
 * links into web addresses and returns empty text for what may not be opened. What passes is
 * handed to xdg-open in a separate process, except in headless runs.
 */
#include "services/DesktopBridge.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/NativeOverlay.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

// Handed to posix_spawnp so that the child runs with the game's own environment.
extern char** environ;

namespace {
// Accepts 1 to 200 bytes of letters, digits, dot, underscore, hyphen and space. Characters with a
// meaning in a query, such as "&", "#" and "%", are refused, so a value cannot add parameters to
// the store address built from it.
bool SafeName(std::string_view s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-' &&
            c != ' ')
            return false;
    return true;
}
/// The text of a percent-encoded query value; false for a malformed escape.
bool PercentDecode(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both hex digits must exist: in "ab%4" the sign is at index 2 of 4 characters, and 2 + 2
        // >= 4 refuses it, while "ab%41" passes and gives "abA". Checking the digits first also
        // keeps std::stoi from throwing.
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
        // Skips the two digits; the loop's own step moves past the percent sign.
        i += 2;
    }
    return true;
}
// Escapes the space alone, which is enough only for text that SafeName has already accepted.
std::string QueryEscape(std::string_view s) {
    std::string out;
    for (char c : s)
        out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}
bool IsLoopbackHttp(const std::string& url) {
    for (const char* p : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string prefix = p;
        if (url.rfind(prefix, 0) == 0) {
            // The prefix alone would also match a longer host name such as "localhostile", so the
            // character after it must end the host part. An address that stops right after the
            // prefix is treated as if a slash followed.
            const char next = url.size() > prefix.size() ? url[prefix.size()] : '/';
            if (next == '/' || next == ':' || next == '?') return true;
        }
    }
    return false;
}
} // namespace

std::string DesktopBridge::StoreWebRoot() {
    // The variable replaces the default store root only when its value starts with https; any
    // other value is ignored.
    if (const char* env = std::getenv("TRAINSIM_STORE_WEB"))
        if (std::string(env).rfind("https://", 0) == 0) return env;
    return "https://play.google.com";
}

// Returns the address to open, or empty text when the link is refused, which openUrl takes as its
// signal to stop.
std::string DesktopBridge::BrowserAddress(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return {};
    static const std::string kDetails = "market://details?id=";
    static const std::string kSearch = "market://search?q=pub:";
    // Store links carry their value percent-encoded (services/StoreLinks); it is checked as text.
    std::string value;
    if (url.rfind(kDetails, 0) == 0) {
        if (!PercentDecode(url.substr(kDetails.size()), value)) return {};
        const std::string pkg = value;
        // SafeName allows spaces for the sake of publisher names, so a package id needs this extra
        // test.
        if (!SafeName(pkg) || pkg.find(' ') != std::string::npos) return {};
        return StoreWebRoot() + "/store/apps/details?id=" + pkg;
    }
    if (url.rfind(kSearch, 0) == 0) {
        if (!PercentDecode(url.substr(kSearch.size()), value)) return {};
        const std::string name = value;
        if (!SafeName(name)) return {};
        // A name sent as "Big%20Games" is checked as "Big Games" and then escaped again for the
        // web address.
        return StoreWebRoot() + "/store/search?q=pub:" + QueryEscape(name);
    }
    // The scheme itself is 8 characters long, so at least one more must follow.
    if (url.rfind("https://", 0) == 0 && url.size() > 8) return url;
    if (IsLoopbackHttp(url)) return url;
    return {};
}

void DesktopBridge::Initilize(const std::string& listenerObject) {
    RecordCall("Initilize", {listenerObject});
}

void DesktopBridge::createNotificationChannel(const std::string& name,
                                              const std::string& description,
                                              const std::string& id) {
    RecordCall("createNotificationChannel", {name, description, id});
}

void DesktopBridge::showMessage(const std::string& msg) {
    RecordCall("showMessage", {msg});
    engine::Log::Info("Toast: " + msg);
    NativeOverlay::ShowToast(msg);
}

void DesktopBridge::showLoading(const std::string& title, const std::string& message) {
    RecordCall("showLoading", {title, message});
    NativeOverlay::ShowLoading(title + "\n" + message);
}

void DesktopBridge::dismissLoading() {
    RecordCall("dismissLoading", {});
    NativeOverlay::DismissLoading();
}

void DesktopBridge::showAlertDialog(const std::string& title, const std::string& msg,
                                    const std::string& yes, const std::string& no, bool textField) {
    RecordCall("showAlertDialog", {title, msg, yes, no, textField ? "true" : "false"});
    NativeOverlay::ShowDialog(title, msg, yes, no, textField);
}

void DesktopBridge::nativeShare(const std::string& package, const std::string& text) {
    RecordCall("nativeShare", {package, text});
    // No desktop app stands behind a package: the target app is "not installed" unless the
    // device facts say otherwise; then the text is opened like a link when it is one.
    if (!engine::Device::IsInstalled(package)) {
        // Reports the missing app to the listener by name, and the text is not opened.
        NativeOverlay::Send("OnShareAppNotFound", package);
        return;
    }
    // Text that is not an accepted link ends in openUrl's warning, and nothing opens.
    openUrl(text);
}

void DesktopBridge::nativeIntentShare(const std::string& link) {
    RecordCall("nativeIntentShare", {link});
    openUrl(link);
}

bool DesktopBridge::isAppInstalled(const std::string& package) {
    RecordCall("isAppInstalled", {package});
    return engine::Device::IsInstalled(package);
}

void DesktopBridge::loadWebView(const std::string& link, const std::string& listener) {
    RecordCall("showWebView", {link, listener});
    NativeOverlay::LoadWebPage(link);
}

void DesktopBridge::showWebView() {
    RecordCall("showWebView", {});
    NativeOverlay::ShowWebPage(true);
}

void DesktopBridge::hideWebView() {
    RecordCall("hideWebView", {});
    NativeOverlay::ShowWebPage(false);
}

// Leaves only a record of the call: the icon names and channel id are fixed, and the numbers are
// stored as text.
void DesktopBridge::SetNotification(const std::string& product, const std::string& package, int id,
                                    int64_t timeInMilliSeconds, const std::string& message) {
    RecordCall("SetNotification",
               {product, package, "ic_onesignal_large_icon_default", "ic_stat_onesignal_default",
                "channel_id", std::to_string(id), std::to_string(timeInMilliSeconds), message});
}

void DesktopBridge::CancelNotification(int id) {
    RecordCall("CancelNotification", {std::to_string(id)});
}

std::string DesktopBridge::osArch() {
    return engine::Device::arch();
}

// True means that the opener was started, or that a headless run accepted the link; it does not
// tell whether a page appeared. The call is recorded even when the link is refused.
bool DesktopBridge::openUrl(const std::string& url) {
    const std::string address = BrowserAddress(url);
    RecordCall("openUrl", {url});
    if (address.empty()) {
        engine::Log::Warning("Not opening '" + url +
                             "': only https pages, http pages on this machine and store links "
                             "are opened");
        return false;
    }
    engine::Log::Info("Open URL " + url);
    if (engine::Engine::config().headless) return true; // scripted and headless runs open nothing
    // The address is one argument of xdg-open: no shell ever reads it.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program and returns an error number directly, with 0 for
    // success. The const_cast only fits the array to the C signature.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        engine::Log::Warning("Could not start xdg-open to open " + address +
                             " (install xdg-utils to open pages from the game)");
        return false;
    }
    // xdg-open hands the page to the browser and exits; reap it off the main thread so no
    // zombie stays and the frame never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
