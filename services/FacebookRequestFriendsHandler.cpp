#include "services/FacebookRequestFriendsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/FacebookHandler_Trelvo.h"
#include "services/LoginHandler.h"
#include "services/sdk/StandIn.h"

#include <map>

using namespace engine;

namespace {
std::map<int, std::function<void()>>& FriendsListeners() {
    static std::map<int, std::function<void()>> l;
    return l;
}
int gNextId = 1;
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.live()) o->SetActive(on);
}
} // namespace

int FacebookRequestFriendsHandler::AddFriendsLoaded(std::function<void()> fn) {
    FriendsListeners()[gNextId] = std::move(fn);
    return gNextId++;
}

void FacebookRequestFriendsHandler::RemoveFriendsLoaded(int id) {
    FriendsListeners().erase(id);
}

void FacebookRequestFriendsHandler::Awake() {
    Instance = this;
}

void FacebookRequestFriendsHandler::Start() {
    const bool facebook =
        Prefs::GetInt(LoginHandler::kTypeKey, 100) == static_cast<int>(LoginType::FACEBOOK);
    Show(m_FacebookLoginButton, !facebook);
    Show(m_FacebookRequestButton, false);
}

void FacebookRequestFriendsHandler::OnEnable() {
    Ref<FacebookRequestFriendsHandler> self(this);
    authId_ = FacebookHandler_Trelvo::AddFacebookAuthenticated([self](SignIn why) {
        if (why != SignIn::NONE) return;
        if (FacebookRequestFriendsHandler* h = self.live()) h->OnAuthenticated();
    });
    // A failed sign-in keeps the login button.
    failId_ = FacebookHandler_Trelvo::AddFacebookAuthenticateFailed([](SignIn) {});
}

void FacebookRequestFriendsHandler::OnDisable() {
    FacebookHandler_Trelvo::RemoveListener(authId_);
    FacebookHandler_Trelvo::RemoveListener(failId_);
}

void FacebookRequestFriendsHandler::LoginButton() {
    if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live()) f->Login(SignIn::NONE);
}

void FacebookRequestFriendsHandler::OnAuthenticated() {
    Show(m_FacebookLoginButton, false);
    Show(m_FacebookRequestButton, true);
    sdk::StandIn& s = sdk::StandIns::Get("social");
    s.Record("Graph./me/apprequests");
    AppRequests.clear();
    s.Record("Graph./me/friends/");
    // The stand-in's friends.
    FacebookFriends = {"Ana Rails", "Ben Signal", "Cleo Points"};
    FacebookFriendIds = {"1001", "1002", "1003"};
    auto listeners = FriendsListeners();
    for (auto& [id, fn] : listeners)
        fn();
}

void FacebookRequestFriendsHandler::SendGameRequestToFriends() {
    sdk::StandIns::Get("social").Record("AppRequest");
    Log::Info("Game request sent: Come play this great game!");
}

void FacebookRequestFriendsHandler::DeleteRequest(const std::string& id) {
    sdk::StandIns::Get("social").Record("Graph.DELETE." + id);
}

void FacebookFriendsHandler::Awake() {
    Instance = this;
}

void FacebookFriendsHandler::OnEnable() {
    Ref<FacebookFriendsHandler> self(this);
    listenId_ = FacebookRequestFriendsHandler::AddFriendsLoaded([self] {
        if (FacebookFriendsHandler* h = self.live()) h->ShowFriends();
    });
}

void FacebookFriendsHandler::OnDisable() {
    FacebookRequestFriendsHandler::RemoveFriendsLoaded(listenId_);
}

void FacebookFriendsHandler::ShowFriends() {
    FacebookRequestFriendsHandler* source = FacebookRequestFriendsHandler::Instance.live();
    GameObject* tmpl = ItemTemplate.live();
    GameObject* content = Content.live();
    if (!source || !tmpl || !content) return;
    for (auto& r : rows_)
        if (GameObject* g = r.live()) Destroy(g);
    rows_.clear();
    tmpl->SetActive(false);
    for (size_t i = 0; i < source->FacebookFriends.size(); ++i) {
        GameObject* row = Instantiate(tmpl);
        row->transform()->SetParent(content->transform(), false);
        row->transform()->setLocalScale({1, 1, 1});
        row->name = "Friend" + std::to_string(i);
        if (auto* rt = row->GetComponent<RectTransform>())
            rt->setAnchoredPosition({0, -60.0f * static_cast<float>(i)});
        row->SetActive(true);
        if (auto* item = row->GetComponent<UserItem>()) {
            item->userID = i < source->FacebookFriendIds.size() ? source->FacebookFriendIds[i] : "";
            if (GameObject* n = item->Name.live())
                if (auto* t = n->GetComponent<Text>()) t->text = source->FacebookFriends[i];
        }
        rows_.push_back(Ref<GameObject>(row));
    }
}

ENGINE_REGISTER_TYPE(FacebookRequestFriendsHandler, engine::Behaviour) {
    type.field("Instance", &FacebookRequestFriendsHandler::Instance)
        .field("m_FacebookLoginButton", &FacebookRequestFriendsHandler::m_FacebookLoginButton)
        .field("m_FacebookRequestButton", &FacebookRequestFriendsHandler::m_FacebookRequestButton)
        .field("AppRequests", &FacebookRequestFriendsHandler::AppRequests)
        .field("FacebookFriends", &FacebookRequestFriendsHandler::FacebookFriends)
        .field("FacebookFriendIds", &FacebookRequestFriendsHandler::FacebookFriendIds)
        .method("LoginButton", &FacebookRequestFriendsHandler::LoginButton)
        .method("SendGameRequestToFriends",
                &FacebookRequestFriendsHandler::SendGameRequestToFriends)
        .method("DeleteRequest", &FacebookRequestFriendsHandler::DeleteRequest);
}

ENGINE_REGISTER_TYPE(FacebookFriendsHandler, engine::Behaviour) {
    type.field("Instance", &FacebookFriendsHandler::Instance)
        .field("ScrollView", &FacebookFriendsHandler::ScrollView)
        .field("Content", &FacebookFriendsHandler::Content)
        .field("ItemTemplate", &FacebookFriendsHandler::ItemTemplate);
}

ENGINE_REGISTER_TYPE(UserItem, engine::Behaviour) {
    type.field("Name", &UserItem::Name)
        .field("ProfilePicture", &UserItem::ProfilePicture)
        .field("userID", &UserItem::userID);
}
