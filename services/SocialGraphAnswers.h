#pragma once
// The social graph's answers as records, read with the engine's JSON reader (keys = field
// names, every leaf a string), and the bounds that keep an answer from the service from
// crashing or swamping the game.
//
// An answer that is not a JSON object, is larger than kMaxAnswerBytes, nests deeper than
// kMaxDepth or whose "data" is not a list is refused whole (the caller logs the error and
// keeps what it had). Inside an accepted answer, an entry that is not an object, lacks a
// string "id" or "name", or holds a text over kMaxTextBytes is dropped with a warning; past
// kMaxEntries entries the rest are dropped. Parsing allocates; call it on an answer, not per
// frame.
#include "engine/core/Object.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// A person of the social graph.
class User : public engine::Object {
  public:
    std::string name;
    std::string id;
};

/// The player's friends ("/me/friends/").
class FacebookFriends : public engine::Object {
  public:
    std::vector<engine::Ref<User>> data;
};

/// The application a game request belongs to.
class FacebookApplication : public engine::Object {
  public:
    std::string id, name, category, link;
};

/// One game request sent to the player.
class AppRequest : public engine::Object {
  public:
    engine::Ref<FacebookApplication> application;
    std::string created_time;
    std::string data;
    engine::Ref<User> from, to;
    std::string id;
    std::string message;
};

/// The player's pending game requests ("/me/apprequests").
class AppRequests : public engine::Object {
  public:
    std::vector<engine::Ref<AppRequest>> data;
};

namespace SocialGraphAnswers {

constexpr size_t kMaxAnswerBytes = 256u << 10;
constexpr int kMaxDepth = 8;
/// Entries kept from one list answer.
constexpr size_t kMaxEntries = 500;
/// Longest text leaf kept (names, ids, messages, links), in bytes.
constexpr size_t kMaxTextBytes = 1024;

/// Each returns null (or false) with `error` set when the answer is refused; `warnings`
/// (optional) receives one line per dropped entry or value.
engine::Ref<FacebookFriends> ParseFriends(std::string_view text, std::string& error,
                                          std::vector<std::string>* warnings = nullptr);
engine::Ref<AppRequests> ParseAppRequests(std::string_view text, std::string& error,
                                          std::vector<std::string>* warnings = nullptr);
/// "me?fields=name": the answer's "name".
bool ParseName(std::string_view text, std::string& name, std::string& error);
/// A picture answer: its "data" object's "url", empty when missing.
bool ParsePictureUrl(std::string_view text, std::string& url, std::string& error);

} // namespace SocialGraphAnswers
