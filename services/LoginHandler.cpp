/*
 * Runs the chosen sign-in and remembers a successful social one in the stored settings. Login
 * records the type and starts the provider, and OnAuthenticationFinished takes the result, saves
 * type and name, and loads the next scene. The query methods work from the stored type, not from
 * loginType, so they also answer for a sign-in made in an earlier run.
 */
#include "services/LoginHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "services/FacebookHandler_Trelvo.h"
#include "services/PluginManager.h"
#include "services/TwitterHandler.h"

using namespace engine;

void LoginHandler::Awake() {
    Instance = this;
}

void LoginHandler::Login(LoginType type) {
    // Set before the provider starts, because OnAuthenticationFinished reads it to tell whose
    // result it was given.
    loginType = type;
    switch (type) {
    case LoginType::TWITTER:
        if (TwitterHandler* t = TwitterHandler::Instance.live()) t->Login();
        break;
    case LoginType::FACEBOOK:
        if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live())
            f->Login(SignIn::Authenticattion);
        break;
    case LoginType::GUEST:
        // A guest has no provider to wait for. The false is harmless, since the GUEST type alone
        // lets the scene load and keeps anything from being stored.
        OnAuthenticationFinished(false);
        break;
    }
}

void LoginHandler::OnAuthenticationFinished(bool ok) {
    if (loginType != LoginType::GUEST && ok) {
        Prefs::SetInt(kTypeKey, static_cast<int>(loginType));
        // Stays empty when the provider's handler is gone. The empty name is then stored, and
        // GetName returns it instead of "Player".
        std::string name;
        if (loginType == LoginType::TWITTER) {
            if (TwitterHandler* t = TwitterHandler::Instance.live()) name = t->GetName();
        } else if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live()) {
            name = f->userName;
        }
        Prefs::SetString(kNameKey, name);
    }
    // A failed social sign-in loads nothing, so the player stays on the page and can try again.
    if (loginType == LoginType::GUEST || ok) {
        PluginManager* pm = PluginManager::Instance.live();
        SceneManager::LoadScene(pm ? pm->NextScene : std::string("Menu"));
    }
}

bool LoginHandler::isAuthenticated() const {
    return Prefs::HasKey(kTypeKey);
}

LoginType LoginHandler::getAuthenticatedType() const {
    // With nothing stored this is the number 100 cast to LoginType, so use isAuthenticated to
    // learn whether a sign-in exists.
    return static_cast<LoginType>(Prefs::GetInt(kTypeKey, 100));
}

std::string LoginHandler::GetName() const {
    return isAuthenticated() ? Prefs::GetString(kNameKey) : std::string("Player");
}

std::shared_ptr<Texture> LoginHandler::getProfilePicture() const {
    if (getAuthenticatedType() != LoginType::FACEBOOK) return nullptr;
    FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live();
    return f ? f->PlayerProfilePic : nullptr;
}

void LoginHandler::SignOut() {
    // Read before the keys are deleted, as it decides which provider to sign out. The keys go even
    // when that provider's handler is not alive.
    const LoginType t = getAuthenticatedType();
    if (t == LoginType::TWITTER) {
        if (TwitterHandler* h = TwitterHandler::Instance.live()) h->SignOut();
    } else if (t == LoginType::FACEBOOK) {
        if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live()) f->SignOut();
    }
    Prefs::DeleteKey(kTypeKey);
    Prefs::DeleteKey(kNameKey);
    Log::Info("Sign OUt Successfully");
}

ENGINE_REGISTER_TYPE(LoginHandler, engine::Behaviour) {
    type.field("Instance", &LoginHandler::Instance)
        .field("loginType", &LoginHandler::loginType)
        .method("Login", &LoginHandler::Login)
        .method("OnAuthenticationFinished", &LoginHandler::OnAuthenticationFinished)
        .method("isAuthenticated", &LoginHandler::isAuthenticated)
        .method("GetName", &LoginHandler::GetName)
        .method("SignOut", &LoginHandler::SignOut);
}
