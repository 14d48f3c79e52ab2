#pragma once
// The sign-in page's buttons: go on as a guest, or sign in with the social app or the
// short-message service, once both agreements are ticked; and the two agreement pages.
#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"

#include <string>

class LoginSceneCalls : public engine::Behaviour {
  public:
    /// Busy indicator shown while a guest goes on.
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::Toggle> privacyPolicyCheckbox, userAgreementCheckbox;
    /// The maker's pages (settings).
    std::string privacyPolicyURL = "https://www.trelvo.example/privacy-policy";
    std::string userAgreementURL = "https://www.trelvo.example/user-agreement";

    void Guest();
    void Facebook();
    void Twitter();
    void PrivacyPolicy();
    void UserAgreements();
    /// Leaves the page without signing in (the hub's NextScene).
    void Back();

  private:
    /// Both agreements ticked; otherwise the toast that names the missing one.
    bool Agreed();
};
