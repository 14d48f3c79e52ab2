#pragma once
// The social SDK's graph on desktop: answers graph paths with JSON documents the way the
// service does, on the "social" stand-in's thread after its latency, failing as a whole with
// `sdk social fail`. Every request is recorded as `social.Graph.PATH` (a DELETE as
// `social.Graph.DELETE.PATH`).
//
// Default answers (PICTURE is the development server's "/files/profile.png", or for the three
// friends "/files/friend_ID.png", when a server root is set; else empty):
//   "me?fields=name"                     {"name": "Facebook Player", "id": "100"}
//   "/me/friends/"                       three friends, ids "1001", "1002", "1003"
//   "/me/apprequests"                    one request from friend 1001
//   "/me/picture?g&width=128&height=128&redirect=false"
//   "/ID/picture?g&width=128&height=128&redirect=false"  {"data": {"url": PICTURE, ...}}
//   a DELETE                             {"success": true}
// Any other path answers a graph error. Scripts replace one answer with
// `call SocialGraphStandIn::SetAnswer "PATH" "TEXT"` (the text is handed over as it stands,
// malformed or not) and forget every replacement with `call SocialGraphStandIn::ClearAnswers`.
#include <functional>
#include <string>

namespace sdk {

class SocialGraph {
  public:
    /// `ok` false: a graph error (`answer` holds its message). Runs on the stand-in's thread.
    using Callback = std::function<void(bool ok, std::string answer)>;

    /// Asks the graph for `path` ("GET" or "DELETE"). Main thread.
    static void Request(const std::string& path, const std::string& method, Callback done);
    /// The answer the graph gives now for `path`: false for a graph error.
    static bool AnswerFor(const std::string& path, const std::string& method, std::string& out);

    /// Replaces the answer of one path until ClearAnswers. Any thread.
    static void SetAnswer(const std::string& path, const std::string& text);
    static void ClearAnswers();
};

} // namespace sdk
