/*
 * Holds the one platform bridge and the record of what was asked of it, both in a single
 * function-local state object. Current creates a DesktopBridge when none is set, and Install
 * destroys the bridge it replaces, so a reference from Current must not be kept across it. The
 * record survives a change of bridge and grows until ResetRecord.
 */
#include "services/NativeBridge.h"

#include "services/DesktopBridge.h"
#include "services/sdk/StandIn.h"

namespace {
struct BridgeState {
    std::unique_ptr<NativeBridge> bridge;
    std::vector<NativeBridge::CallRecord> calls;
    std::string lastToast;
    int toasts = 0;
};
BridgeState& B() {
    static BridgeState s;
    return s;
}
} // namespace

NativeBridge& NativeBridge::Current() {
    auto& b = B().bridge;
    if (!b) b = std::make_unique<DesktopBridge>();
    return *b;
}

void NativeBridge::Install(std::unique_ptr<NativeBridge> b) {
    B().bridge = std::move(b);
}

const std::vector<NativeBridge::CallRecord>& NativeBridge::calls() {
    return B().calls;
}

const std::string& NativeBridge::lastToast() {
    return B().lastToast;
}

int NativeBridge::toastCount() {
    return B().toasts;
}

void NativeBridge::ResetRecord() {
    B().calls.clear();
    B().lastToast.clear();
    B().toasts = 0;
}

void NativeBridge::RecordCall(std::string method, std::vector<std::string> args) {
    if (method == "showMessage") {
        B().lastToast = args.empty() ? std::string() : args[0];
        ++B().toasts;
    }
    // Counted with the vendor stand-ins' calls too, so `sdk.calls showAlertDialog` works.
    sdk::StandIns::Get("native").Record(method);
    B().calls.push_back(CallRecord{std::move(method), std::move(args)});
}
