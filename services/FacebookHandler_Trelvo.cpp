/*
 * Runs sign-in, the follow-up graph requests and link sharing against the social SDK. Login stores
 * its reason in signIn, the answer goes through OnLoginAnswer, and Succeeded or Failed uses that
 * reason to choose who is told: the listeners, LoginHandler or the share dialog. SDK answers are
 * moved to the main thread before they touch the object. The callbacks hold a Ref and look it up
 * again on arrival, because the component may be gone by then.
 */
#include "services/FacebookHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "services/BaseData.h"
#include "services/BridgeManager_Trelvo.h"
#include "services/LoginHandler.h"
#include "services/MainThread.h"
#include "services/PluginManager.h"
#include "services/ProfilePicture.h"
#include "services/ServerDataHandler.h"
#include "services/SocialGraphAnswers.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/sdk/SocialGraph.h"
#include "services/sdk/StandIn.h"

#include <map>
#include <mutex>

using namespace engine;

namespace {
sdk::StandIn& Sdk() {
    return sdk::StandIns::Get("social");
}

// One map serves both events, and the bool tells them apart. Ids start at 1 and only count up, so
// a removed id is not handed out again; mu guards both next and all.
struct Listeners {
    std::mutex mu;
    int next = 1;
    std::map<int, std::pair<bool, FacebookHandler_Trelvo::Listener>> all; // true: authenticated
};
Listeners& L() {
    static Listeners l;
    return l;
}
// Copies the matching listeners under the lock and calls them after releasing it. A listener may
// therefore add or remove listeners; with the lock held that would lock the mutex twice on one
// thread. One removed during the calls can still be called this once.
void Raise(bool authenticated, SignIn why) {
    std::vector<FacebookHandler_Trelvo::Listener> fns;
    {
        std::lock_guard g(L().mu);
        for (auto& [id, e] : L().all)
            if (e.first == authenticated) fns.push_back(e.second);
    }
    for (auto& fn : fns)
        fn(why);
}
bool Online() {
    return PluginManager::isInternetAvailable;
}
} // namespace

// The id is the map key used for RemoveListener: the first call stores under 1, returns 1 and
// leaves next at 2. Failure listeners draw from the same sequence.
int FacebookHandler_Trelvo::AddFacebookAuthenticated(Listener fn) {
    std::lock_guard g(L().mu);
    L().all[L().next] = {true, std::move(fn)};
    return L().next++;
}

int FacebookHandler_Trelvo::AddFacebookAuthenticateFailed(Listener fn) {
    std::lock_guard g(L().mu);
    L().all[L().next] = {false, std::move(fn)};
    return L().next++;
}

void FacebookHandler_Trelvo::RemoveListener(int id) {
    std::lock_guard g(L().mu);
    L().all.erase(id);
}

void FacebookHandler_Trelvo::Awake() {
    Instance = this;
}

void FacebookHandler_Trelvo::Update() {}

void FacebookHandler_Trelvo::Initialize() {
    if (isInitialized) return;
    Sdk().Record("Init");
    Sdk().Record("ActivateApp");
    isInitialized = true;
}

bool FacebookHandler_Trelvo::PictureAddressAllowed(const std::string& url) {
    return ProfilePicture::AddressAllowed(url);
}

// Offline this only shows a toast and no listener hears of it. When already signed in, the success
// path runs inside this call, so listeners must be attached before it.
void FacebookHandler_Trelvo::Login(SignIn why) {
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    // Checked ahead of the connection test, so the share mode is settled even when the sign-in
    // itself does not go ahead.
    if (bridge && !bridge->IsGameAlreadyInstalled("com.facebook.katana")) webShareMode = true;
    if (!Online()) {
        if (bridge) bridge->ShowToast("Internet Not Available");
        return;
    }
    // Kept in a field because the answer comes later and carries only success or failure, not the
    // reason.
    signIn = why;
    if (isLoggedIn) {
        LoadProfilePicture();
        Succeeded();
        return;
    }
    Sdk().Record("LogInWithReadPermissions");
    Sdk().Record("LogInWithReadPermissions.public_profile,email,user_friends");
    Ref<FacebookHandler_Trelvo> self(this);
    Sdk().Answer([self](bool ok) {
        // The SDK's thread: everything that follows touches the game.
        MainThread::Call([self, ok] {
            if (FacebookHandler_Trelvo* f = self.live()) f->OnLoginAnswer(ok);
        });
    });
}

// The picture and the name are fetched independently. Success is announced once the name request
// has answered, without waiting for the picture.
void FacebookHandler_Trelvo::OnLoginAnswer(bool ok) {
    if (!ok) {
        Log::Info("Facebook sign-in failed");
        Failed();
        return;
    }
    isLoggedIn = true;
    LoadProfilePicture();
    Ref<FacebookHandler_Trelvo> self(this);
    sdk::SocialGraph::Request("me?fields=name", "GET", [self](bool ok, std::string answer) {
        MainThread::Call([self, ok, answer = std::move(answer)] {
            FacebookHandler_Trelvo* f = self.live();
            if (!f) return;
            std::string name, error;
            // Only the first 200 characters of an error go to the log, as the answer's length is
            // up to the server.
            if (!ok)
                Log::Info("Facebook name: graph error: " + answer.substr(0, 200));
            else if (!SocialGraphAnswers::ParseName(answer, name, error))
                Log::Warning("Facebook name answer refused: " + error);
            else
                f->userName = name;
            // Signed in either way; a name the graph did not give stays empty.
            f->Succeeded();
        });
    });
}

// The two share reasons go on to the share dialog, NONE goes to the listeners, and Authenticattion
// goes to the sign-in page's handler.
void FacebookHandler_Trelvo::Succeeded() {
    switch (signIn) {
    case SignIn::SHARE:
    case SignIn::SHAREPOPUP: {
        Ref<FacebookHandler_Trelvo> self(this);
        MainThread::Call([self] {
            if (FacebookHandler_Trelvo* f = self.live()) f->ShareLink();
        });
        break;
    }
    case SignIn::NONE:
        Raise(true, SignIn::NONE);
        break;
    case SignIn::Authenticattion:
        if (LoginHandler* l = LoginHandler::Instance.live()) l->OnAuthenticationFinished(true);
        break;
    }
}

// The share reasons match neither branch, so for them a refused sign-in leaves only the log line.
void FacebookHandler_Trelvo::Failed() {
    if (signIn == SignIn::NONE)
        Raise(false, SignIn::NONE);
    else if (signIn == SignIn::Authenticattion)
        if (LoginHandler* l = LoginHandler::Instance.live()) l->OnAuthenticationFinished(false);
}

void FacebookHandler_Trelvo::LoadProfilePicture() {
    if (!Online()) return;
    Ref<FacebookHandler_Trelvo> self(this);
    ProfilePicture::Load(*this, ProfilePicture::GraphPath("me"), "Facebook profile",
                         [self](const std::string* bytes) {
                             FacebookHandler_Trelvo* f = self.live();
                             // No bytes means that no picture was delivered; the present one is
                             // then kept.
                             if (!f || !bytes) return;
                             auto tex = std::make_shared<Texture>();
                             // Decoding goes into a new texture, so bytes that are no image leave
                             // PlayerProfilePic untouched.
                             if (!tex->LoadImage(*bytes)) return;
                             f->PlayerProfilePic = tex;
                             Log::Info("Facebook Profile Picture Loaded:::");
                         });
}

// Forgets the session, name and picture held here. isInitialized stays set, so app events are
// still recorded afterwards.
void FacebookHandler_Trelvo::SignOut() {
    Sdk().Record("LogOut");
    isLoggedIn = false;
    userName.clear();
    PlayerProfilePic.reset();
}

// Events that come before Initialize are dropped, not queued.
void FacebookHandler_Trelvo::LogEvent(const std::string& page) {
    if (!isInitialized) return;
    Sdk().Record("AppEvent." + page);
}

void FacebookHandler_Trelvo::LogEvent(const std::string& page, int levelNo) {
    if (!isInitialized) return;
    Sdk().Record("AppEvent." + page);
}

// Needs the base document; until it is there the call does nothing.
void FacebookHandler_Trelvo::ShareLink() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    if (!data || !data->BaseData) return;
    // Copied as a string, so the callbacks below do not depend on the document still being there.
    const std::string link = data->BaseData->Share->FacebookShare;
    Sdk().Record(webShareMode ? "ShareLink.web" : "ShareLink");
    Ref<FacebookHandler_Trelvo> self(this);
    // Taken now, because another Login could change signIn before the share is answered; the
    // bridge must get the reason of this share.
    const SignIn why = signIn;
    Sdk().Answer([self, why, link](bool ok) {
        MainThread::Call([self, why, link, ok] {
            TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
            if (!ok) {
                Log::Info("Facebook share failed: " + link);
                if (bridge) bridge->ShowToast("Facebook share failed");
                return;
            }
            if (BridgeManager_Trelvo* b = BridgeManager_Trelvo::Instance.live())
                b->OnFacebookShare(static_cast<int>(why));
        });
    });
}

ENGINE_REGISTER_TYPE(FacebookHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &FacebookHandler_Trelvo::Instance)
        .field("isInitialized", &FacebookHandler_Trelvo::isInitialized)
        .field("isLoggedIn", &FacebookHandler_Trelvo::isLoggedIn)
        .field("webShareMode", &FacebookHandler_Trelvo::webShareMode)
        .field("userName", &FacebookHandler_Trelvo::userName)
        .field("signIn", &FacebookHandler_Trelvo::signIn)
        .property<bool>("hasProfilePicture",
                        [](FacebookHandler_Trelvo& f) { return f.PlayerProfilePic != nullptr; })
        .method("Initialize", &FacebookHandler_Trelvo::Initialize)
        .method("Login", &FacebookHandler_Trelvo::Login)
        .method("SignOut", &FacebookHandler_Trelvo::SignOut);
}
