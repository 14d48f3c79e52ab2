/*
 * Gives the services layer its data-file path and makes the shared constants readable from scripts
 * through reflection.
 */
#include "services/GameConstants_Trelvo.h"

#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"

std::string GameConstants_Trelvo::DATE_TIME_URL;

std::string GameConstants_Trelvo::LocalGameDataPath() {
    return engine::Paths::persistentData() + "/GameData.dat";
}

namespace {
// Reflected as a plain object type with static fields so scripts read the constants.
struct GameConstantsReflect : engine::Object {};
// Reflection takes the address of a std::string, and the constants are const char pointers, so
// each gets a string copy here. C++ code keeps using the originals.
std::string gMenuAd = GameConstants_Trelvo::MENUAD_DOWNLOADED;
std::string gInstall = GameConstants_Trelvo::INSTALLCOUNT_INCREASE;
std::string gPrevious = GameConstants_Trelvo::PreviousAdPkg;
std::string gIds = GameConstants_Trelvo::NOTIFICATION_IDS;
std::string gLanguage = GameConstants_Trelvo::LANGUAGE_INDEX;
std::string gTrelvoAd = GameConstants_Trelvo::TrelvoAd;
} // namespace

// DATE_TIME_URL is registered directly, so scripts see its current value, not a start-up copy.
ENGINE_REGISTER_TYPE_NAMED(GameConstants_Trelvo, GameConstantsReflect, void) {
    type.field("DATE_TIME_URL", &GameConstants_Trelvo::DATE_TIME_URL);
    type.field("MENUAD_DOWNLOADED", &gMenuAd);
    type.field("INSTALLCOUNT_INCREASE", &gInstall);
    type.field("PreviousAdPkg", &gPrevious);
    type.field("NOTIFICATION_IDS", &gIds);
    type.field("LANGUAGE_INDEX", &gLanguage);
    type.field("TrelvoAd", &gTrelvoAd);
}
