#pragma once
// The social friends panel: a login button while the player is not signed in with the social
// app; once signed in, the invite button, the player's app requests and friends (over the
// "social" stand-in, which answers with a fixed list of three friends), and the rows of
// FacebookFriendsHandler. Listens to the sign-in events while enabled.
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

class FacebookRequestFriendsHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<FacebookRequestFriendsHandler> Instance;
    engine::Ref<engine::GameObject> m_FacebookLoginButton, m_FacebookRequestButton;
    /// Ids of the player's pending app requests.
    std::vector<std::string> AppRequests;
    /// The friends: names and ids, in the same order.
    std::vector<std::string> FacebookFriends, FacebookFriendIds;
    /// Raised when the friends are loaded (listeners attach while enabled).
    static int AddFriendsLoaded(std::function<void()> fn);
    static void RemoveFriendsLoaded(int id);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LoginButton();
    void SendGameRequestToFriends();
    void DeleteRequest(const std::string& id);

  private:
    void OnAuthenticated();
    int authId_ = 0, failId_ = 0;
};

/// The friends' rows: one copy of ItemTemplate under Content per friend.
class FacebookFriendsHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<FacebookFriendsHandler> Instance;
    engine::Ref<engine::GameObject> ScrollView, Content, ItemTemplate;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowFriends();

  private:
    int listenId_ = 0;
    std::vector<engine::Ref<engine::GameObject>> rows_;
};

/// One friend's row.
class UserItem : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Name, ProfilePicture;
    std::string userID;
};
