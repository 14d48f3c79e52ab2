#pragma once
// Fetches and holds the two configuration documents (on the plug-in object). Each document is
// requested from its address; when the request fails, or its text does not parse as the
// document, the packed copy shipped in content/services/ is read instead; when that does not
// parse either, the document is empty (zero values, empty lists). Either way both documents
// are present once `isInitilized` is true.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/BaseData.h"
#include "services/CommonData.h"

#include <string>

class ServerDataHandler : public engine::Behaviour {
  public:
    static engine::Ref<ServerDataHandler> Instance;

    // ---- settings ----
    /// Base names of the packed copies: content/services/<name>.txt (letters, digits, "_-").
    std::string CommomDataFileName = "CommonData";
    std::string BaseDataFileName = "BaseData";
    /// Seconds (game real time) a document request may take before the packed copy is used.
    float requestTimeOut = 10;

    // ---- run-time ----
    /// The documents; null until loaded (and for the whole run when offline).
    engine::Ref<::CommonData> CommonData;
    engine::Ref<::BaseData> BaseData;
    bool isInitilized = false;
    /// Where each document came from: "server", "packed" or "empty" ("" until loaded).
    std::string commonDataSource, baseDataSource;

    void Awake() override;

    /// Loads both documents, one after the other, then tells PluginManager.
    engine::Routine LoadServerData();

    /// Reads the packed copy called `name`; false when the name is not a plain file name or
    /// the file is missing.
    static bool ReadPackedCopy(const std::string& name, std::string& text);
};
