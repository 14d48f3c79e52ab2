#include "services/AdCodes.h"

const char* AdsName(ADS a) {
    switch (a) {
    case ADS::TRELVO: return "TRELVO";
    case ADS::ENGINEADS: return "ENGINEADS";
    case ADS::ADMOB: return "ADMOB";
    case ADS::VUNGLE: return "VUNGLE";
    case ADS::IRONSOURCE: return "IRONSOURCE";
    case ADS::FACEBOOK: return "FACEBOOK";
    case ADS::APPLOVIN: return "APPLOVIN";
    case ADS::NONE: return "NONE";
    case ADS::LOADING: return "LOADING";
    case ADS::NEWREQUEST: return "NEWREQUEST";
    }
    return "code out of range";
}

const char* RewardTypeName(RewardType_Trelvo r) {
    switch (r) {
    case RewardType_Trelvo::Revive: return "Revive";
    case RewardType_Trelvo::DoubleReward: return "DoubleReward";
    case RewardType_Trelvo::Hammer: return "Hammer";
    case RewardType_Trelvo::cash: return "cash";
    }
    return "unknown";
}
