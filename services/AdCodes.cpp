/*
 * Maps each reward type to fixed text for display; a value outside the enumeration, such as a cast
 * 7, yields "unknown".
 */
#include "services/AdCodes.h"

const char* RewardTypeName(RewardType_Trelvo r) {
    switch (r) {
    case RewardType_Trelvo::Revive:
        return "Revive";
    case RewardType_Trelvo::DoubleReward:
        return "DoubleReward";
    case RewardType_Trelvo::Hammer:
        return "Hammer";
    case RewardType_Trelvo::cash:
        return "cash";
    }
    return "unknown";
}
