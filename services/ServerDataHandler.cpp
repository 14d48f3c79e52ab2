/*
 * Loads the two server documents at start-up and tells the rest of the services when they are
 * ready. LoadServerData fetches the common document and then the base document, and passes each
 * result to Settle. Settle tries the served text, then the packed copy, then the empty document,
 * and records which one was used. Only after both are settled are the ads set up, the ready flag
 * raised and the hub notified, so a failed download delays start-up but does not stop it.
 */
#include "services/ServerDataHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/PluginManager.h"
#include "services/ServerAddress.h"
#include "services/ServerDocuments.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/WebRequest.h"

#include <cctype>
#include <memory>

engine::Ref<ServerDataHandler> ServerDataHandler::Instance;

namespace {

// The name becomes part of a file path, so dots and slashes are refused and it cannot lead out of
// the services folder.
bool PlainName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    for (char c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

/// Parses a served text, else the packed copy, else gives the empty document; logs each step.
template <class Doc, class ParseFn>
engine::Ref<Doc> Settle(const char* label, bool served, const std::string& servedText,
                        const std::string& fetchError, const std::string& packedName, ParseFn parse,
                        std::string& source) {
    std::string error;
    std::vector<std::string> warnings;
    // Clears the list after logging, so a warning is not reported a second time.
    auto logWarnings = [&](const char* from) {
        for (const auto& w : warnings)
            engine::Log::Warning(std::string(label) + " (" + from + "): " + w);
        warnings.clear();
    };
    if (served) {
        if (auto d = parse(servedText, error, &warnings)) {
            logWarnings("server");
            source = "server";
            engine::Log::Info(std::string(label) + " loaded from the server");
            return d;
        }
        // A served text that does not parse is treated like a failed download: control falls
        // through to the packed copy below.
        engine::Log::Warning(std::string(label) + " from the server does not parse (" + error +
                             "); using the packed copy");
    } else {
        engine::Log::Info(std::string(label) + " download failed (" + fetchError +
                          "); using the packed copy");
    }
    std::string packed;
    if (!ServerDataHandler::ReadPackedCopy(packedName, packed)) {
        engine::Log::Warning(std::string(label) + ": no packed copy '" + packedName +
                             "' in content/services/; the document is empty");
    } else if (auto d = parse(packed, error, &warnings)) {
        logWarnings("packed copy");
        source = "packed";
        return d;
    } else {
        engine::Log::Warning(std::string(label) + ": the packed copy does not parse (" + error +
                             "); the document is empty");
    }
    // Reached when neither text could be used. Returning a document instead of null lets
    // LoadServerData read its fields without a test.
    source = "empty";
    return Doc::Empty();
}

} // namespace

void ServerDataHandler::Awake() {
    Instance = this;
}

bool ServerDataHandler::ReadPackedCopy(const std::string& name, std::string& text) {
    if (!PlainName(name)) return false;
    return engine::Paths::ReadFile(engine::Paths::ContentFile("services/" + name + ".txt"), text);
}

// Runs as a coroutine: each wait gives control back to the engine, so objects looked up before a
// wait may be gone after it.
engine::Routine ServerDataHandler::LoadServerData() {
    // Without a hub the settings are empty strings, and an address results only if a server root
    // is set.
    PluginManager* hub = PluginManager::Instance.live();
    const std::string commonUrl = ServerAddress::Resolve(hub ? hub->CommonDataURL : std::string(),
                                                         ServerAddress::kCommonData);
    const std::string baseUrl =
        ServerAddress::Resolve(hub ? hub->BaseDataURL : std::string(), ServerAddress::kBaseData);

    // One after the other, never in parallel.
    auto common = WebRequest::Get(commonUrl, requestTimeOut, ServerDocuments::kMaxTextBytes);
    WebRequest* waiting = common.get(); // plain pointer: see WebRequest.h
    co_await engine::WaitUntil([waiting] { return waiting->isDone(); });
    // The leading :: names the document type, because inside this class the plain name means the
    // member. A failed request is not an error here; its message is passed on for Settle to log.
    CommonData = Settle<::CommonData>("CommonData", !common->isError(), common->text(),
                                      common->error(), CommomDataFileName,
                                      ServerDocuments::ParseCommonData, commonDataSource);

    auto base = WebRequest::Get(baseUrl, requestTimeOut, ServerDocuments::kMaxTextBytes);
    // The waiting pointer is moved to the second request before the next wait, since the lambda
    // copies its value when it is created.
    waiting = base.get();
    co_await engine::WaitUntil([waiting] { return waiting->isDone(); });
    BaseData = Settle<::BaseData>("BaseData", !base->isError(), base->text(), base->error(),
                                  BaseDataFileName, ServerDocuments::ParseBaseData, baseDataSource);

    co_await engine::NextFrame{};

    if (TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live())
        bridge->LoadWebView();
    // Must follow the settling of BaseData, because the delay comes from that document.
    if (PluginManager::Instance.live())
        PluginManager::Ads().setLastShown(BaseData->AdsDelay->AdToAdDelay);
    // Set before the hub is told, so code that runs from OnServerDataLoaded already sees the data
    // as ready.
    isInitilized = true;
    // The instance is looked up afresh instead of reusing the hub pointer from the start, which
    // may have died during the waits.
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OnServerDataLoaded();
}

// Besides the documents, the two source fields are registered, so whether the data came from the
// server, the packed copy or neither can be read by name.
ENGINE_REGISTER_TYPE(ServerDataHandler, engine::Behaviour) {
    type.field("Instance", &ServerDataHandler::Instance);
    type.field("CommomDataFileName", &ServerDataHandler::CommomDataFileName);
    type.field("BaseDataFileName", &ServerDataHandler::BaseDataFileName);
    type.field("requestTimeOut", &ServerDataHandler::requestTimeOut);
    type.field("CommonData", &ServerDataHandler::CommonData);
    type.field("BaseData", &ServerDataHandler::BaseData);
    type.field("isInitilized", &ServerDataHandler::isInitilized);
    type.field("commonDataSource", &ServerDataHandler::commonDataSource);
    type.field("baseDataSource", &ServerDataHandler::baseDataSource);
    type.method("LoadServerData", &ServerDataHandler::LoadServerData);
}
