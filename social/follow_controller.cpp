// The follow manager's state, caches and the operations that keep them consistent.
#include "social/follow_controller.h"

#include <algorithm>

#include "data/save/data_controller.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/constants.h"
#include "frame/manager_container.h"
#include "social/follow_cloud.h"
#include "social/follow_profiles.h"
#include "social/social_links.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "FollowController";

std::string FriendId() { return frame::Constants::SpecialID::FRIEND_ID; }

data::GameData* Data() {
    auto* dc = data::DataController::Self();
    return dc ? dc->gameData.get() : nullptr;
}

// Returns the cached pointer itself, so a caller that changes the profile changes the cache. Null
// entries are passed over, and an unknown id gives null.
ProfilePtr FirstWithId(const std::vector<ProfilePtr>& list, const std::string& id) {
    for (const auto& p : list)
        if (p && p->userId == id) return p;
    return nullptr;
}

std::vector<std::string> IdsOf(const std::vector<ProfilePtr>& list) {
    std::vector<std::string> ids;
    for (const auto& p : list)
        if (p) ids.push_back(p->userId);
    return ids;
}

// Moves the friend to the front and keeps the order of the others: [a, b, F, c] becomes [F, a, b,
// c]. A list without the friend is left as it is; none is added.
void FriendFirst(std::vector<std::string>& ids) {
    auto it = std::find(ids.begin(), ids.end(), FriendId());
    if (it != ids.end()) std::rotate(ids.begin(), it, it + 1);
}

std::vector<ProfilePtr> WithFriendFirst(const std::vector<ProfilePtr>& cache) {
    // The result starts with a fresh default profile and leaves out the cached friend entry, so
    // the friend appears once even when the cache holds it too, and the list is never empty.
    std::vector<ProfilePtr> out{std::make_shared<UserProfileData>(DefaultFriendProfile())};
    for (const auto& p : cache)
        if (p && p->userId != FriendId()) out.push_back(p);
    return out;
}
}  // namespace

FollowController::~FollowController() { followListener.Stop(); }

FollowController* FollowController::Registered() { return frame::ManagerContainer::GetManager<FollowController>(); }

// ---- life cycle ---------------------------------------------------------------------------------

void FollowController::Initialize() {
    if (auto& load = SocialLinks::Get().LoadVisitorModeState) load(*this);
    StartRealTimeFollowListener();
    TakeEnableSocialFromRemote();
    // A first run's container starts before remote configuration is active: take the switch again then.
    if (!frame::FirebaseServiceController::Get().hasCompleteInitFirebase) {
        // The controller is handed over as a parameter, not captured. Parameters are copied into
        // the coroutine's own frame, while captures belong to the lambda object, which is gone
        // once this statement ends.
        StartSocialTask(
            [](FollowController* self) -> engine::Task {
                co_await engine::WaitUntil{[] { return frame::FirebaseServiceController::Get().hasCompleteInitFirebase; }};
                // The wait can outlast the controller. The pointer is compared with the registered
                // one before it is used, so a replaced or destroyed controller is not touched.
                if (FollowController::Registered() == self) self->TakeEnableSocialFromRemote();
            }(this),
            CLS);
    }
}

void FollowController::TakeEnableSocialFromRemote() {
    auto& remote = frame::FirebaseServiceController::Get();
    // Without the cloud service the switch stays as constructed.
    if (remote.exists) isEnableSocial = remote.GetEnableSocial();
}

// Ends in one of three ways: nothing to do, the cache filled or the linked listener started for a
// signed-in user, or a retry task while nobody is signed in. It may be called again at any time,
// since an active listener ends the call at once.
void FollowController::StartRealTimeFollowListener() {
    if (followListener.Active()) return;
    // Only a loaded save that says social is locked stops the start. Without game data the call
    // goes on to the sign-in check.
    if (auto* d = Data(); d && !d->hasUnlockedSocial) {
        engine::Log::Info(CLS, "FollowController: User has not unlocked social yet, skipping real-time follow listener");
        return;
    }
    if (FollowCloud::SignedInUserId()) {
        if (auto& internal = SocialLinks::Get().StartRealTimeFollowListenerInternal) internal(*this);
        else InitializeFollowCache();  // the listener itself comes with the live notices
        return;
    }
    StartSocialTask(RetryStartWhenFirebaseReady(), CLS);
}

// One run is one attempt: it waits a second, looks for a user and, failing that, starts the next
// run as a new task. The count lives in firebaseRetryCount, so it carries over from run to run
// until a success or the limit resets it.
engine::Task FollowController::RetryStartWhenFirebaseReady() {
    co_await engine::WaitSeconds{1};
    // Checked straight after the wait and before any member is read, as the controller may have
    // been replaced in the meantime.
    if (Registered() != this) co_return;
    if (FollowCloud::SignedInUserId()) {
        firebaseRetryCount = 0;
        StartRealTimeFollowListener();
        co_return;
    }
    ++firebaseRetryCount;
    if (firebaseRetryCount % LOG_INTERVAL == 0)
        engine::Log::Warn(CLS, "FollowController: Firebase user still not ready after " + std::to_string(firebaseRetryCount) +
                                   " retries. Retrying...");
    if (firebaseRetryCount >= MAX_FIREBASE_RETRY_COUNT) {
        engine::Log::Error(CLS, "FollowController: Firebase user not ready after " + std::to_string(MAX_FIREBASE_RETRY_COUNT) +
                                    " retries. Stopping retry. User may need to login again.");
        // Set back to zero so that a later start, for instance after a new login, again gets the
        // full number of attempts.
        firebaseRetryCount = 0;
        co_return;
    }
    StartSocialTask(RetryStartWhenFirebaseReady(), CLS);
}

void FollowController::ForceRestartRealTimeListener() {
    // The stop has to come first: StartRealTimeFollowListener returns without doing anything while
    // the listener is active.
    followListener.Stop();
    StartRealTimeFollowListener();
    engine::Log::Info(CLS, "FollowController: Force restarted real-time listener after social unlock");
}

void FollowController::InitializeFollowDataOnSocialUnlock() {
    engine::Log::Info(CLS, "FollowController: Initializing follow data on social unlock");
    // The caches are filled on their own account, because the restart that follows may find nobody
    // signed in and only begin to retry.
    InitializeFollowCache();
    ForceRestartRealTimeListener();
    engine::Log::Info(CLS, "FollowController: Follow data initialized successfully on social unlock");
}

// ---- profile caches -----------------------------------------------------------------------------

ProfilePtr FollowController::GetUserProfileFromCache(const std::string& userId) const {
    // For any id that is not empty the result is a profile, if need be a placeholder. The
    // placeholder is not stored, so FindCachedUserProfile still reports the player as unknown.
    if (userId.empty()) return nullptr;
    if (auto p = FindCachedUserProfile(userId)) return p;
    return std::make_shared<UserProfileData>(PlaceholderProfile(userId));
}

// The follow lists are searched before the general cache, so when they hold different objects for
// one player, the entry of the following list wins. Null means unknown, and LikeTask depends on
// that.
ProfilePtr FollowController::FindCachedUserProfile(const std::string& userId) const {
    if (userId.empty()) return nullptr;
    if (auto p = FirstWithId(cachedFollowingUsers, userId)) return p;
    if (auto p = FirstWithId(cachedFollowerUsers, userId)) return p;
    return GetUserProfileFromGeneralCache(userId);
}

ProfilePtr FollowController::GetUserProfileFromGeneralCache(const std::string& userId) const {
    auto it = generalUserCache.find(userId);
    return it == generalUserCache.end() ? nullptr : it->second;
}

// Entries in the follow lists are changed in place, field by field, so whoever holds the pointer
// sees the new values. The general cache takes over the new object instead. A player in no follow
// list is stored in the general cache only.
void FollowController::UpdateUserProfileInCache(const ProfilePtr& profile) {
    if (!profile || profile->userId.empty()) return;
    for (auto* cache : {&cachedFollowingUsers, &cachedFollowerUsers}) {
        auto entry = FirstWithId(*cache, profile->userId);
        // When the caller passes the cached object itself there is nothing to copy.
        if (!entry || entry == profile) continue;
        entry->username = profile->username;
        entry->level = profile->level;
        entry->avatarId = profile->avatarId;
        entry->likes = profile->likes;
        entry->decorScore = profile->decorScore;
        entry->hasUnlockedSocial = profile->hasUnlockedSocial;
    }
    generalUserCache[profile->userId] = profile;
}

// Replaces the general entry and leaves the follow lists alone; use UpdateUserProfileInCache when
// listed entries should change too.
void FollowController::CacheUserProfileInGeneralCache(const ProfilePtr& profile) {
    if (!profile || profile->userId.empty()) return;
    generalUserCache[profile->userId] = profile;
}

void FollowController::ClearUserFromGeneralCache(const std::string& userId) { generalUserCache.erase(userId); }

void FollowController::CacheUserProfileFromInvite(const ProfilePtr& profile) {
    if (!profile || profile->userId.empty()) return;
    UpdateUserProfileInCache(profile);
    CacheUserProfileInGeneralCache(profile);
}

void FollowController::UpdateUserProfilesInCache(const std::vector<ProfilePtr>& profiles) {
    for (const auto& p : profiles) {
        UpdateUserProfileInCache(p);
        CacheUserProfileInGeneralCache(p);
    }
}

void FollowController::UpdateUserProfileFromFirebase(const std::string& userId) {
    // The friend's profile is made locally by DefaultFriendProfile, so no lookup is sent for it.
    if (userId.empty() || userId == FriendId()) return;
    auto& lookup = SocialLinks::Get().GetUserById;
    if (!lookup) {
        engine::Log::Warn(CLS, "FollowController: Failed to get user profile for " + userId + ": the player lookup is not built");
        return;
    }
    lookup(
        userId,
        [userId](const UserProfileData& found) {
            // The answer can come after the controller has gone, so the callbacks hold only the id
            // and ask for the registered controller again.
            auto* self = Registered();
            if (!self) return;
            auto profile = std::make_shared<UserProfileData>(found);
            self->UpdateUserProfileInCache(profile);
            self->CacheUserProfileInGeneralCache(profile);
            // The order is caches, save, event: the save's lists are derived from the caches, and
            // subscribers of the event should find both up to date.
            self->UpdateLocalGameDataFromCache();
            self->OnFollowDataUpdated.Invoke();
        },
        [userId](const std::string& error) {
            engine::Log::Warn(CLS, "FollowController: Failed to get user profile for " + userId + ": " + error);
        });
}

// ---- rebuilds and the save's copy ---------------------------------------------------------------

void FollowController::SyncFollowDataIfNeeded(std::function<void()> success, std::function<void(const std::string&)> fail) {
    // RebuildCaches sets this flag and ClearCache takes it back, so the cloud is read again only
    // after a clear or when no rebuild has worked so far.
    if (isDataLoaded) {
        if (success) success();
        return;
    }
    FollowCloud::Get().SyncFollowDataWithCloud(
        [success] {
            // The sync has changed only the save. The caches are refilled from it before the
            // caller is told, otherwise the caller would still read the old lists.
            if (auto* self = Registered()) self->UpdateCacheFromLocalData();
            if (success) success();
        },
        [fail](const std::string& e) {
            if (fail) fail(e);
        });
}

// Fills the lists from the save's ids. They are emptied first, so a profile survives through the
// general cache, and an id not found there comes back as a placeholder. An id in both lists ends
// as one shared object, because the follower lookup finds the entry just added to the following
// list. Without game data the old lists are kept.
bool FollowController::RebuildCaches() {
    auto* d = Data();
    if (!d) return false;
    cachedFollowingUsers.clear();
    cachedFollowerUsers.clear();
    for (const auto& id : d->followingIds)
        if (!id.empty()) cachedFollowingUsers.push_back(GetUserProfileFromCache(id));
    for (const auto& id : d->followerIds)
        if (!id.empty()) cachedFollowerUsers.push_back(GetUserProfileFromCache(id));
    isDataLoaded = true;
    return true;
}

void FollowController::InitializeFollowCache() {
    if (!Data()) {
        engine::Log::Warn(CLS, "FollowController: GameData is null, cannot initialize cache");
        return;
    }
    RebuildCaches();
}

void FollowController::UpdateCacheFromLocalData() { RebuildCaches(); }

// The reverse of RebuildCaches: here the caches lead and the save's ids and relationships are
// overwritten. Call it after a change to the lists; a list changed only in the save would be lost.
void FollowController::UpdateLocalGameDataFromCache() {
    auto* dc = data::DataController::Self();
    auto* d = Data();
    if (!d) return;
    d->followingIds = IdsOf(cachedFollowingUsers);
    d->followerIds = IdsOf(cachedFollowerUsers);
    FriendFirst(d->followingIds);
    FriendFirst(d->followerIds);
    // Built anew so that players no longer listed disappear. The following pass must run first: a
    // player found again among the followers is then raised to Mutual instead of being entered as
    // a mere Follower.
    d->relationships.clear();
    for (const auto& p : cachedFollowingUsers)
        if (p) d->relationships[p->userId] = data::RelationshipData(p->userId, data::RelationshipType::Following);
    for (const auto& p : cachedFollowerUsers) {
        if (!p) continue;
        auto it = d->relationships.find(p->userId);
        if (it != d->relationships.end()) it->second.type = data::RelationshipType::Mutual;
        else d->relationships[p->userId] = data::RelationshipData(p->userId, data::RelationshipType::Follower);
    }
    dc->SaveData(true);
}

// Changes the cached list first, then lets the save follow and tells the subscribers last.
// Following somebody already listed ends early, with no save and no event; the unfollow branch
// saves and notifies even when the id was not listed.
void FollowController::UpdateCacheAfterFollow(const std::string& targetUserId, bool isFollowing) {
    if (isFollowing) {
        if (FirstWithId(cachedFollowingUsers, targetUserId)) return;
        if (targetUserId == FriendId()) {
            cachedFollowingUsers.insert(cachedFollowingUsers.begin(), std::make_shared<UserProfileData>(DefaultFriendProfile()));
        } else {
            auto known = GetUserProfileFromCache(targetUserId);
            // A cached profile that carries the made-up name counts as unknown. It would otherwise
            // stay in the list as if it were real, and no lookup would be sent for the proper
            // name.
            if (known && !known->username.empty() && known->username != PlaceholderName(targetUserId)) {
                cachedFollowingUsers.push_back(known);
            } else {
                // The placeholder has to be in the list before the lookup starts, because the
                // answer updates existing entries and does not add any.
                cachedFollowingUsers.push_back(std::make_shared<UserProfileData>(PlaceholderProfile(targetUserId)));
                UpdateUserProfileFromFirebase(targetUserId);
            }
        }
    } else {
        auto it = std::find_if(cachedFollowingUsers.begin(), cachedFollowingUsers.end(),
                               [&](const ProfilePtr& p) { return p && p->userId == targetUserId; });
        if (it != cachedFollowingUsers.end()) cachedFollowingUsers.erase(it);
    }
    UpdateLocalGameDataFromCache();
    TriggerFollowStateChanged(targetUserId, isFollowing);
}

// Subscribers interested in one player are called before those that redraw from the lists as a
// whole; both run after the save has been updated.
void FollowController::TriggerFollowStateChanged(const std::string& userId, bool isFollowing) {
    OnFollowStateChanged.Invoke(userId, isFollowing);
    OnFollowDataUpdated.Invoke();
}

// Gives the cached ids as they are. Unlike the profile getters below, it does not add the friend
// when the cache lacks it.
std::vector<std::string> FollowController::GetFollowingUserIds() const { return IdsOf(cachedFollowingUsers); }
std::vector<std::string> FollowController::GetFollowerUserIds() const { return IdsOf(cachedFollowerUsers); }
std::vector<ProfilePtr> FollowController::GetFollowingUserProfiles() const { return WithFriendFirst(cachedFollowingUsers); }
std::vector<ProfilePtr> FollowController::GetFollowerUserProfiles() const { return WithFriendFirst(cachedFollowerUsers); }

std::vector<ProfilePtr> FollowController::GetFollowingFromCache() {
    // An empty list is taken as not loaded yet and the preference copy is tried. If that holds
    // nothing either, the result is simply empty, and the next call tries again.
    if (cachedFollowingUsers.empty()) LoadFollowCacheFromPlayerPrefs();
    return cachedFollowingUsers;
}

std::vector<ProfilePtr> FollowController::GetFollowerFromCache() {
    if (cachedFollowerUsers.empty()) LoadFollowCacheFromPlayerPrefs();
    return cachedFollowerUsers;
}

bool FollowController::IsFollowingUser(const std::string& targetUserId) {
    // The friend counts as followed whatever the cache holds, so this answer needs no loading.
    if (targetUserId == FriendId()) return true;
    if (cachedFollowingUsers.empty()) LoadFollowCacheFromPlayerPrefs();
    return FirstWithId(cachedFollowingUsers, targetUserId) != nullptr;
}

std::string FollowController::GetDisplayName() const {
    if (!visitedFriendProfile) return "Unknown User";
    if (!visitedFriendProfile->username.empty()) return visitedFriendProfile->username;
    // A nameless profile is shown by the first six characters of its id: "abcdefghi" gives
    // "Playerabcdef". A shorter id is used whole.
    return "Player" + visitedFriendProfile->userId.substr(0, 6);
}

// Keeps the followers of the visited player apart from the own cachedFollowerUsers. Their profiles
// still go into the general cache, so later lookups by id find them.
void FollowController::UpdateFriendFollowerCache(const std::string& friendUserId, const std::vector<ProfilePtr>& followerUsers) {
    if (friendUserId.empty()) return;
    visitedFriendFollowers = followerUsers;
    for (const auto& p : followerUsers)
        if (p && !p->userId.empty()) CacheUserProfileInGeneralCache(p);
    OnFollowDataUpdated.Invoke();
}

// ---- preference copy ----------------------------------------------------------------------------

void FollowController::SaveFollowCacheToPlayerPrefs() {
    auto& prefs = engine::Runtime::Current().prefs();
    // An empty cache is written as well and replaces the list stored before, so old entries do not
    // come back with the next load. Both keys are set first and then saved together.
    auto write = [&](const char* key, const std::vector<ProfilePtr>& cache) {
        UserProfileDataList list;
        for (const auto& p : cache)
            if (p) list.users.push_back(*p);
        prefs.SetString(key, engine::WriteJson(list));
    };
    write(FOLLOWING_CACHE_KEY, cachedFollowingUsers);
    write(FOLLOWER_CACHE_KEY, cachedFollowerUsers);
    if (!prefs.Save()) engine::Log::Error(CLS, "FollowController: Failed to save follow cache to PlayerPrefs: the store could not be written");
}

void FollowController::LoadFollowCacheFromPlayerPrefs() {
    auto& prefs = engine::Runtime::Current().prefs();
    for (auto [key, cache] : {std::pair{FOLLOWING_CACHE_KEY, &cachedFollowingUsers}, std::pair{FOLLOWER_CACHE_KEY, &cachedFollowerUsers}}) {
        // A key that is missing or holds an empty text leaves its list as it is; it does not empty
        // it.
        if (!prefs.HasKey(key)) continue;
        const std::string text = prefs.GetString(key);
        if (text.empty()) continue;
        std::string why;
        const auto doc = engine::TryParseBoundedJson<nlohmann::ordered_json>(text, &why);
        // Covers text that did not parse as well as text of another shape. `why` is filled only
        // for the first, which is why the message below has a wording of its own for the second.
        if (!doc.is_object() || !doc.contains("users") || !doc["users"].is_array()) {
            engine::Log::Error(CLS, "FollowController: Failed to load follow cache from PlayerPrefs: " +
                                        (why.empty() ? std::string(key) + " holds no list of users" : why));
            return;
        }
        UserProfileDataList list = doc.get<UserProfileDataList>();
        // The new list is built aside and moved in as a whole, so the cache is replaced only once
        // every stored profile has been converted.
        std::vector<ProfilePtr> loaded;
        for (auto& u : list.users) loaded.push_back(std::make_shared<UserProfileData>(std::move(u)));
        *cache = std::move(loaded);
    }
}

// ---- likes --------------------------------------------------------------------------------------

void FollowController::UpdateUserLikeStatus(const std::string& targetUserId, bool isLiked) {
    // The like is kept twice, as a map entry and in the list, and both are changed together
    // because IsLikingFarm accepts either. An id is listed once at most; taking a like back leaves
    // a false entry in the map.
    userLikeStatus[targetUserId] = isLiked;
    auto it = std::find(likedUsers.begin(), likedUsers.end(), targetUserId);
    if (isLiked && it == likedUsers.end()) likedUsers.push_back(targetUserId);
    if (!isLiked && it != likedUsers.end()) likedUsers.erase(it);
}

void FollowController::UpdateUserLikesOnly(const std::string& userId, int newLikes) {
    if (userId.empty()) return;
    // The three places may hold separate objects for the same player, so each is set. Where they
    // share one, setting it again does no harm, since the value is the new total and not a
    // difference.
    if (auto p = FirstWithId(cachedFollowingUsers, userId)) p->likes = newLikes;
    if (auto p = FirstWithId(cachedFollowerUsers, userId)) p->likes = newLikes;
    if (auto p = GetUserProfileFromGeneralCache(userId)) p->likes = newLikes;
}

// Takes a difference, not a total: with 10 likes, adding 3 gives 13 and adding -1 gives 9.
void FollowController::UpdateCurrentUserLikes(int likesToAdd) {
    currentUserLikes += likesToAdd;
    OnFollowDataUpdated.Invoke();  // a throwing subscriber is logged by the event
}

bool FollowController::IsLikingFarm(const std::string& targetUserId) const {
    if (std::find(likedUsers.begin(), likedUsers.end(), targetUserId) != likedUsers.end()) return true;
    auto it = userLikeStatus.find(targetUserId);
    return it != userLikeStatus.end() && it->second;
}

// ---- clearing -----------------------------------------------------------------------------------

void FollowController::ClearLikeData() {
    currentUserLikes = 0;
    likedUsers.clear();
    userLikeStatus.clear();
    recentLikes.clear();
}

// The clearing of the save comes last because it ends in UpdateCacheAfterClear, which puts the
// friend back into both lists. Cleared in another order, the lists would end up empty. The two
// flags make the next sync read the cloud and hold back writes that are not forced.
void FollowController::ClearCache() {
    cachedFollowingUsers.clear();
    cachedFollowerUsers.clear();
    generalUserCache.clear();
    isDataLoaded = false;
    isFirstTimeLoad = true;
    ClearLikeData();
    ClearFollowDataInGameData();
}

void FollowController::ClearFollowDataInGameData() {
    if (auto* d = Data()) {
        // A cleared save is not an empty one: it keeps the friend in both lists, related as
        // Mutual.
        d->followingIds = {FriendId()};
        d->followerIds = {FriendId()};
        d->relationships.clear();
        d->relationships[FriendId()] = data::RelationshipData(FriendId(), data::RelationshipType::Mutual);
        data::DataController::Self()->SaveData(true);
    }
    // Runs with or without game data, so the caches are reset even when there is no save to clear.
    UpdateCacheAfterClear();
}

void FollowController::UpdateCacheAfterClear() {
    cachedFollowingUsers.clear();
    cachedFollowerUsers.clear();
    // Both lists get the same object, so a change to the friend's profile made through one list
    // shows in the other.
    auto friendProfile = std::make_shared<UserProfileData>(DefaultFriendProfile());
    cachedFollowingUsers.push_back(friendProfile);
    cachedFollowerUsers.push_back(friendProfile);
    OnFollowDataUpdated.Invoke();
}

// Clears everything and answers at once; it does not fetch anything itself. The reload comes with
// the next SyncFollowDataIfNeeded, which finds isDataLoaded false.
void FollowController::ForceRefreshCache(std::function<void()> success, std::function<void(const std::string&)>) {
    ClearCache();
    if (success) success();
}

// ---- cloud sync triggers ------------------------------------------------------------------------

bool FollowController::HasFollowChangesToSync() const {
    auto* d = Data();
    if (!d) return false;
    // Nothing is compared with the cloud: any id besides the friend counts as a change. Following
    // [F] with followers [F, a] gives true, while [F] in both gives false, so a freshly cleared
    // save is not written over the cloud lists.
    auto other = [](const std::vector<std::string>& ids) {
        return std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return id != FriendId(); });
    };
    return other(d->followingIds) || other(d->followerIds);
}

void FollowController::WriteFollowDataToCloudWhenNeeded() {
    if (!FollowCloud::SignedInUserId() || !HasFollowChangesToSync()) return;
    FollowCloud::Get().SyncFollowDataWithNewFormat(
        [] { engine::Log::Info(CLS, "FollowController: Successfully wrote follow data to cloud"); },
        [](const std::string& e) { engine::Log::Warn(CLS, "FollowController: Failed to write follow data to cloud: " + e); });
}

void FollowController::SyncUpdatedFollowDataToFirestore(bool force) {
    const auto user = FollowCloud::SignedInUserId();
    if (!user) {
        engine::Log::Warn(CLS, "FollowController: Cannot sync to Firestore - user not logged in");
        return;
    }
    // After ClearCache the lists hold only the friend, and writing them would replace the
    // "following" array in the cloud with that. Hence an ordinary call is dropped while the flag
    // is set, and only a forced one goes through.
    if (isFirstTimeLoad && !force) return;
    FollowCloud::Get().SyncFollowDataWithNewFormat(
        [id = *user] { engine::Log::Info(CLS, "FollowController: Successfully synced updated follow data to Firestore for user: " + id); },
        [id = *user](const std::string& e) {
            engine::Log::Warn(CLS, "FollowController: Failed to sync follow data to Firestore for user " + id + ": " + e);
        });
}

}  // namespace isle::social
