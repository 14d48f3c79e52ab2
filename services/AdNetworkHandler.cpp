/*
 * Stores the two links that adapters work through and forwards call records, dropping them while
 * no SDK is attached.
 */
#include "services/AdNetworkHandler.h"

#include "engine/core/TypeRegistry.h"
#include "services/sdk/StandInAdNetwork.h"

void AdNetworkHandler::Attach(AdOrchestration* ads, StandInAdNetwork* sdk) {
    ads_ = ads;
    sdk_ = sdk;
}

void AdNetworkHandler::Record(const std::string& call) const {
    if (sdk_) sdk_->Record(call);
}

ENGINE_REGISTER_TYPE(AdNetworkHandler, engine::Behaviour) {}
