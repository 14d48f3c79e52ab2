#pragma once
// Constants shared by the services layer: the game-data file's path, stored-settings key names
// and the time service's address.
#include <string>

struct GameConstants_Trelvo {
    /// The persistent data folder + "/GameData.dat" (follows the data folder of the run).
    static std::string LocalGameDataPath();

    // Stored-settings keys.
    static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
    static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
    static constexpr const char* PreviousAdPkg = "previous_pkg";
    static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
    static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
    /// Declared only; the menu-advert image file is "/trelvo_ad.jpg".
    static constexpr const char* TrelvoAd = "trelvo_ad";

    /// Address of the time service (a setting; a server root set for the run replaces it with
    /// root + "/time.php", see ServerAddress).
    static std::string DATE_TIME_URL;
};
