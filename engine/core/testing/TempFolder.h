#pragma once
// A fresh folder of its own under the system's temporary folder, for one test or benchmark:
// created empty by the constructor with a unique name, removed with everything in it by the
// destructor. Test runs in parallel, in one checkout or several, never share one.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace enginetest {

class TempFolder {
  public:
    /// `tag` goes into the folder's name, to tell whose it is when one is left behind.
    explicit TempFolder(std::string_view tag = "test") {
        std::string name =
            (std::filesystem::temp_directory_path() / ("trainsim-" + std::string(tag) + "-XXXXXX"))
                .string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("cannot create a temporary folder like " + name);
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    /// A path inside the folder.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace enginetest
