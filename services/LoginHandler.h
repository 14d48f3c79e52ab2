#pragma once
// The chosen sign-in: guest, the social app or the short-message service. A successful social
// sign-in is kept in the stored settings ("login_page_authetication_type" = the LoginType,
// "player_name" = the name) and survives restarts until SignOut; a guest stores nothing.
// Signing in (or going on as a guest) opens the hub's NextScene.
#include "engine/core/Component.h"
#include "services/SocialTypes.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

class LoginHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<LoginHandler> Instance;
    static constexpr const char* kTypeKey = "login_page_authetication_type";
    static constexpr const char* kNameKey = "player_name";

    /// The sign-in under way.
    LoginType loginType = LoginType::GUEST;

    void Awake() override;
    void Login(LoginType type);
    void OnAuthenticationFinished(bool ok);
    bool isAuthenticated() const;
    LoginType getAuthenticatedType() const;
    /// The stored name when signed in, "Player" otherwise.
    std::string GetName() const;
    /// The social app's picture of the player (null when none).
    std::shared_ptr<engine::Texture> getProfilePicture() const;
    void SignOut();
};
