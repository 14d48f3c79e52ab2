#include "services/sdk/SocialGraph.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "services/ServerAddress.h"
#include "services/sdk/StandIn.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

using nlohmann::json;

namespace sdk {
namespace {

constexpr const char* kPictureQuery = "/picture?g&width=128&height=128&redirect=false";

// Guarded by `m` because replacements may be set from any thread while the main thread looks one
// up.
struct Answers {
    std::mutex m;
    std::map<std::string, std::string> set; // "METHOD PATH" -> text
};
Answers& A() {
    static Answers a;
    return a;
}

// nlohmann reads a list of pairs that each start with a string as an object, so this gives
// {"id":"1001","name":"Ana Rails"} and not nested arrays.
json Friend(const char* name, const char* id) {
    return {{"name", name}, {"id", id}};
}

/// `user`: "me" or a friend's (encoded) id; the stand-in's three friends have pictures of their
/// own on the development server, everyone else the player's.
std::string PictureAnswer(const std::string& user) {
    const std::string& root = ServerAddress::root();
    const bool own = user == "1001" || user == "1002" || user == "1003";
    const std::string file = own ? "friend_" + user + ".png" : "profile.png";
    const std::string url = root.empty() ? std::string() : root + "/files/" + file;
    return json{{"data", {{"height", 128}, {"is_silhouette", false}, {"url", url}, {"width", 128}}}}
        .dump();
}

// Fills `out` in every case; false means it holds a graph error. DELETE is tested first, so it
// succeeds for any path, and other methods are treated alike. Paths must match exactly, slashes
// included: "/me/friends" without its last slash is unknown.
bool DefaultAnswer(const std::string& path, const std::string& method, std::string& out) {
    if (method == "DELETE") {
        out = R"({"success":true})";
        return true;
    }
    if (path == "me?fields=name") {
        out = json{{"name", "Facebook Player"}, {"id", "100"}}.dump();
        return true;
    }
    if (path == "/me/friends/") {
        out = json{{"data",
                    {Friend("Ana Rails", "1001"), Friend("Ben Signal", "1002"),
                     Friend("Cleo Points", "1003")}},
                   {"summary", {{"total_count", 3}}}}
                  .dump();
        return true;
    }
    if (path == "/me/apprequests") {
        const json app = {{"id", "200"},
                          {"name", "trainsim"},
                          {"category", "Games"},
                          {"link", "https://www.trelvo.example/"}};
        // The extra braces around the object make `data` an array with one element; without them
        // it would be a plain object.
        out = json{{"data",
                    {{{"application", app},
                      {"created_time", "2027-01-05T10:00:00+0000"},
                      {"data", ""},
                      {"from", Friend("Ana Rails", "1001")},
                      {"to", Friend("Facebook Player", "100")},
                      {"id", "5001_100"},
                      {"message", "Come play this great game!"}}}}}
                  .dump();
        return true;
    }
    // "/me/picture?..." and "/ID/picture?..." (one path part before the query).
    const size_t q = path.size() >= std::char_traits<char>::length(kPictureQuery)
                         ? path.size() - std::char_traits<char>::length(kPictureQuery)
                         : std::string::npos;
    // `q` is where the query must start. For "/1001/picture?..." it is 5, and the part between is
    // "1001". `q > 1` refuses an empty user, and the find refuses a second path part: in
    // "/a/b/picture?..." the next slash is at 2 but `q` is 4.
    if (q != std::string::npos && q > 1 && path[0] == '/' &&
        path.compare(q, std::string::npos, kPictureQuery) == 0 && path.find('/', 1) == q) {
        out = PictureAnswer(path.substr(1, q - 1));
        return true;
    }
    out = json{{"error", {{"message", "Unknown path: " + path}, {"code", 2500}}}}.dump();
    return false;
}

} // namespace

bool SocialGraph::AnswerFor(const std::string& path, const std::string& method, std::string& out) {
    {
        std::lock_guard<std::mutex> lock(A().m);
        // A replacement counts as success whatever its text, even on a path that is otherwise an
        // error. SetAnswer stores "GET " keys only, so a DELETE always gets the built-in answer.
        auto it = A().set.find(method + " " + path);
        if (it != A().set.end()) {
            out = it->second;
            return true;
        }
    }
    return DefaultAnswer(path, method, out);
}

void SocialGraph::Request(const std::string& path, const std::string& method, Callback done) {
    StandIn& s = StandIns::Get("social");
    s.Record(method == "DELETE" ? "Graph.DELETE." + path : "Graph." + path);
    // The answer is chosen now, on the main thread (the server root is main-thread state),
    // and delivered on the stand-in's thread after its latency.
    std::string text;
    const bool ok = AnswerFor(path, method, text);
    s.Answer([ok, text = std::move(text), done = std::move(done)](bool filled) mutable {
        if (!done) return;
        if (!filled)
            done(false, "the social service is not reachable");
        else
            done(ok, std::move(text));
    });
}

void SocialGraph::SetAnswer(const std::string& path, const std::string& text) {
    std::lock_guard<std::mutex> lock(A().m);
    // Replaces any earlier text for the path. Requests already made keep the answer they were
    // given when asked.
    A().set["GET " + path] = text;
}

void SocialGraph::ClearAnswers() {
    std::lock_guard<std::mutex> lock(A().m);
    A().set.clear();
}

namespace {
struct SocialGraphStandIn : engine::Object {
    static void SetAnswer(std::string path, std::string text) {
        SocialGraph::SetAnswer(path, text);
    }
    static void ClearAnswers() { SocialGraph::ClearAnswers(); }
};
} // namespace

} // namespace sdk

ENGINE_REGISTER_TYPE_NAMED(SocialGraphStandIn, sdk::SocialGraphStandIn, void) {
    type.method("SetAnswer", &sdk::SocialGraphStandIn::SetAnswer);
    type.method("ClearAnswers", &sdk::SocialGraphStandIn::ClearAnswers);
}
