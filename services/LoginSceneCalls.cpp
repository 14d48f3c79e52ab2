/*
 * Handles the buttons of the sign-in page. The three ways to go on pass through Agreed first and
 * then hand over to LoginHandler, which does the sign-in and the scene change. The agreement pages
 * and Back need no ticks, so the player can read the texts before accepting them or leave without
 * doing so.
 */
#include "services/LoginSceneCalls.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "services/LoginHandler.h"
#include "services/PluginManager.h"
#include "services/TrelvoLibHandler_Trelvo.h"

using namespace engine;

namespace {
void Toast(const char* t) {
    // The message is dropped silently when no bridge is alive.
    if (TrelvoLibHandler_Trelvo* b = TrelvoLibHandler_Trelvo::Instance.live()) b->ShowToast(t);
}
void LoginWith(LoginType t) {
    if (LoginHandler* l = LoginHandler::Instance.live()) l->Login(t);
}
} // namespace

bool LoginSceneCalls::Agreed() {
    Toggle* privacy = privacyPolicyCheckbox.live();
    Toggle* user = userAgreementCheckbox.live();
    // A toggle that is missing counts as not ticked. The privacy policy is checked first, so with
    // both unticked the player sees just that toast, and the user agreement's toast comes on the
    // next try.
    if (!privacy || !privacy->isOn) {
        Toast("Please Agree Privacy Policy");
        return false;
    }
    if (!user || !user->isOn) {
        Toast("Please Agree User Agreement");
        return false;
    }
    return true;
}

void LoginSceneCalls::Guest() {
    if (!Agreed()) return;
    // Shown before the login call, because a guest login goes straight on to loading the next
    // scene with no provider answer in between.
    if (GameObject* l = Loading.live()) l->SetActive(true);
    LoginWith(LoginType::GUEST);
}

void LoginSceneCalls::Facebook() {
    if (Agreed()) LoginWith(LoginType::FACEBOOK);
}

void LoginSceneCalls::Twitter() {
    if (Agreed()) LoginWith(LoginType::TWITTER);
}

void LoginSceneCalls::PrivacyPolicy() {
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OpenURL(privacyPolicyURL);
}

void LoginSceneCalls::UserAgreements() {
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OpenURL(userAgreementURL);
}

void LoginSceneCalls::Back() {
    // Leaves LoginHandler alone, so a stored sign-in is neither made nor removed. The scene is
    // "Menu" when no hub is alive.
    PluginManager* pm = PluginManager::Instance.live();
    SceneManager::LoadScene(pm ? pm->NextScene : std::string("Menu"));
}

ENGINE_REGISTER_TYPE(LoginSceneCalls, engine::Behaviour) {
    type.field("Loading", &LoginSceneCalls::Loading)
        .field("privacyPolicyCheckbox", &LoginSceneCalls::privacyPolicyCheckbox)
        .field("userAgreementCheckbox", &LoginSceneCalls::userAgreementCheckbox)
        .field("privacyPolicyURL", &LoginSceneCalls::privacyPolicyURL)
        .field("userAgreementURL", &LoginSceneCalls::userAgreementURL)
        .method("Guest", &LoginSceneCalls::Guest)
        .method("Facebook", &LoginSceneCalls::Facebook)
        .method("Twitter", &LoginSceneCalls::Twitter)
        .method("PrivacyPolicy", &LoginSceneCalls::PrivacyPolicy)
        .method("UserAgreements", &LoginSceneCalls::UserAgreements)
        .method("Back", &LoginSceneCalls::Back);
}
