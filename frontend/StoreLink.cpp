#include "frontend/StoreLink.h"

#include "engine/core/Log.h"

#include <string>

void StoreLink::OpenAppPage(std::string_view packageId) {
    engine::Log::Info("Open URL market://details?id=" + std::string(packageId));
}

void StoreLink::OpenPublisherSearch(std::string_view publisher) {
    engine::Log::Info("Open URL market://search?q=pub:" + std::string(publisher));
}
