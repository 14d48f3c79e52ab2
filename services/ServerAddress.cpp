/*
 * Keeps one server root for the run and builds service addresses from it, falling back to each
 * service's own setting when the root is empty.
 */
#include "services/ServerAddress.h"

#include <cstdlib>

namespace {
struct State {
    // Tells "not decided yet" from "decided to be empty", so SetRoot with an empty string also
    // keeps the environment variable from being read.
    bool set = false;
    std::string root;
};
State& S() {
    static State s;
    return s;
}
std::string Trim(std::string_view r) {
    std::string s(r);
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    return s;
}
} // namespace

void ServerAddress::SetRoot(std::string_view root) {
    S().set = true;
    S().root = Trim(root);
}

const std::string& ServerAddress::root() {
    State& s = S();
    if (!s.set) {
        s.set = true;
        if (const char* env = std::getenv("TRAINSIM_SERVER")) s.root = Trim(env);
    }
    return s.root;
}

std::string ServerAddress::Resolve(std::string_view setting, std::string_view path) {
    const std::string& r = root();
    if (r.empty()) return std::string(setting);
    return r + std::string(path);
}
