#include "services/FacebookHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "services/BaseData.h"
#include "services/BridgeManager_Trelvo.h"
#include "services/LoginHandler.h"
#include "services/MainThread.h"
#include "services/PluginManager.h"
#include "services/ServerAddress.h"
#include "services/ServerDataHandler.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/WebRequest.h"
#include "services/sdk/StandIn.h"

#include <map>
#include <mutex>

using namespace engine;

namespace {
sdk::StandIn& Sdk() {
    return sdk::StandIns::Get("social");
}

struct Listeners {
    std::mutex mu;
    int next = 1;
    std::map<int, std::pair<bool, FacebookHandler_Trelvo::Listener>> all; // true: authenticated
};
Listeners& L() {
    static Listeners l;
    return l;
}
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
    if (url.rfind("https://", 0) == 0) return url.size() > 8;
    for (const char* loop : {"http://127.0.0.1:", "http://127.0.0.1/",
                             "http://localhost:", "http://localhost/", "http://[::1]:"})
        if (url.rfind(loop, 0) == 0) return true;
    return false;
}

void FacebookHandler_Trelvo::Login(SignIn why) {
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    if (bridge && !bridge->IsGameAlreadyInstalled("com.facebook.katana")) webShareMode = true;
    if (!Online()) {
        if (bridge) bridge->ShowToast("Internet Not Available");
        return;
    }
    signIn = why;
    Sdk().Record("LogInWithReadPermissions");
    if (isLoggedIn) {
        LoadProfilePicture();
        Succeeded();
        return;
    }
    Ref<FacebookHandler_Trelvo> self(this);
    Sdk().Answer([self](bool ok) {
        // The SDK's thread: everything that follows touches the game.
        MainThread::Call([self, ok] {
            if (FacebookHandler_Trelvo* f = self.live()) f->OnLoginAnswer(ok);
        });
    });
}

void FacebookHandler_Trelvo::OnLoginAnswer(bool ok) {
    if (!ok) {
        Log::Info("Facebook sign-in failed");
        Failed();
        return;
    }
    isLoggedIn = true;
    LoadProfilePicture();
    Sdk().Record("Graph.me?fields=name");
    userName = kStandInUserName;
    Succeeded();
}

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

void FacebookHandler_Trelvo::Failed() {
    if (signIn == SignIn::NONE)
        Raise(false, SignIn::NONE);
    else if (signIn == SignIn::Authenticattion)
        if (LoginHandler* l = LoginHandler::Instance.live()) l->OnAuthenticationFinished(false);
}

void FacebookHandler_Trelvo::LoadProfilePicture() {
    if (!Online() || pictureRequested_) return;
    Sdk().Record("Graph./me/picture?g&width=128&height=128&redirect=false");
    // The stand-in's graph answers with the development server's picture when a server is set.
    const std::string root = ServerAddress::root();
    const std::string url = root.empty() ? std::string() : root + "/files/profile.png";
    if (url.empty()) return;
    if (!PictureAddressAllowed(url)) {
        Log::Warning("Facebook profile picture address refused (https only): " + url);
        return;
    }
    pictureRequested_ = true;
    auto request = WebRequest::Get(url, 10.0f, kMaxPictureBytes);
    Ref<FacebookHandler_Trelvo> self(this);
    StartCoroutine(
        [](Ref<FacebookHandler_Trelvo> self, std::shared_ptr<WebRequest> request) -> Routine {
            WebRequest* w = request.get(); // a plain pointer: the wait must not own the request
            co_await WaitUntil([w] { return w->isDone(); });
            FacebookHandler_Trelvo* f = self.live();
            if (!f) co_return;
            f->pictureRequested_ = false;
            if (request->isError()) {
                Log::Info("Facebook profile picture not loaded: " + request->error());
                co_return;
            }
            auto tex = std::make_shared<Texture>();
            if (!tex->LoadImage(request->text())) {
                Log::Info("Facebook profile picture not loaded: the answer is not an image");
                co_return;
            }
            f->PlayerProfilePic = tex;
            Log::Info("Facebook Profile Picture Loaded:::");
        }(self, request));
}

void FacebookHandler_Trelvo::SignOut() {
    Sdk().Record("LogOut");
    isLoggedIn = false;
    userName.clear();
    PlayerProfilePic.reset();
}

void FacebookHandler_Trelvo::LogEvent(const std::string& page) {
    if (!isInitialized) return;
    Sdk().Record("AppEvent." + page);
}

void FacebookHandler_Trelvo::LogEvent(const std::string& page, int levelNo) {
    if (!isInitialized) return;
    Sdk().Record("AppEvent." + page);
}

void FacebookHandler_Trelvo::ShareLink() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    if (!data || !data->BaseData) return;
    const std::string link = data->BaseData->Share->FacebookShare;
    Sdk().Record(webShareMode ? "ShareLink.web" : "ShareLink");
    Ref<FacebookHandler_Trelvo> self(this);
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
