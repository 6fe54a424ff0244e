// Applying the player's own Follows snapshots and raising their notices.
#include "social/follow_listener.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "frame/popup/base_popup.h"
#include "frame/scene_controller.h"
#include "frame/time_manager.h"
#include "hosted/cloud/cloud_services.h"
#include "social/follow_cloud.h"
#include "social/player_lookup.h"
#include "ui/popup/notify.h"

namespace isle::social {
namespace {

using Json = hosted::CloudJson;
constexpr const char* CLS = "FollowController";

// Whose document the listener follows, and the sign-in it watches; one per runtime.
struct ListenerOwner {
    // Empty while no listener has an owner. StartRealTimeFollowListenerInternal sets it and
    // OnSignInChanged clears it, so a snapshot from an earlier sign-in no longer matches.
    std::string uid;
    // Not owned. FollowSignIn compares it with the current service before using the token that
    // belongs to it.
    hosted::IAuthService* auth = nullptr;
    engine::EventToken token = 0;
};

// At most six characters: "zz9plural" gives "zz9plu", and a shorter id comes back whole.
std::string Short(const std::string& id) { return id.substr(0, 6); }

// A document value read as its text, as the listener reads every profile key.
std::string TextForm(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

// The whole text must be one number that fits T, whether stored as a number or as text: 300 and
// "300" both give 300. "12abc", "2.5", an empty text and an overflowing value give nullopt, so
// each caller picks its own default.
template <class T>
std::optional<T> NumberOf(const Json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    const std::string text = TextForm(*it);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string NameIn(const Json& map, const std::string& userId) {
    auto it = map.find("username");
    return it == map.end() ? "User_" + Short(userId) : TextForm(*it);
}

ProfilePtr ProfileFromMap(const FollowController& f, const Json& map) {
    auto p = std::make_shared<UserProfileData>();
    // Relies on ReadFollowArray having skipped maps without this key: a lookup in a const map
    // cannot add a missing one.
    p->userId = TextForm(map["userId"]);
    p->username = NameIn(map, p->userId);
    p->level = NumberOf<int>(map, "level").value_or(1);
    auto avatar = map.find("avatarId");
    p->avatarId = avatar == map.end() ? "1" : TextForm(*avatar);
    p->likes = NumberOf<int>(map, "likes").value_or(0);
    p->decorScore = NumberOf<int>(map, "decorScore").value_or(0);
    p->storyProgress = NumberOf<int>(map, "storyProgress").value_or(0);
    if (auto flag = map.find("hasUnlockedSocial"); flag != map.end()) {
        std::string text = TextForm(*flag);
        // Accepts "True" and "TRUE" as well as a real boolean. The unsigned char parameter
        // matters, because tolower is undefined for negative char values.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        p->hasUnlockedSocial = text == "true";
    }
    // A list written without the score keeps the one the device knows.
    if (p->decorScore == 0) {
        if (auto known = f.GetUserProfileFromCache(p->userId); known && known->decorScore > 0) p->decorScore = known->decorScore;
    }
    return p;
}

bool Holds(const std::vector<ProfilePtr>& list, const std::string& id) {
    return std::any_of(list.begin(), list.end(), [&](const ProfilePtr& p) { return p && p->userId == id; });
}

// One follow array of the snapshot, in either stored format; `unique` keeps the first of a repeated id.
std::vector<ProfilePtr> ReadFollowArray(const FollowController& f, const hosted::DocumentSnapshot& s,
                                        const std::string& field, bool unique) {
    std::vector<ProfilePtr> out;
    // A missing field reads as an empty list, so the matching cache is emptied rather than kept.
    if (!s.Has(field)) return out;
    if (auto maps = s.GetListOfMaps(field)) {
        for (const auto& map : *maps) {
            // An entry without an id is dropped alone; the rest of the list still counts.
            if (!map.contains("userId")) continue;
            auto p = ProfileFromMap(f, map);
            if (unique && Holds(out, p->userId)) continue;
            out.push_back(std::move(p));
        }
        return out;
    }
    engine::Log::Warn(CLS, "FollowController: Failed to parse new " + field + " data format, trying old format: " +
                               "an element is no map");
    // Reached only when the array could not be read as maps. The older format holds bare ids, so
    // the profiles below get placeholder names such as "User_u_plai" for "u_plain".
    auto ids = s.GetListOfTexts(field);
    if (!ids) {
        engine::Log::Error(CLS, "FollowController: Failed to parse old " + field + " data format: " +
                                    "the field is no list of ids");
        return out;
    }
    for (const auto& id : *ids) {
        if (id.empty() || (unique && Holds(out, id))) continue;
        out.push_back(std::make_shared<UserProfileData>(id, "User_" + Short(id), 1, "1", 0, "", 0, 0, false));
    }
    return out;
}

// The toast, when the scene has one to show; asking makes none where there is no template.
ui::Notify* Toast() {
    auto& popups = frame::PopupRegistry::Get();
    const std::type_index type(typeid(ui::Notify));
    if (!popups.instances.count(type) && !popups.templates.count(type)) return nullptr;
    return ui::Notify::Instance();
}

// True for scene names that start with "MAP_", such as "MAP_0"; rfind from position 0 tests only
// the start. With no scene controller the answer is false, so follower changes go unannounced.
bool OnIsland() {
    auto* scenes = frame::SceneController::Instance();
    return scenes && scenes->currentSceneName.rfind("MAP_", 0) == 0;
}

void OnSnapshot(const std::string& uid, const hosted::DocumentSnapshot& snapshot) {
    // Looked up on each snapshot instead of being captured, so a snapshot that comes when no
    // controller is registered is dropped.
    auto* f = FollowController::Registered();
    if (!f) return;
    // Only the signed-in user's own document, and only while this listener is that user's.
    if (snapshot.id != uid || engine::Runtime::Current().Get<ListenerOwner>().uid != uid) {
        engine::Log::Warn(CLS, "FollowController: Ignoring a snapshot of a user no longer signed in");
        return;
    }
    // Returns before isFirstTimeLoad is touched: if the document is created later, its first real
    // snapshot still loads silently.
    if (!snapshot.exists) {
        engine::Log::Warn(CLS, "FollowController: Snapshot is null or doesn't exist");
        return;
    }
    FollowListener::UpdateCacheFromRealTimeData(*f, snapshot);
}

// Compares the user now signed in with the listener's owner. The same user with an active listener
// changes nothing; otherwise the old listener is taken down first, and a new one is started only
// if someone is signed in.
void OnSignInChanged() {
    auto* f = FollowController::Registered();
    if (!f) return;
    auto& owner = engine::Runtime::Current().Get<ListenerOwner>();
    // The service that changed says who is signed in now; the cloud service's copy may follow later.
    const auto user = owner.auth ? owner.auth->CurrentUser() : std::nullopt;
    // An empty user id is treated as signed out.
    const std::optional<std::string> me = user && !user->userId.empty() ? std::optional(user->userId) : std::nullopt;
    if (me && *me == owner.uid && f->followListener.Active()) return;
    if (f->followListener.Active() || !owner.uid.empty()) {
        f->followListener.Stop();
        f->followListener = {};
        // Besides stopping the listener, this makes OnSnapshot refuse a late snapshot of the old
        // user, since its captured uid no longer equals the owner's.
        owner.uid.clear();
        // The next user's first snapshot loads that user's state; it announces nothing.
        f->isFirstTimeLoad = true;
        engine::Log::Info(CLS, "FollowController: Stopped the real-time listener of the user who left");
    }
    if (me) f->StartRealTimeFollowListener();
}

// A profile fetch for a notice; "Player" and the id's start when it fails.
void NoticeFor(const std::string& userId, bool isFollowing) {
    PlayerLookup::GetUserById(
        userId,
        [userId, isFollowing](const UserProfileData& p) {
            if (auto* f = FollowController::Registered()) FollowListener::AddNotification(*f, {userId, p.username, isFollowing});
        },
        [userId, isFollowing](const std::string&) {
            if (auto* f = FollowController::Registered())
                FollowListener::AddNotification(*f, {userId, "Player" + Short(userId), isFollowing});
        });
}

}  // namespace

void FollowListener::StartRealTimeFollowListenerInternal(FollowController& f) {
    const auto me = FollowCloud::SignedInUserId();
    auto* store = FollowCloud::Store();
    if (!me || !store) {
        engine::Log::Warn(CLS, "FollowController: Firebase user is null, cannot start real-time listener");
        return;
    }
    f.InitializeFollowCache();
    // Set before Listen, because OnSnapshot drops a snapshot whose uid is not the owner's; set
    // afterwards, a first snapshot delivered at once would be lost.
    engine::Runtime::Current().Get<ListenerOwner>().uid = *me;
    // The callback carries its own copy of the user id, which ties it to this sign-in even after
    // the owner changes.
    f.followListener = store->Listen(
        FollowCloud::COLLECTION, *me, [uid = *me](const hosted::DocumentSnapshot& s) { OnSnapshot(uid, s); },
        [](const hosted::CloudError& e) {
            engine::Log::Warn(CLS, "FollowController: Real-time listener error: " + e.message);
        });
}

void FollowListener::FollowSignIn() {
    auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
    if (!cloud.Connected()) return;
    auto& owner = engine::Runtime::Current().Get<ListenerOwner>();
    // Calling this again on the same service replaces the subscription, so one sign-in change does
    // not run OnSignInChanged twice. A stored pointer to a different service is only compared,
    // never dereferenced.
    if (owner.auth == &cloud.Auth()) owner.auth->StateChanged.Unsubscribe(owner.token);
    owner.auth = &cloud.Auth();
    owner.token = owner.auth->StateChanged.Subscribe([] { OnSignInChanged(); });
}

// Applies one snapshot in a fixed order: read both lists, read the like data, raise notices
// against the old caches, then replace the caches, save and tell subscribers. Both lists are read
// into locals, so an exception while reading them leaves the cached lists as they were.
void FollowListener::UpdateCacheFromRealTimeData(FollowController& f, const hosted::DocumentSnapshot& s) {
    if (f.isVisitorMode) return;
    try {
        auto following = ReadFollowArray(f, s, "following", true);
        auto follower = ReadFollowArray(f, s, "follower", false);

        bool likeDue = false;
        int newLikeCount = 0;
        if (s.Has("likes")) {
            const auto v = s.GetInt64("likes");
            // The count is kept as an int, so a value outside 32 bits is refused and the previous
            // count stays.
            if (!v || *v < INT32_MIN || *v > INT32_MAX) {
                engine::Log::Warn(CLS, "FollowController: Failed to parse likes data: not a 32-bit whole number");
            } else {
                const int likes = static_cast<int>(*v);
                // A notice needs an earlier count above zero: 3 to 5 raises one, while 5 to 2 and
                // 0 to 4 do not.
                if (!f.isFirstTimeLoad && likes > f.currentUserLikes && f.currentUserLikes > 0) {
                    // Only noted here, because CreateLikeNotification takes the name from
                    // f.recentLikes, which is refilled further down.
                    likeDue = true;
                    newLikeCount = likes;
                }
                // Stored on the first load too, as the baseline for the next snapshot.
                f.currentUserLikes = likes;
            }
        }

        // Cleared before the field is checked, so a missing or unreadable list leaves no old ids
        // behind.
        f.likedUsers.clear();
        if (s.Has("likedUsers")) {
            if (auto ids = s.GetListOfTexts("likedUsers")) f.likedUsers = *ids;
            else engine::Log::Warn(CLS, "FollowController: Failed to parse likedUsers data: not a list of ids");
        }

        f.recentLikes.clear();
        if (s.Has("recentLikes")) {
            if (auto likes = s.GetListOfMaps("recentLikes")) {
                for (const auto& like : *likes) {
                    if (!like.contains("userId")) continue;
                    const std::string id = TextForm(like["userId"]);
                    // A like without a readable timestamp counts as made now, which places it
                    // among the newest when a name is picked.
                    const int64_t at = NumberOf<int64_t>(like, "timestamp").value_or(frame::TimeManager::UnixTimeNow());
                    f.recentLikes.push_back({id, NameIn(like, id), "", at});
                }
            } else {
                engine::Log::Warn(CLS, "FollowController: Failed to parse recentLikes data: not a list of maps");
            }
        }
        // Runs after the count was stored and resets that too: a document with likes 7 but neither
        // list ends with currentUserLikes at 0.
        if (!s.Has("likedUsers") && !s.Has("recentLikes")) f.ClearLikeData();

        if (likeDue && !f.isVisitorMode && !f.isFirstTimeLoad) CreateLikeNotification(f, newLikeCount);
        // Before the caches change: the follower cache still holds what the last snapshot brought.
        if (OnIsland() && !f.isVisitorMode && !f.isFirstTimeLoad) CreateNotificationsForChanges(f, following, follower);

        f.cachedFollowingUsers = std::move(following);
        f.cachedFollowerUsers = std::move(follower);
        // Must follow the two moves above, since it copies from the caches.
        f.UpdateLocalGameDataFromCache();
        f.SaveFollowCacheToPlayerPrefs();
        // Cleared only once everything is applied; if a step above throws, a first load stays a
        // first load and the next snapshot is silent too.
        f.isFirstTimeLoad = false;
        // Comes last, so subscribers find the new lists already in place.
        f.OnFollowDataUpdated.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: Error updating cache from real-time data: ") + e.what());
    }
}

// Takes the first difference in list order each way. With {A} cached and {A, B, C} arriving, B is
// announced; C is not, and the next snapshot won't announce it either, because the cache holds it
// by then.
void FollowListener::CreateNotificationsForChanges(FollowController& f, const std::vector<ProfilePtr>&,
                                                   const std::vector<ProfilePtr>& newFollowerUsers) {
    if (!f.isMapLoaded || f.isFirstTimeLoad) return;
    try {
        for (const auto& p : newFollowerUsers) {
            // The empty check is needed because a map entry with an empty userId still gets into
            // the list.
            if (p && !p->userId.empty() && !Holds(f.cachedFollowerUsers, p->userId)) {
                NoticeFor(p->userId, true);
                break;
            }
        }
        // The reverse comparison has its own break, so one snapshot can announce both an arrival
        // and a departure.
        for (const auto& p : f.cachedFollowerUsers) {
            if (p && !p->userId.empty() && !Holds(newFollowerUsers, p->userId)) {
                NoticeFor(p->userId, false);
                break;
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: Error creating notifications: ") + e.what());
    }
}

// The notice and the unread flag are stored before the events fire, so subscribers read the new
// state. The toast comes last and may be missing; the notice stays pending regardless.
void FollowListener::AddNotification(FollowController& f, const FollowNotificationData& notification) {
    f.pendingNotifications.push_back(notification);
    f.hasUnreadFollowChanges = true;
    f.OnFollowNotificationReceived.Invoke(notification);
    f.OnFriendButtonIndicatorChanged.Invoke(true);
    ShowFollowNotification(notification);
}

void FollowListener::ShowFollowNotification(const FollowNotificationData& n) {
    const std::string text = n.isFollowing ? n.username + " " + frame::GameUtils::GetTranslateText("followed_you") + "!"
                                           : n.username + " " + frame::GameUtils::GetTranslateText("unfollowed_you");
    auto* toast = Toast();
    if (!toast) {
        engine::Log::Warn(CLS, "FollowController: Notify.Instance is null, cannot show notification");
        return;
    }
    toast->Show(text);
}

void FollowListener::CreateLikeNotification(FollowController& f, int newLikeCount) {
    try {
        LikeNotificationData n{"unknown", frame::GameUtils::GetTranslateText("someone"), newLikeCount};
        const RecentLikeData* newest = nullptr;
        for (const auto& like : f.recentLikes)
            if (!newest || like.timestamp > newest->timestamp) newest = &like;
        if (newest) {
            // Copied out of the list before the event fires, so a subscriber that changes
            // recentLikes cannot affect the notice. With no recent likes the "unknown" id stays.
            n.userId = newest->userId;
            n.username = newest->username;
        }
        f.OnLikeNotificationReceived.Invoke(n);
        ShowLikeNotification(n);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: Error creating like notification: ") + e.what());
    }
}

// The "unknown" id set by CreateLikeNotification, or an empty name, selects the sentence that
// names nobody.
void FollowListener::ShowLikeNotification(const LikeNotificationData& n) {
    const std::string text = n.userId == "unknown" || n.username.empty()
                                 ? frame::GameUtils::GetTranslateText("someone_liked_your_farm") + "!"
                                 : n.username + " " + frame::GameUtils::GetTranslateText("liked_your_farm") + "!";
    auto* toast = Toast();
    if (!toast) {
        engine::Log::Warn(CLS, "FollowController: Notify.Instance is null, cannot show like notification");
        return;
    }
    toast->Show(text);
}

// Returns a copy, so the caller's list outlives MarkNotificationsAsRead.
std::vector<FollowNotificationData> FollowListener::GetPendingNotifications(const FollowController& f) {
    return f.pendingNotifications;
}

// Sends the false indicator on every call, even with nothing pending, so subscribers must accept
// repeats.
void FollowListener::MarkNotificationsAsRead(FollowController& f) {
    f.hasUnreadFollowChanges = false;
    f.pendingNotifications.clear();
    f.OnFriendButtonIndicatorChanged.Invoke(false);
}

}  // namespace isle::social
