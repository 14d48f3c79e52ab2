#pragma once
// The social friends panel: a login button while the player is not signed in with the social
// app; once signed in, the invite button, the player's app requests and friends (asked of the
// social graph and read from its JSON answers, see SocialGraphAnswers), and the rows of
// FacebookFriendsHandler, each with its friend's picture. Listens to the sign-in events while
// enabled. A refused answer (malformed, too large, a graph error) is logged and leaves the
// panel as it was.
#include "engine/core/Component.h"
#include "services/SocialGraphAnswers.h"

#include <functional>
#include <string>
#include <vector>

class FacebookRequestFriendsHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<FacebookRequestFriendsHandler> Instance;
    engine::Ref<engine::GameObject> m_FacebookLoginButton, m_FacebookRequestButton;
    /// The player's pending game requests; null until the graph answered.
    engine::Ref<::AppRequests> AppRequests;
    /// The player's friends; null until the graph answered.
    engine::Ref<::FacebookFriends> FacebookFriends;
    /// Raised when the friends are loaded (listeners attach while enabled).
    static int AddFriendsLoaded(std::function<void(const ::FacebookFriends&)> fn);
    static void RemoveFriendsLoaded(int id);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LoginButton();
    void SendGameRequestToFriends();
    /// Sends a graph DELETE for the request `id` (encoded as one path part); the answer is
    /// ignored.
    void DeleteRequest(const std::string& id);

  private:
    void OnAuthenticated();
    void OnFriendsAnswer(bool ok, const std::string& answer);
    void OnRequestsAnswer(bool ok, const std::string& answer);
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
    /// One row per friend (the old rows go); the rows load their friends' pictures, at most
    /// kPicturesAtOnce at a time, in row order.
    void ShowFriends(const ::FacebookFriends& friends);
    static constexpr int kPicturesAtOnce = 4;

  private:
    void NextPictures();
    int listenId_ = 0;
    std::vector<engine::Ref<engine::GameObject>> rows_;
    size_t nextPicture_ = 0;
    int picturesLoading_ = 0;
    /// Changes with every new list, so a picture of an old list does not count for the new one.
    int generation_ = 0;
};

/// One friend's row.
class UserItem : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Name, ProfilePicture;
    std::string userID;
    /// The friend's picture file in the data folder once loaded (named by its content); the
    /// row's ProfilePicture image shows it, centred.
    std::string PlayerProfilePic;
    /// Asks the graph for userID's picture and puts it into the row.
    void LoadPicture();
    /// The same; `finished` runs when the step ends, with or without a picture (not when the
    /// row is destroyed first).
    void LoadPictureThen(std::function<void()> finished);
};
