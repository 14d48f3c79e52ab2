// Fuzz entry: the social graph's answers. Any text must be read or refused, never crash, and
// what is read must keep the bounds: at most kMaxEntries entries, every user with an id, no
// text over kMaxTextBytes.
#include "services/SocialGraphAnswers.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void CheckUser(const User* u) {
    if (!u || u->id.empty() || u->id.size() > SocialGraphAnswers::kMaxTextBytes ||
        u->name.size() > SocialGraphAnswers::kMaxTextBytes)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error, out;
    std::vector<std::string> warnings;
    if (auto f = SocialGraphAnswers::ParseFriends(text, error, &warnings)) {
        if (f->data.size() > SocialGraphAnswers::kMaxEntries) std::abort();
        for (const auto& u : f->data)
            CheckUser(u.get());
    }
    if (auto r = SocialGraphAnswers::ParseAppRequests(text, error, &warnings)) {
        if (r->data.size() > SocialGraphAnswers::kMaxEntries) std::abort();
        for (const auto& a : r->data)
            if (!a || a->id.empty() || !a->application || !a->from || !a->to) std::abort();
    }
    SocialGraphAnswers::ParseName(text, out, error);
    SocialGraphAnswers::ParsePictureUrl(text, out, error);
    return 0;
}
