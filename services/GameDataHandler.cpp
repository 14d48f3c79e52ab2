/*
 * Keeps the one game-data document in memory and in step with its local file. Enabling the
 * component loads it: the file is decoded to text, the text is parsed into a new document, and the
 * result is written back. If there is no usable file, a fresh document is made and written
 * instead. Pausing and quitting save whatever is in memory, and script code reaches the same
 * object through Instance.
 */
#include "services/GameDataHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "services/GameConstants_Trelvo.h"
#include "services/GameDataFile.h"

#include <cstdio>
#include <filesystem>

using namespace engine;

Ref<GameDataHandler> GameDataHandler::Instance;

void GameDataHandler::Awake() {
    Instance = this;
    GameData = nullptr;
}

// Runs at every enable, so the document read from disk replaces the one in memory.
void GameDataHandler::OnEnable() {
    NoInternetLoadGameData();
}

void GameDataHandler::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void GameDataHandler::OnApplicationQuit() {
    Save();
}

std::string GameDataHandler::getLocalGameData(const std::string& path) {
    std::error_code ec;
    // A missing file is the normal first start: no error is set and nothing is moved.
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    if (std::filesystem::file_size(path, ec) > GameDataFile::kMaxBytes || ec) {
        lastError = path + ": larger than " + std::to_string(GameDataFile::kMaxBytes) + " bytes";
    } else {
        std::string bytes;
        ::GameData d;
        std::string error;
        if (Paths::ReadFile(path, bytes) && GameDataFile::Decode(bytes, d, error))
            return GameDataFile::ToText(d);
        lastError = path + ": " + (error.empty() ? "cannot be read" : error);
    }
    // Kept for a look, out of the way of the fresh document.
    const std::string aside = path + ".corrupt";
    // Must happen before the caller writes the fresh document to the same path, which would
    // overwrite the damaged file. An earlier .corrupt file is replaced.
    std::filesystem::rename(path, aside, ec);
    Log::Warning("Game data file " + lastError + "; moved to " + aside +
                 " and starting with a fresh document");
    return {};
}

void GameDataHandler::SetLocalData(const std::string& path, const ::GameData* data) {
    // Before the first load the document is null, so an early pause or quit cannot overwrite a
    // good file with start values.
    if (!data || !GameData) return;
    std::string error;
    if (!GameDataFile::WriteAtomic(path, GameDataFile::Encode(*data), error)) {
        lastError = error;
        Log::Warning("Game data not saved: " + error);
    }
}

void GameDataHandler::InitGameData() {
    GameData = Ref<::GameData>(std::make_shared<::GameData>());
}

void GameDataHandler::CheckInItSave() {
    Save();
}

bool GameDataHandler::LoadText(const std::string& text) {
    // Parsed into a separate object that takes the document's place only on success.
    auto d = std::make_shared<::GameData>();
    std::string error;
    if (!GameDataFile::FromText(text, *d, error)) {
        lastError = error;
        return false;
    }
    GameData = Ref<::GameData>(d);
    return true;
}

void GameDataHandler::Save() {
    SetLocalData(GameConstants_Trelvo::LocalGameDataPath(), GameData.get());
}

void GameDataHandler::DeleteLocalData() {
    // With the error code, a file that is already gone raises no exception. A later Save writes
    // the file again from memory.
    std::error_code ec;
    std::filesystem::remove(GameConstants_Trelvo::LocalGameDataPath(), ec);
}

void GameDataHandler::NoInternetLoadGameData() {
    const std::string path = GameConstants_Trelvo::LocalGameDataPath();
    const std::string text = getLocalGameData(path);
    if (text.empty() || !LoadText(text)) {
        // The document has to exist before SetLocalData, which does nothing while it is null.
        InitGameData();
        SetLocalData(path, GameData.get());
        return;
    }
    CheckInItSave();
}

ENGINE_REGISTER_TYPE(GameDataHandler, engine::Behaviour) {
    type.field("Instance", &GameDataHandler::Instance);
    type.field("GameData", &GameDataHandler::GameData);
    type.field("lastError", &GameDataHandler::lastError);
    type.method("NoInternetLoadGameData", &GameDataHandler::NoInternetLoadGameData);
    type.method("InitGameData", &GameDataHandler::InitGameData);
    type.method("CheckInItSave", &GameDataHandler::CheckInItSave);
    type.method("Save", &GameDataHandler::Save);
    type.method("DeleteLocalData", &GameDataHandler::DeleteLocalData);
}
