/*
 * Holds the commands and accessors registered by name, and one autopilot, and hands them out on
 * lookup. All share one registry, created by the first call. The Find functions return pointers
 * into it, or null when nothing matches.
 */
#include "engine/core/ScenarioExtensions.h"

#include <map>

namespace engine {

namespace {
// Function-local statics: registration runs during static initialisation of other modules.
struct Registry {
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, ScenarioExtensions::Command, std::less<>> commands;
    std::map<std::string, std::string, std::less<>> usages;
    std::map<std::string, ScenarioExtensions::Accessor, std::less<>> accessors;
    ScenarioExtensions::Autopilot autopilot;
};
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

void ScenarioExtensions::RegisterCommand(std::string name, Command fn, std::string usage) {
    // Must come before the next line, which moves name away. Registering a name again replaces
    // both function and usage.
    R().usages[name] = std::move(usage);
    R().commands[std::move(name)] = std::move(fn);
}

void ScenarioExtensions::RegisterAccessor(std::string name, Accessor fn) {
    R().accessors[std::move(name)] = std::move(fn);
}

void ScenarioExtensions::RegisterAutopilot(Autopilot fn) {
    R().autopilot = std::move(fn);
}

const ScenarioExtensions::Command* ScenarioExtensions::FindCommand(std::string_view name) {
    // Map entries do not move when others are added, so the pointer stays valid after later
    // registrations.
    auto it = R().commands.find(name);
    return it == R().commands.end() ? nullptr : &it->second;
}

const ScenarioExtensions::Accessor* ScenarioExtensions::FindAccessor(std::string_view name) {
    auto it = R().accessors.find(name);
    return it == R().accessors.end() ? nullptr : &it->second;
}

const ScenarioExtensions::Autopilot* ScenarioExtensions::autopilot() {
    // An empty std::function tests false, so a missing autopilot gives null.
    return R().autopilot ? &R().autopilot : nullptr;
}

std::vector<std::string> ScenarioExtensions::CommandNames() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : R().commands)
        names.push_back(name);
    return names;
}

std::string_view ScenarioExtensions::CommandUsage(std::string_view name) {
    auto it = R().usages.find(name);
    return it == R().usages.end() ? std::string_view() : std::string_view(it->second);
}

} // namespace engine
