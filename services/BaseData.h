#pragma once
// The base server document: which advert networks serve which kind and in which order, advert
// timing, the prompts, share links and the expected app versions. Read from the server or its
// packed copy by ServerDataHandler; every record is a reflected object
// (`ServerDataHandler::Instance.BaseData.AdsDelay.AdToAdDelay`).
//
// Once parsed, nested records and lists are never null (absent keys read as zero values and
// empty lists), and advert lists hold only advert sources (codes 0 to 6).
#include "engine/core/Object.h"
#include "services/Ads.h"

#include <string>
#include <vector>

/// The promotion-code prompt.
class Promo : public engine::Object {
  public:
    bool isEnabled = false;
    /// Gift handed to the success handler.
    int PromoCoins = 0;
    /// The code the player types; compared without regard to letter case.
    std::string PromoCode;
};

/// Texts or links handed to each social app's share sheet.
class Share : public engine::Object {
  public:
    std::string FacebookShare;
    std::string WhatsAppShare;
    std::string TwitterShare;
};

/// The rate prompt after chosen levels.
class RatePopUp : public engine::Object {
  public:
    bool isEnabled = false;
    std::vector<int> levelNumbers;
    /// "&#10;" marks a line break of the native dialog.
    std::string message;
    int Coins = 0;
};

/// The share prompt after chosen levels.
class SharePopUp : public engine::Object {
  public:
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
};

/// Advert timing, in seconds.
class AdsDelay : public engine::Object {
  public:
    /// Minimum time between interstitial loads of the network that honours it.
    float AdToAdDelay = 0;
    float LevelCompletedDelay = 0;
    float LevelFailedDelay = 0;
};

/// Version string of the current release per processor family.
class Version : public engine::Object {
  public:
    std::string armv7;
    std::string x86;
};

/// The base document.
class BaseData : public engine::Object {
  public:
    ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
    ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
    int BackupRotationalInterstitialAdsCount = 0;
    int BackupRotationalRewardedAdsCount = 0;
    /// Sources of the start-up menu advert in order; entry 0 also picks the start-up path.
    std::vector<ADS> MenuAds;
    std::vector<ADS> VideoAds;
    std::vector<ADS> RewardVideoAds;
    std::vector<ADS> InterstitialAds;
    engine::Ref<::Promo> Promo;
    engine::Ref<::Share> Share;
    engine::Ref<::RatePopUp> RatePopUp;
    engine::Ref<::SharePopUp> SharePopUp;
    engine::Ref<::AdsDelay> AdsDelay;
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
    engine::Ref<Version> version;
    bool isalterAds = false;

    /// A document of zero values with every nested record present.
    static engine::Ref<BaseData> Empty();
};
