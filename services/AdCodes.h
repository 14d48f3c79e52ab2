#pragma once
// Codes the advert orchestration, its network adapters and the game share beside the
// document's enumerations (services/Ads.h): which codes name a network, what a rewarded video
// pays, and the page an interstitial is requested for.
#include "services/Ads.h"

/// True for the codes of the six advertising networks (1-6).
constexpr bool IsAdNetwork(ADS a) {
    return static_cast<int>(a) >= 1 && static_cast<int>(a) <= 6;
}

/// What a rewarded video pays.
enum class RewardType_Trelvo : int { Revive = 0, DoubleReward = 1, Hammer = 2, cash = 3 };

/// The page an interstitial is requested for (the AdMob adapter treats them differently).
enum class AdRequestPage : int { Menu_Page = 0, Game_Page = 1 };

/// Member name of a reward type ("cash").
const char* RewardTypeName(RewardType_Trelvo r);
