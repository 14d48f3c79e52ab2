#pragma once
// The social SDK's side of the game (over the "social" stand-in): sign-in, the player's name
// and profile picture, sharing the game's link, and app events for analytics.
//
// The stand-in answers a sign-in after its latency on its worker thread: `sdk social fill`
// signs in, `sdk social fail` refuses. The player's name is the "name" of the graph's answer
// to "me?fields=name" (sdk/SocialGraph). Everything that follows an answer (events, the
// sign-in page, stored keys, scenes) runs on the main thread. The profile picture follows the
// rules of ProfilePicture: https only (plain http only to the loopback development server),
// size-capped, and it must decode as an image.
#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "services/SocialTypes.h"

#include <functional>
#include <memory>
#include <string>

class FacebookHandler_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<FacebookHandler_Trelvo> Instance;

    bool isInitialized = false;
    bool isLoggedIn = false;
    /// The share dialog uses its web form (the social app is not installed).
    bool webShareMode = false;
    std::string userName;
    SignIn signIn = SignIn::NONE;
    /// The player's picture; null until loaded.
    std::shared_ptr<engine::Texture> PlayerProfilePic;

    /// Multicast sign-in events: listeners attach while enabled. Returns an id for Remove.
    using Listener = std::function<void(SignIn)>;
    static int AddFacebookAuthenticated(Listener fn);
    static int AddFacebookAuthenticateFailed(Listener fn);
    static void RemoveListener(int id);

    void Awake() override;
    void Update() override;
    /// Initialises the SDK (once per run) and activates the app for the SDK's statistics.
    void Initialize();
    void Login(SignIn why);
    void SignOut();
    /// App events (analytics): value 1.0, no parameters / {name: level}.
    void LogEvent(const std::string& page);
    void LogEvent(const std::string& page, int levelNo);
    /// Shares `Share.FacebookShare` of the base document through the share dialog.
    void ShareLink();

    /// A picture address the download may use: https, or http to the loopback host.
    static bool PictureAddressAllowed(const std::string& url);

  private:
    void OnLoginAnswer(bool ok);
    void Succeeded();
    void Failed();
    void LoadProfilePicture();
};
