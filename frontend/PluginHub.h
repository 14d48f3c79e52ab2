#pragma once
// The front end's door to the plug-in hub (`PluginManager`, services room). Every call is
// skipped when no live hub exists, as the game does for any optional singleton; the hub is
// reached through the reflection registry, so the screens work (without adverts, shares or
// videos) in builds and scenes that carry no hub at all.
#include "engine/core/Value.h"

#include <string_view>

/// Calls into the plug-in hub by method name.
struct PluginHub {
    /// True when `PluginManager.Instance` names a live hub.
    static bool Exists();
    /// Calls the hub's method `method` with `arg` (none when empty); does nothing when the hub
    /// is absent. A hub that lacks the method logs a warning naming it.
    static void Call(std::string_view method, const engine::Value& arg = {});
};

/// Advert reward kinds the front end asks the hub for (`RewardType_Trelvo` codes).
enum class HubReward : int { Revive = 0, DoubleReward = 1, Hammer = 2, cash = 3 };
/// Share targets (`NativeShare` codes).
enum class HubShare : int { FACEBOOK = 0, COMMON = 4 };
