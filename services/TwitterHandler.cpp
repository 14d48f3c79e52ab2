#include "services/TwitterHandler.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/LoginHandler.h"
#include "services/MainThread.h"
#include "services/sdk/StandIn.h"

using namespace engine;

void TwitterHandler::Awake() {
    Instance = this;
}

void TwitterHandler::OnEnable() {
    // Enabling the object again must not record a second start.
    if (started_) return;
    started_ = true;
    sdk::StandIns::Get("social").Record("Twitter.Start");
}

void TwitterHandler::Login() {
    sdk::StandIn& s = sdk::StandIns::Get("social");
    s.Record("Twitter.LogIn");
    // The answer may come after this object is gone; live() then gives null and the result is
    // dropped.
    Ref<TwitterHandler> self(this);
    s.Answer([self](bool ok) {
        MainThread::Call([self, ok] {
            TwitterHandler* t = self.live();
            if (!t) return;
            LoginHandler* login = LoginHandler::Instance.live();
            if (ok) {
                // Set before the login handler is told, so it can read the name at once. A failure
                // leaves Name as it was.
                t->Name = kStandInUserName;
                if (login) login->OnAuthenticationFinished(true);
            } else {
                Log::Info("Twitter sign-in failed: the service refused the sign-in");
                if (login) login->OnAuthenticationFinished(false);
            }
        });
    });
}

void TwitterHandler::SignOut() {
    sdk::StandIns::Get("social").Record("Twitter.LogOut");
    Name.clear();
}

ENGINE_REGISTER_TYPE(TwitterHandler, engine::Behaviour) {
    type.field("Instance", &TwitterHandler::Instance)
        .field("Name", &TwitterHandler::Name)
        .method("Login", &TwitterHandler::Login)
        .method("SignOut", &TwitterHandler::SignOut);
}
