#pragma once
// Where the services' addresses point for this run. In normal play each address is its own
// setting (PluginManager's CommonDataURL and BaseDataURL, GameConstants_Trelvo::DATE_TIME_URL,
// InternetHandler's reachability address, the install counter's address). A server root (the
// environment variable TRAINSIM_SERVER, or a script's `server URL`) replaces them all by fixed
// paths under it:
//   CommonDataURL = root + "/CommonData.json", BaseDataURL = root + "/BaseData.json",
//   DATE_TIME_URL = root + "/time.php", install count = root + "/installcount.php",
//   reachability check = root + "/".
// Links inside the documents are used as they stand. Main thread only.
#include <string>
#include <string_view>

struct ServerAddress {
    static constexpr std::string_view kCommonData = "/CommonData.json";
    static constexpr std::string_view kBaseData = "/BaseData.json";
    static constexpr std::string_view kTime = "/time.php";
    static constexpr std::string_view kInstallCount = "/installcount.php";
    static constexpr std::string_view kReachability = "/";

    /// Sets the root ("" for none); a trailing "/" is dropped.
    static void SetRoot(std::string_view root);
    /// The root for this run ("" when none): the last SetRoot, else TRAINSIM_SERVER.
    static const std::string& root();
    /// root + path when a root is set, otherwise `setting`.
    static std::string Resolve(std::string_view setting, std::string_view path);
};
