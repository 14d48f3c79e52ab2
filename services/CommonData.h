#pragma once
// The common server document: the start-up menu advert, the exit page, the more-games link and
// the cross-promotion icon slider. Read from the server or its packed copy by
// ServerDataHandler; every record is a reflected object, so scripts and content read it by
// field name (`ServerDataHandler::Instance.CommonData.MenuAd.TrelvoAd.PackageName`).
//
// Once parsed, nested records and lists are never null: a key absent from the text reads as a
// record of zero values or an empty list.
#include "engine/core/Object.h"

#include <string>
#include <vector>

/// The game maker's own advert: image links and the promoted app.
class Trelvo : public engine::Object {
  public:
    std::string Landscape_Link;
    std::string Portrait_Link;
    std::string PackageName;
};

/// The start-up menu advert.
class MenuAd : public engine::Object {
  public:
    /// Package ids of apps in which the menu advert is not shown.
    std::vector<std::string> excludeMenuAds;
    engine::Ref<Trelvo> TrelvoAd;
};

/// The exit web page shown on the back key.
class ExitPage : public engine::Object {
  public:
    std::string Landscape_Link;
    std::string Portrait_Link;
};

/// The cross-promotion icon slider.
class MiniMoreGames : public engine::Object {
  public:
    bool isEnabled = false;
    /// Link to the folder of the apps' icon images.
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
    /// A change makes clients fetch the icons again.
    int version = 0;
};

/// The common document.
class CommonData : public engine::Object {
  public:
    engine::Ref<::MenuAd> MenuAd;
    engine::Ref<::ExitPage> ExitPage;
    /// A package id (contains a ".") or a publisher name for a store search.
    std::string MoreGames;
    engine::Ref<::MiniMoreGames> MiniMoreGames;

    /// A document of zero values with every nested record present.
    static engine::Ref<CommonData> Empty();
};
