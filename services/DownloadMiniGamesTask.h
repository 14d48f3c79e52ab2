#pragma once
// Fetches one promoted app's two images: the large image to "/AD" + fileIndex + ".jpg", then
// its icon to "/AD" + fileIndex + "_I.png". The links are built from the document's folder and
// the package id's last part, and only for a well-formed package id: an id such as
// "../../etc" or "a/b" fetches nothing and leaves the old images. When every app's icon of
// this run is on disk, the game data takes the new list and version.
#include "engine/core/Routine.h"

#include <string>

class DownloadMiniGamesTask {
  public:
    std::string link, icon, pkg;
    int fileIndex = 0;
    /// Completed icon downloads in this run.
    static inline int count = 0;

    DownloadMiniGamesTask(std::string link, std::string icon, std::string pkg, int fileIndex);
    /// The large-image and icon links for `pkg` under `folder`; false with `error` set when
    /// `pkg` may not name a file.
    static bool Links(const std::string& folder, const std::string& pkg, bool portrait,
                      std::string& large, std::string& icon, std::string& error);
    static std::string LargePath(int i);
    static std::string IconPath(int i);
    /// Runs the task (a routine of the plug-in object); `total` = apps in the list.
    engine::Routine Run(int total, int version);
};
