/*
 * Finds out once whether the network can be reached and hands the answer to a callback. Scripted
 * modes and an empty address are answered without a request. Otherwise the coroutine polls a web
 * request frame by frame until it is done or `timer` passes `timeOut`, and each path calls the
 * callback a single time.
 */
#include "services/InternetHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "services/Network.h"
#include "services/ServerAddress.h"
#include "services/WebRequest.h"

engine::Ref<InternetHandler> InternetHandler::Instance;

void InternetHandler::Awake() {
    Instance = this;
}

engine::Routine InternetHandler::CheckInternetConnection(std::function<void(bool)> callback) {
    const Network::Mode mode = Network::mode();
    if (mode == Network::Mode::ScriptedOffline ||
        (mode == Network::Mode::ScriptedOnline && ServerAddress::root().empty())) {
        callback(mode == Network::Mode::ScriptedOnline);
        co_return;
    }
    const std::string url = ServerAddress::Resolve(reachabilityURL, ServerAddress::kReachability);
    if (url.empty()) {
        callback(false);
        co_return;
    }
    // The request's own time-out is a backstop; the frame-time timer below decides.
    auto request = WebRequest::Get(url, timeOut + 5.0f);
    while (!request->isDone()) {
        // isDone is tested first, so an answer that arrives on the last frame still counts. With
        // timeOut 10 and steady frames of 0.5 s, a timer of exactly 10.0 waits one more frame, and
        // 10.5 gives up. The request itself was given 15 s, so this timer normally runs out first.
        if (timer <= timeOut) {
            timer += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        } else {
            failed = true;
            break;
        }
    }
    if (!failed && !request->isError()) {
        callback(true);
    } else {
        // Just a timed-out request is still running and needs the abort. The log below tests
        // `failed` first for the same reason: an unfinished request has its own message.
        if (failed) request->Abort();
        engine::Log::Info(
            "Internet check failed: " +
            (failed ? std::string("no answer within the time-out") : request->error()));
        callback(false);
    }
}

ENGINE_REGISTER_TYPE(InternetHandler, engine::Behaviour) {
    type.field("Instance", &InternetHandler::Instance);
    type.field("timeOut", &InternetHandler::timeOut);
    type.field("timer", &InternetHandler::timer);
    type.field("failed", &InternetHandler::failed);
    type.field("reachabilityURL", &InternetHandler::reachabilityURL);
}
