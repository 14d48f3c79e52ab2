/*
 * Turns the text of a graph answer into records or a single string, refusing a bad answer as a
 * whole but dropping bad list entries one by one. Every public parser first runs ParseObject,
 * which applies the size, depth and error checks; the two list parsers then take the "data" array
 * from DataList and read its entries through Text and ReadUser. Nothing is kept between calls. A
 * null result means a refused answer, while an empty list is a valid one.
 */
#include "services/SocialGraphAnswers.h"

#include "engine/core/JsonReader.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace SocialGraphAnswers {
namespace {

template <class T> engine::Ref<T> Make() {
    return engine::Ref<T>(std::make_shared<T>());
}

// Leaves the parsed answer in `out` only for the caller's use after true; on false `out` may
// already hold a parsed value, so callers pass a local.
bool ParseObject(std::string_view text, json& out, std::string& error) {
    // Checked before parsing, so an oversized answer costs no parsing work. The limit is 262144
    // bytes, and a text of exactly that size still passes.
    if (text.size() > kMaxAnswerBytes) {
        error = "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
        return false;
    }
    if (!engine::JsonReader::Parse(text, "the answer", out, error, kMaxDepth)) return false;
    if (!out.is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    // An "error" key refuses the answer whatever its value and even beside a "data" list. The
    // message is optional and cut to 200 bytes, which bounds the log line.
    if (out.contains("error")) {
        const json& e = out["error"];
        const json* m = e.is_object() && e.contains("message") ? &e["message"] : nullptr;
        error = "the graph answered an error";
        if (m && m->is_string()) error += ": " + m->get<std::string>().substr(0, 200);
        return false;
    }
    return true;
}

/// The string under `key` of `obj` (absent or null: empty). False when it is something else
/// or too long.
bool Text(const json& obj, const char* key, std::string& out) {
    // An absent or null key counts as success and leaves `out` as it was, so callers hand in an
    // empty string and check separately for the keys they need.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    const auto& s = it->get_ref<const std::string&>();
    if (s.size() > kMaxTextBytes) return false;
    out = s;
    return true;
}

/// A user object: needs a non-empty id and a name.
engine::Ref<User> ReadUser(const json& v) {
    if (!v.is_object()) return {};
    auto u = Make<User>();
    if (!Text(v, "name", u->name) || !Text(v, "id", u->id)) return {};
    // Text accepts a missing key, so the required ones are tested here. An empty name passes as
    // long as the key is there; an empty id does not.
    if (u->id.empty() || !v.contains("name")) return {};
    return u;
}

/// The "data" list of a list answer, or null with `error`.
const json* DataList(const json& j, std::string& error) {
    // The returned pointer points into `j`, so the caller must keep that value alive and unchanged
    // while it reads the list.
    auto it = j.find("data");
    if (it == j.end() || !it->is_array()) {
        error = "the answer has no \"data\" list";
        return nullptr;
    }
    return &*it;
}

void Warn(std::vector<std::string>* warnings, const std::string& line) {
    if (warnings) warnings->push_back(line);
}

// `total` is the length of the whole list: 520 entries give one line saying that 20 past the first
// 500 were dropped.
void WarnCut(std::vector<std::string>* warnings, size_t total) {
    if (total > kMaxEntries)
        Warn(warnings, std::to_string(total - kMaxEntries) + " entries past the first " +
                           std::to_string(kMaxEntries) + " dropped");
}

} // namespace

engine::Ref<FacebookFriends> ParseFriends(std::string_view text, std::string& error,
                                          std::vector<std::string>* warnings) {
    json j;
    if (!ParseObject(text, j, error)) return {};
    const json* list = DataList(j, error);
    if (!list) return {};
    auto friends = Make<FacebookFriends>();
    // The cap counts entries read, not friends kept, so bad entries among the first 500 are not
    // made up for by later ones. Warnings name the position in the answer, which can differ from
    // the position in the result.
    for (size_t i = 0; i < list->size() && i < kMaxEntries; ++i) {
        if (auto u = ReadUser((*list)[i]))
            friends->data.push_back(u);
        else
            Warn(warnings, "data[" + std::to_string(i) +
                               "] dropped (expected a user with a name "
                               "and an id)");
    }
    WarnCut(warnings, list->size());
    return friends;
}

// A request that is kept has non-null application, from and to, so readers can follow them without
// a check; parts missing from the answer are empty records.
engine::Ref<AppRequests> ParseAppRequests(std::string_view text, std::string& error,
                                          std::vector<std::string>* warnings) {
    json j;
    if (!ParseObject(text, j, error)) return {};
    const json* list = DataList(j, error);
    if (!list) return {};
    auto requests = Make<AppRequests>();
    for (size_t i = 0; i < list->size() && i < kMaxEntries; ++i) {
        const json& v = (*list)[i];
        auto r = Make<AppRequest>();
        r->application = Make<FacebookApplication>();
        // The chain stops at the first failure, so the object test comes before the key lookups.
        // Only the id is required; the other texts may be missing.
        bool ok = v.is_object() && Text(v, "id", r->id) && !r->id.empty() &&
                  Text(v, "created_time", r->created_time) && Text(v, "message", r->message);
        // "data" is the request's own text payload (a string like every leaf).
        ok = ok && Text(v, "data", r->data);
        // The const operator[] of nlohmann::json requires the key to exist, hence the contains
        // test first.
        if (ok && v.contains("application") && !v["application"].is_null()) {
            const json& a = v["application"];
            ok = a.is_object() && Text(a, "id", r->application->id) &&
                 Text(a, "name", r->application->name) &&
                 Text(a, "category", r->application->category) &&
                 Text(a, "link", r->application->link);
        }
        // A missing or null user becomes an empty one, but a present user that ReadUser refuses
        // drops the whole request.
        for (auto [key, field] : {std::pair{"from", &r->from}, std::pair{"to", &r->to}}) {
            if (!ok) break;
            if (!v.contains(key) || v[key].is_null()) {
                *field = Make<User>();
                continue;
            }
            *field = ReadUser(v[key]);
            ok = *field != nullptr;
        }
        if (ok)
            requests->data.push_back(r);
        else
            Warn(warnings, "data[" + std::to_string(i) +
                               "] dropped (expected a request with an "
                               "id and string fields)");
    }
    WarnCut(warnings, list->size());
    return requests;
}

// A missing or null name succeeds with an empty string. `name` is written only on success, so a
// refused answer keeps the caller's old value.
bool ParseName(std::string_view text, std::string& name, std::string& error) {
    json j;
    if (!ParseObject(text, j, error)) return false;
    std::string n;
    if (!Text(j, "name", n)) {
        error = "the answer's \"name\" is not a text";
        return false;
    }
    name = n;
    return true;
}

bool ParsePictureUrl(std::string_view text, std::string& url, std::string& error) {
    json j;
    if (!ParseObject(text, j, error)) return false;
    std::string u;
    auto it = j.find("data");
    // Missing or null "data" is no error and yields an empty url; "data" of another type, or a url
    // that is not a string or is too long, is refused.
    if (it != j.end() && !it->is_null()) {
        if (!it->is_object() || !Text(*it, "url", u)) {
            error = "the answer's \"data\".\"url\" is not a text";
            return false;
        }
    }
    url = u;
    return true;
}

} // namespace SocialGraphAnswers

// The five records register data fields only, under the same names as the JSON keys the parsers
// look up.
ENGINE_REGISTER_TYPE(User, void) {
    type.field("name", &User::name);
    type.field("id", &User::id);
}
ENGINE_REGISTER_TYPE(FacebookFriends, void) {
    type.field("data", &FacebookFriends::data);
}
ENGINE_REGISTER_TYPE(FacebookApplication, void) {
    type.field("id", &FacebookApplication::id);
    type.field("name", &FacebookApplication::name);
    type.field("category", &FacebookApplication::category);
    type.field("link", &FacebookApplication::link);
}
ENGINE_REGISTER_TYPE(AppRequest, void) {
    type.field("application", &AppRequest::application);
    type.field("created_time", &AppRequest::created_time);
    type.field("data", &AppRequest::data);
    type.field("from", &AppRequest::from);
    type.field("to", &AppRequest::to);
    type.field("id", &AppRequest::id);
    type.field("message", &AppRequest::message);
}
ENGINE_REGISTER_TYPE(AppRequests, void) {
    type.field("data", &AppRequests::data);
}
