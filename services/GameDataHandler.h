#pragma once
// Holds the game-data document (on the plug-in object), reads it from the local file
// "GameData.dat" in the data folder at start and writes it back whole: after every load, when
// the application goes to the background and when it quits. Writers of fields change the
// document in memory only.
//
// A local file that cannot be read as the document (damaged, cut off, another format) is moved
// aside to "GameData.dat.corrupt" and the game starts with a fresh document; the stored
// settings are not touched.
#include "engine/core/Component.h"
#include "services/GameData.h"

#include <string>

class GameDataHandler : public engine::Behaviour {
  public:
    static engine::Ref<GameDataHandler> Instance;

    /// The document; null ("empty") from creation until the first load.
    engine::Ref<::GameData> GameData;
    /// The last load or write problem ("" when none).
    std::string lastError;

    void Awake() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Loads the document from the local file, or makes a fresh one and writes it.
    void NoInternetLoadGameData();
    /// The text form of the file at `path`, or "" when there is none (or it is damaged).
    std::string getLocalGameData(const std::string& path);
    /// Writes `data` to `path`, replacing it; nothing while the document is empty.
    void SetLocalData(const std::string& path, const ::GameData* data);
    /// A fresh document with start values.
    void InitGameData();
    /// After a load: writes the document back to the local file.
    void CheckInItSave();
    /// Parses the text form into the document; false (document unchanged) when it does not
    /// parse.
    bool LoadText(const std::string& text);
    /// Writes the document to the local file (no-op while empty).
    void Save();
    /// Removes the local file (the document in memory stays): the next load or cloud merge
    /// finds no local copy.
    void DeleteLocalData();
};
