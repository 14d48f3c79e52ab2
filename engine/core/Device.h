#pragma once
// Facts about the device the game runs on: the system language, the processor family and the
// other apps installed. On desktop they come from the environment (LANG, uname); the headless
// runner overrides them from scenario scripts. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device {
  public:
    /// The system language as its English name ("English", "French", "ChineseSimplified").
    static const std::string& language();
    static void SetLanguage(std::string name);
    /// The processor architecture as the system reports it ("x86_64", "aarch64"; scripts set
    /// short family names such as "ARM").
    static const std::string& arch();
    static void SetArch(std::string arch);
    /// Whether an app with this package name is installed.
    static bool IsInstalled(std::string_view packageName);
    static void AddInstalled(std::string packageName);
    static const std::vector<std::string>& installed();
    /// Back to the values read from the environment (nothing installed).
    static void Reset();
    /// English language name of a POSIX locale code ("fr_FR.UTF-8" gives "French"), or
    /// "English" when unknown.
    static std::string LanguageFromLocale(std::string_view locale);
};

} // namespace engine
