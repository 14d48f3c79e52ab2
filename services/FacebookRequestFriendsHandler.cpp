/*
 * Fills a friends panel from the social graph. FacebookRequestFriendsHandler waits for the sign-in
 * event, asks for app requests and friends, and passes each accepted friends list to its
 * listeners. FacebookFriendsHandler is such a listener: it builds one row per friend and feeds the
 * rows to a limited number of picture loads. Each UserItem stores its picture as a file and shows
 * it. Listeners are attached in OnEnable and removed in OnDisable, so a disabled panel misses the
 * lists that arrive meanwhile.
 */
#include "services/FacebookRequestFriendsHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/UrlEncode.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/FacebookHandler_Trelvo.h"
#include "services/LoginHandler.h"
#include "services/MainThread.h"
#include "services/PluginManager.h"
#include "services/ProfilePicture.h"
#include "services/PromoImageFile.h"
#include "services/sdk/SocialGraph.h"
#include "services/sdk/StandIn.h"

#include <map>

using namespace engine;

namespace {
using FriendsListener = std::function<void(const FacebookFriends&)>;
// Holds the friends listeners by id. There is no lock, so use it from the main thread only;
// OnFriendsAnswer, which calls the listeners, is brought there first.
std::map<int, FriendsListener>& FriendsListeners() {
    static std::map<int, FriendsListener> l;
    return l;
}
int gNextId = 1;
// A reference whose object is gone is passed over, so a panel may lack either button.
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.live()) o->SetActive(on);
}
void LogWarnings(const std::string& what, const std::vector<std::string>& warnings) {
    for (const auto& w : warnings)
        Log::Warning(what + ": " + w);
}
} // namespace

// Returns the key for RemoveFriendsLoaded. Ids start at 1 and are separate from those of the
// sign-in listeners.
int FacebookRequestFriendsHandler::AddFriendsLoaded(FriendsListener fn) {
    FriendsListeners()[gNextId] = std::move(fn);
    return gNextId++;
}

void FacebookRequestFriendsHandler::RemoveFriendsLoaded(int id) {
    FriendsListeners().erase(id);
}

void FacebookRequestFriendsHandler::Awake() {
    Instance = this;
}

// The request button stays hidden until OnAuthenticated shows it. For a player of the social app,
// Login leads there through the listener set in OnEnable, which must already be attached: if the
// session still stands, the event is raised within the Login call.
void FacebookRequestFriendsHandler::Start() {
    const bool facebook =
        Prefs::GetInt(LoginHandler::kTypeKey, 100) == static_cast<int>(LoginType::FACEBOOK);
    Show(m_FacebookLoginButton, !facebook);
    Show(m_FacebookRequestButton, false);
    // Signed in with the social app before: its session stands, so the friends are asked for
    // at once instead of leaving an empty panel without a login button.
    if (facebook && PluginManager::isInternetAvailable)
        if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live())
            f->Login(SignIn::NONE);
}

void FacebookRequestFriendsHandler::OnEnable() {
    Ref<FacebookRequestFriendsHandler> self(this);
    // The listener is static and can outlive this component, so it holds a Ref and not a plain
    // pointer.
    authId_ = FacebookHandler_Trelvo::AddFacebookAuthenticated([self](SignIn why) {
        if (why != SignIn::NONE) return;
        if (FacebookRequestFriendsHandler* h = self.live()) h->OnAuthenticated();
    });
    // A failed sign-in keeps the login button.
    failId_ = FacebookHandler_Trelvo::AddFacebookAuthenticateFailed([](SignIn) {});
}

// Both ids must go; otherwise each disable and enable would leave one more pair, and a single
// sign-in would send the requests several times.
void FacebookRequestFriendsHandler::OnDisable() {
    FacebookHandler_Trelvo::RemoveListener(authId_);
    FacebookHandler_Trelvo::RemoveListener(failId_);
}

void FacebookRequestFriendsHandler::LoginButton() {
    if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live()) f->Login(SignIn::NONE);
}

// Sends two independent requests whose answers may come in either order, so neither handler may
// count on the other's result.
void FacebookRequestFriendsHandler::OnAuthenticated() {
    Show(m_FacebookLoginButton, false);
    Show(m_FacebookRequestButton, true);
    Ref<FacebookRequestFriendsHandler> self(this);
    // Answers come on the SDK's thread; reading them touches the panel: main thread.
    auto onMain = [self](void (FacebookRequestFriendsHandler::*fn)(bool, const std::string&)) {
        // Wraps a member function as an SDK callback. The outer lambda runs on the SDK's thread
        // and only passes the text on; the inner one runs on the main thread and looks the
        // component up there.
        return [self, fn](bool ok, std::string answer) {
            MainThread::Call([self, fn, ok, answer = std::move(answer)] {
                if (FacebookRequestFriendsHandler* h = self.live()) (h->*fn)(ok, answer);
            });
        };
    };
    sdk::SocialGraph::Request("/me/apprequests", "GET",
                              onMain(&FacebookRequestFriendsHandler::OnRequestsAnswer));
    sdk::SocialGraph::Request("/me/friends/", "GET",
                              onMain(&FacebookRequestFriendsHandler::OnFriendsAnswer));
}

// AppRequests is replaced only after the whole answer was parsed. A graph error or a refused
// answer leaves the earlier list in place, while mere warnings are logged and the list is still
// taken.
void FacebookRequestFriendsHandler::OnRequestsAnswer(bool ok, const std::string& answer) {
    if (!ok) {
        Log::Info("Facebook app requests: graph error: " + answer.substr(0, 200));
        return;
    }
    std::string error;
    std::vector<std::string> warnings;
    auto parsed = SocialGraphAnswers::ParseAppRequests(answer, error, &warnings);
    if (!parsed) {
        Log::Warning("Facebook app requests answer refused: " + error);
        return;
    }
    LogWarnings("Facebook app requests answer", warnings);
    AppRequests = parsed;
}

// Accepts a list in the same way as OnRequestsAnswer and then tells the listeners, which draw the
// rows.
void FacebookRequestFriendsHandler::OnFriendsAnswer(bool ok, const std::string& answer) {
    if (!ok) {
        Log::Info("Facebook friends: graph error: " + answer.substr(0, 200));
        return;
    }
    std::string error;
    std::vector<std::string> warnings;
    auto parsed = SocialGraphAnswers::ParseFriends(answer, error, &warnings);
    if (!parsed) {
        // The panel keeps the rows it shows.
        Log::Warning("Facebook friends answer refused: " + error);
        return;
    }
    LogWarnings("Facebook friends answer", warnings);
    // Stored before the listeners run, so one that reads the field sees the same list it is given.
    FacebookFriends = parsed;
    Log::Info("Facebook friends loaded: " + std::to_string(parsed->data.size()));
    // Iterates over a copy, because a listener may add or remove entries, and erasing the current
    // one from the live map would break the loop.
    auto listeners = FriendsListeners();
    for (auto& [id, fn] : listeners)
        fn(*parsed);
}

void FacebookRequestFriendsHandler::SendGameRequestToFriends() {
    sdk::StandIns::Get("social").Record("AppRequest");
    Log::Info("Game request sent: Come play this great game!");
}

void FacebookRequestFriendsHandler::DeleteRequest(const std::string& id) {
    // An empty id would leave the DELETE without a target in its path.
    if (id.empty()) return;
    // Encoded because the id becomes the request path, where a character such as "/" would
    // otherwise change its meaning. No callback is given, so the outcome is not looked at.
    sdk::SocialGraph::Request(UrlEncode(id), "DELETE", nullptr);
}

void FacebookFriendsHandler::Awake() {
    Instance = this;
}

void FacebookFriendsHandler::OnEnable() {
    Ref<FacebookFriendsHandler> self(this);
    listenId_ = FacebookRequestFriendsHandler::AddFriendsLoaded([self](const FacebookFriends& f) {
        if (FacebookFriendsHandler* h = self.live()) h->ShowFriends(f);
    });
}

void FacebookFriendsHandler::OnDisable() {
    FacebookRequestFriendsHandler::RemoveFriendsLoaded(listenId_);
}

// Replaces the whole list: old rows are destroyed, the picture queue is reset, and one copy of the
// template is made per user. Without a template or a content object the old rows stay.
void FacebookFriendsHandler::ShowFriends(const FacebookFriends& friends) {
    GameObject* tmpl = ItemTemplate.live();
    GameObject* content = Content.live();
    if (!tmpl || !content) return;
    for (auto& r : rows_)
        if (GameObject* g = r.live()) Destroy(g);
    rows_.clear();
    // Marks picture loads of the earlier list as out of date. Their callbacks still arrive, but
    // must not change the counters reset below.
    ++generation_;
    nextPicture_ = 0;
    picturesLoading_ = 0;
    // The template is itself an object in the scene, so it is hidden; each copy is switched on
    // once it is placed.
    tmpl->SetActive(false);
    for (size_t i = 0; i < friends.data.size(); ++i) {
        const User* user = friends.data[i].get();
        // An entry without a user gets no row.
        if (!user) continue;
        GameObject* row = Instantiate(tmpl);
        row->transform()->SetParent(content->transform(), false);
        row->transform()->setLocalScale({1, 1, 1});
        row->name = "Friend" + std::to_string(i);
        // Rows are placed 60 units apart going down: index 0 at 0, index 1 at -60, index 2 at
        // -120.
        if (auto* rt = row->GetComponent<RectTransform>())
            rt->setAnchoredPosition({0, -60.0f * static_cast<float>(i)});
        row->SetActive(true);
        if (auto* item = row->GetComponent<UserItem>()) {
            // Must be set before NextPictures runs, which passes over rows with an empty id.
            item->userID = user->id;
            if (GameObject* n = item->Name.live())
                if (auto* t = n->GetComponent<Text>()) t->text = user->name;
        }
        rows_.push_back(Ref<GameObject>(row));
    }
    NextPictures();
}

// Tops the running loads up to kPicturesAtOnce and is called again as each one finishes. With a
// limit of 2 and five rows, rows 0 and 1 start at once, and row 2 starts when either is done.
void FacebookFriendsHandler::NextPictures() {
    // One download thread per picture: a long list must not start hundreds at once.
    while (picturesLoading_ < kPicturesAtOnce && nextPicture_ < rows_.size()) {
        // The index moves on before the row is checked, so a destroyed row or one without an id is
        // skipped once and cannot hold up the loop.
        GameObject* row = rows_[nextPicture_++].live();
        UserItem* item = row ? row->GetComponent<UserItem>() : nullptr;
        if (!item || item->userID.empty()) continue;
        // Counted before the load starts, as the finish callback takes one off and would otherwise
        // be able to run ahead of the count.
        ++picturesLoading_;
        Ref<FacebookFriendsHandler> self(this);
        const int generation = generation_;
        item->LoadPictureThen([self, generation] {
            FacebookFriendsHandler* h = self.live();
            // Suppose two old loads are running when a new list starts two of its own. Without
            // this test an old one finishing would lower the count from 2 to 1 and let a third
            // load start.
            if (!h || h->generation_ != generation) return;
            --h->picturesLoading_;
            h->NextPictures();
        });
    }
}

void UserItem::LoadPicture() {
    LoadPictureThen(nullptr);
}

// Calls finished, if given, also when there is nothing to load, so a caller that counts running
// loads does not wait for ever.
void UserItem::LoadPictureThen(std::function<void()> finished) {
    if (userID.empty()) {
        if (finished) finished();
        return;
    }
    Ref<UserItem> self(this);
    ProfilePicture::Load(
        *this, ProfilePicture::GraphPath(userID), "Friend " + userID,
        [self, finished](const std::string* picture) {
            // With or without a picture, the step is over: the next row may start.
            struct Finish {
                // The reference points at the lambda's own copy of finished, which lives as long
                // as the call. The destructor runs on every return below, and last, so the row is
                // updated before the next load begins.
                const std::function<void()>& fn;
                ~Finish() {
                    if (fn) fn();
                }
            } finish{finished};
            // The row may have been destroyed during the download; its picture is then dropped,
            // but the queue still moves on.
            UserItem* item = self.live();
            if (!item || !picture) return;
            const std::string& bytes = *picture;
            // Named by its content: no server text names the file.
            const std::string file =
                Paths::persistentData() + "/friend_" + ProfilePicture::ContentFileName(bytes);
            std::string error;
            if (!PromoImageFile::Replace(file, bytes, error, ProfilePicture::kMaxBytes)) {
                Log::Info("Friend " + item->userID + " picture not kept: " + error);
                return;
            }
            // Set only after the file was written, so the path does not name a picture that was
            // refused. It is kept even if the row has no picture object.
            item->PlayerProfilePic = file;
            GameObject* pic = item->ProfilePicture.live();
            if (!pic) return;
            if (auto* rt = pic->GetComponent<RectTransform>()) rt->pivot = {0.5f, 0.5f};
            if (auto* img = pic->GetComponent<Image>()) {
                img->sprite = file;
                // Opaque white leaves the picture's own colours unchanged, whatever tint the
                // placeholder had.
                img->color = Color(1, 1, 1, 1);
            }
        });
}

ENGINE_REGISTER_TYPE(FacebookRequestFriendsHandler, engine::Behaviour) {
    type.field("Instance", &FacebookRequestFriendsHandler::Instance)
        .field("m_FacebookLoginButton", &FacebookRequestFriendsHandler::m_FacebookLoginButton)
        .field("m_FacebookRequestButton", &FacebookRequestFriendsHandler::m_FacebookRequestButton)
        .field("AppRequests", &FacebookRequestFriendsHandler::AppRequests)
        .field("FacebookFriends", &FacebookRequestFriendsHandler::FacebookFriends)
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

// LoadPicture is registered, the variant with a callback is not; a load started by name therefore
// takes no part in the limit kept by NextPictures.
ENGINE_REGISTER_TYPE(UserItem, engine::Behaviour) {
    type.field("Name", &UserItem::Name)
        .field("ProfilePicture", &UserItem::ProfilePicture)
        .field("userID", &UserItem::userID)
        .field("PlayerProfilePic", &UserItem::PlayerProfilePic)
        .method("LoadPicture", &UserItem::LoadPicture);
}
