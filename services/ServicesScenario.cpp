// The services' scenario commands and accessors: `network`, `server URL`, `sdk ...`,
// `toast.last`, `toast.count`, `sdk.calls NAME`.
#include "engine/core/ScenarioExtensions.h"
#include "services/Ads.h"
#include "services/NativeBridge.h"
#include "services/Network.h"
#include "services/ServerAddress.h"
#include "services/sdk/StandIn.h"

#include <cctype>
#include <string>

namespace {

using engine::ScenarioArgs;
using engine::ScenarioReply;
using engine::Value;

// The cast to unsigned char is required: toupper is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

/// The stand-in name a script means: an advert source's member name (any letter case) or
/// games, social, analytics, native. Empty when it names none.
std::string StandInName(const std::string& word) {
    // Given a value only when AdsFromName succeeds, so the IsAdSource test has to stay to the
    // right of the &&.
    ADS a;
    const std::string up = Upper(word);
    if (AdsFromName(up.c_str(), a) && IsAdSource(static_cast<int>(a))) return up;
    // Compares in upper case but returns the lower-case spelling, so "Games" and "GAMES" both give
    // "games". A word like "none" is a member name but no source; it reaches this loop, matches
    // nothing and ends as empty.
    for (const char* other : {"games", "social", "analytics", "native"})
        if (up == Upper(other)) return other;
    return {};
}

// The lambda runs while static objects are initialised, so the commands are registered without a
// call from elsewhere; the bool exists only to trigger it. The order relative to statics of other
// source files is not fixed, so nothing in here may rely on them. If the file goes into a static
// library, the linker must be made to keep it.
const bool registered = [] {
    using engine::ScenarioExtensions;
    // `words` holds the arguments without the command name, so words[0] is the mode. A bad
    // argument returns before SetMode and leaves the mode as it was.
    ScenarioExtensions::RegisterCommand("network", [](const ScenarioArgs& a) {
        if (a.words.size() != 1 || (a.words[0] != "online" && a.words[0] != "offline"))
            return ScenarioReply::Error("usage: network online | network offline");
        Network::SetMode(a.words[0] == "online" ? Network::Mode::ScriptedOnline
                                                : Network::Mode::ScriptedOffline);
        return ScenarioReply{};
    });
    ScenarioExtensions::RegisterCommand("server", [](const ScenarioArgs& a) {
        if (a.words.size() != 1) return ScenarioReply::Error("usage: server URL");
        const std::string& url = a.words[0];
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            return ScenarioReply::Error("server " + url +
                                        ": the root must start with http:// or https://");
        ServerAddress::SetRoot(url);
        return ScenarioReply{};
    });
    ScenarioExtensions::RegisterCommand("sdk", [](const ScenarioArgs& a) {
        const auto& w = a.words;
        // The word count is tested before w[1] is read. "sdk games latency 2.5" passes with three
        // words and "sdk games fill" with two, while "sdk games fill 1" gets the usage text.
        const bool ok = (w.size() == 2 && (w[1] == "fill" || w[1] == "fail")) ||
                        (w.size() == 3 && w[1] == "latency");
        if (!ok) return ScenarioReply::Error("usage: sdk NETWORK fill | fail | latency SECONDS");
        const std::string name = StandInName(w[0]);
        if (name.empty())
            return ScenarioReply::Error("sdk " + w[0] +
                                        ": no such stand-in (ENGINEADS, ADMOB, VUNGLE, "
                                        "IRONSOURCE, FACEBOOK, APPLOVIN, TRELVO, games, social, "
                                        "analytics)");
        sdk::StandIn& s = sdk::StandIns::Get(name);
        if (w[1] == "latency") {
            double d;
            // The seconds are taken from the parsed value at the same index as the word. Zero is
            // allowed.
            if (!a.values[2].asNumber(d) || d < 0)
                return ScenarioReply::Error("sdk " + w[0] + " latency takes seconds >= 0");
            s.SetLatency(static_cast<float>(d));
        } else {
            s.SetFill(w[1] == "fill");
        }
        return ScenarioReply{};
    });
    // An accessor returns its result through `out`; the reply only reports success or the error,
    // and on an error `out` is not written.
    ScenarioExtensions::RegisterAccessor("toast.last", [](const ScenarioArgs& a, Value& out) {
        if (!a.words.empty()) return ScenarioReply::Error("toast.last takes no arguments");
        out = NativeBridge::lastToast();
        return ScenarioReply{};
    });
    ScenarioExtensions::RegisterAccessor("toast.count", [](const ScenarioArgs& a, Value& out) {
        if (!a.words.empty()) return ScenarioReply::Error("toast.count takes no arguments");
        out = NativeBridge::toastCount();
        return ScenarioReply{};
    });
    ScenarioExtensions::RegisterAccessor("sdk.calls", [](const ScenarioArgs& a, Value& out) {
        if (a.words.size() != 1)
            return ScenarioReply::Error("usage: sdk.calls NAME (a call, or STANDIN.call)");
        // The name is passed on as typed: StandInName is not applied, so letter case is not
        // adjusted here.
        out = sdk::StandIns::Calls(a.words[0]);
        return ScenarioReply{};
    });
    return true;
}();

} // namespace
