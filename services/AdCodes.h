#pragma once
// Codes shared by the advert orchestration, its network adapters and the game: the advert
// sources and request states, how a network list advances, what a rewarded video pays, and
// the page an interstitial request is made for. The integer codes are wire values (the
// configuration documents and the scenario scripts use them).

/// Advert sources (0-6) and the orchestration's request states (7-9).
enum class ADS : int {
    TRELVO = 0,
    ENGINEADS = 1,
    ADMOB = 2,
    VUNGLE = 3,
    IRONSOURCE = 4,
    FACEBOOK = 5,
    APPLOVIN = 6,
    NONE = 7,       // no advert ready
    LOADING = 8,    // a request is under way
    NEWREQUEST = 9, // the next request may start
};

/// True for the codes of the six advertising networks (1-6).
constexpr bool IsAdNetwork(ADS a) {
    return static_cast<int>(a) >= 1 && static_cast<int>(a) <= 6;
}

/// How a network list is walked: always from the first entry, one entry further per request,
/// or rotation among the first entries with the rest as backups.
enum class ADSHOWINGTYPE : int { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

/// What a rewarded video pays.
enum class RewardType_Trelvo : int { Revive = 0, DoubleReward = 1, Hammer = 2, cash = 3 };

/// The page an interstitial is requested for (the AdMob adapter treats them differently).
enum class AdRequestPage : int { Menu_Page = 0, Game_Page = 1 };

/// Member name of a network code ("ADMOB"), "code N" for others.
const char* AdsName(ADS a);
/// Member name of a reward type ("cash").
const char* RewardTypeName(RewardType_Trelvo r);
