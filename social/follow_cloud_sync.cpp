// The follow lists kept in step with the player's own Follows document: the start-up read and merge,
// the whole-array rewrite in the new format, the older readers and the membership queries.
#include <algorithm>

#include "data/save/data_controller.h"
#include "engine/log.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"
#include "social/follow_profiles.h"
#include "social/social_links.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "FirebaseServiceController";
using data::RelationshipData;
using data::RelationshipType;

std::string Why(const hosted::CloudError& e) { return e.inner.empty() ? e.message : e.message + ": " + e.inner; }

void Say(const FollowCloud::Text& f, const std::string& text) {
    if (f) f(text);
}

std::string FriendId() { return frame::Constants::SpecialID::FRIEND_ID; }

// Null when there is no data controller or it holds no game data. The pointer is not owned, so
// callbacks that run later ask again instead of keeping it.
data::GameData* Data() {
    auto* dc = data::DataController::Self();
    return dc ? dc->gameData.get() : nullptr;
}

// One follow array of the document into `ids`: profile maps (their profiles cached) and the old
// format's bare ids, side by side where new followers joined an old array. False when it is no array.
bool ReadFollowArray(const hosted::DocumentSnapshot& doc, const char* field, std::vector<std::string>& ids) {
    // A missing field reads as an empty list and counts as success; only a field that is present
    // with another type makes the caller give up.
    if (!doc.Has(field)) return true;
    const auto& array = doc.fields[field];
    if (!array.is_array()) return false;
    auto* follow = FollowController::Registered();
    for (const auto& e : array) {
        // An old-format entry brings an id but no profile. For example ["a", {map of b}] adds both
        // a and b to `ids`, yet only b's profile reaches the general cache. Empty ids are dropped.
        if (e.is_string()) {
            if (!e.get<std::string>().empty()) ids.push_back(e.get<std::string>());
            continue;
        }
        // A map that yields no profile is skipped by itself and does not spoil the rest of the
        // array.
        auto profile = ProfileFromFollowMap(e);
        if (!profile) continue;
        ids.push_back(profile->userId);
        if (follow) follow->CacheUserProfileInGeneralCache(std::make_shared<UserProfileData>(*profile));
    }
    return true;
}

CloudJson SyncMapsOf(const std::vector<ProfilePtr>& profiles) {
    CloudJson maps = CloudJson::array();
    for (const auto& p : profiles)
        if (p) maps.push_back(SyncMapOf(*p));
    return maps;
}
}  // namespace

// Having no document yet is not an error: the local lists are kept and `success` is called just as
// after a merge.
void FollowCloud::ReadFollowDataFromCloudIfNeeded(Nothing success, Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    auto read = store->Get(COLLECTION, *uid);
    read.WhenEnded([success, failure](const auto& read) {
        if (!read.IsCompleted()) {
            const std::string why = read.IsFaulted() ? Why(read.Error()) : std::string("cancelled");
            engine::Log::Warn(CLS, "FirebaseServiceController: Failed to read cloud follow data: " + why);
            return Say(failure, "Failed to read cloud follow data: " + why);
        }
        if (read.Result().exists) {
            FollowCloud::Get().MergeCloudFollowDataWithLocal(read.Result());
        } else {
            engine::Log::Info(CLS, "FirebaseServiceController: No cloud follow data found, using local data only");
        }
        if (success) success();
    });
}

// Both arrays are read before either is handed to the save, so a "follower" field of the wrong
// type also keeps a good "following" list from being merged. Profiles met on the way are already
// in the general cache by then.
void FollowCloud::MergeCloudFollowDataWithLocal(const hosted::DocumentSnapshot& snapshot) {
    std::vector<std::string> cloudFollowing, cloudFollowers;
    for (auto [field, ids] : {std::pair{"following", &cloudFollowing}, std::pair{"follower", &cloudFollowers}}) {
        if (!ReadFollowArray(snapshot, field, *ids)) {
            engine::Log::Error(CLS, std::string("FirebaseServiceController: Exception merging cloud follow data: \"") + field +
                                        "\" is not a list");
            return;
        }
    }
    if (auto* dc = data::DataController::Self()) dc->MergeFollowLists(cloudFollowing, cloudFollowers);
    // The follower cache now stands for this version of the document.
    followerCacheVersion = snapshot.version;
    if (auto* follow = FollowController::Registered()) follow->OnFollowDataSynced();
    engine::Log::Info(CLS, "FirebaseServiceController: Successfully merged cloud follow data with local data");
}

// Writes the lists from the controller's caches, not from the save. It first tries both arrays
// under a version condition and falls back to "following" alone, the array other players do not
// add themselves to.
void FollowCloud::SyncFollowDataWithNewFormat(Nothing success, Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    auto* follow = FollowController::Registered();
    if (!follow) return Say(failure, "FollowController không tồn tại");
    // These getters put the default friend profile first, so neither array is ever written empty.
    // The maps are built here, before the first commit, so the fallback writes the same
    // "following" as the first attempt.
    const CloudJson following = SyncMapsOf(follow->GetFollowingUserProfiles());
    const CloudJson follower = SyncMapsOf(follow->GetFollowerUserProfiles());
    // Shared by both ways of writing and copied into their callbacks, so the caller gets the same
    // texts whichever of the two commits ends the operation.
    auto finish = [success, failure](const hosted::CloudResult<hosted::Done>& write) {
        if (write.IsCompleted()) {
            if (success) success();
            return;
        }
        const std::string text = "Failed to sync follow data: " + (write.IsFaulted() ? Why(write.Error()) : std::string());
        engine::Log::Warn(CLS, text);
        Say(failure, text);
    };
    // Everything is captured by value and the store is fetched again, because this may run from
    // the callback of the first commit, long after the locals of this method are gone.
    auto followingAlone = [uid = *uid, following, finish] {
        auto* s = Store();
        if (!s) return;
        hosted::WriteBatch batch;
        // Only "following" is named, so the "follower" array in the cloud stays as other players
        // have left it.
        batch.Update(COLLECTION, uid, {{"following", following}});
        auto write = s->Commit(std::move(batch));
        write.WhenEnded([finish](const hosted::CloudResult<hosted::Done>& write) { finish(write); });
    };
    // Other players add themselves to "follower" at any time: it is rewritten only while the document
    // is still the one the follower cache was read from.
    if (!followerCacheVersion) return followingAlone();
    hosted::WriteBatch batch;
    // Update returns the write it added, and the condition is set on that. Say the cache was read
    // at version 7 and a new follower has since moved the document to 8: the commit is refused as
    // a whole and that follower is not overwritten.
    batch.Update(COLLECTION, *uid, {{"following", following}, {"follower", follower}}).ifVersion = *followerCacheVersion;
    auto write = store->Commit(std::move(batch));
    write.WhenEnded([finish, followingAlone](const hosted::CloudResult<hosted::Done>& write) {
        // A recorded version serves for one rewrite, whatever its outcome. Until
        // MergeCloudFollowDataWithLocal records another one, further syncs write "following"
        // alone.
        FollowCloud::Get().followerCacheVersion.reset();
        // The conflict is recognised by the exact text of the error. If the service worded it
        // differently, a version conflict would be reported as a failure and "following" would not
        // be written.
        if (write.IsFaulted() && write.Error().message == "isle-cloud answered 409") return followingAlone();
        finish(write);
    });
}

// Unlike the start-up merge, this replaces the save's lists and relationships with those of the
// cloud. FollowController::SyncFollowDataIfNeeded relies on that and refills its caches from the
// save afterwards.
void FollowCloud::SyncFollowDataWithCloud(Nothing success, Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    if (!Data()) return Say(failure, "Game data không tồn tại");
    auto read = store->Get(COLLECTION, *uid);
    read.WhenEnded([success, failure](const auto& read) {
        // The save is written before the controller is told and the caller is answered, so both
        // find the new lists in place.
        auto done = [success] {
            if (auto* dc = data::DataController::Self()) dc->SaveData(true);
            if (auto* follow = FollowController::Registered()) follow->OnFollowDataSynced();
            if (success) success();
        };
        if (!read.IsCompleted()) return Say(failure, "Failed to get follow document: " + (read.IsFaulted() ? Why(read.Error()) : std::string()));
        // The game data was there when the read began, but it may have been released before the
        // answer came, so it is fetched and tested a second time.
        auto* d = Data();
        if (!d) return Say(failure, "Exception processing follow document: Game data không tồn tại");
        const auto& doc = read.Result();
        // Without a cloud document there is nothing to replace the local lists with; they stay as
        // they are while the first document is requested.
        if (!doc.exists) {
            FollowCloud::Get().CreateInitialFollowsDocument();
            return done();
        }
        using Ids = std::optional<std::vector<std::string>>;
        // A missing field becomes an empty list, whereas a present field that cannot be read as a
        // list of texts leaves the optional empty. The check that follows needs this difference to
        // tell "no follows yet" from damaged data.
        const Ids following = doc.Has("following") ? doc.GetListOfTexts("following") : Ids(std::vector<std::string>{});
        const Ids follower = doc.Has("follower") ? doc.GetListOfTexts("follower") : Ids(std::vector<std::string>{});
        if (!following || !follower)
            return Say(failure, "Exception processing follow document: the follow arrays are not lists of user ids");
        // Nothing is cleared until both arrays have been read, so a document that cannot be used
        // leaves the player's lists untouched.
        d->followingIds.clear();
        d->followerIds.clear();
        d->relationships.clear();
        for (const auto& id : *following) {
            if (id.empty()) continue;
            d->followingIds.push_back(id);
            d->relationships[id] = RelationshipData(id, RelationshipType::Following);
        }
        // The followers come second so that an id already marked Following can be raised to
        // Mutual. With following [a, b] and follower [b, c], a ends as Following, b as Mutual and
        // c as Follower.
        for (const auto& id : *follower) {
            if (id.empty()) continue;
            d->followerIds.push_back(id);
            auto it = d->relationships.find(id);
            if (it != d->relationships.end()) it->second.type = RelationshipType::Mutual;
            else d->relationships[id] = RelationshipData(id, RelationshipType::Follower);
        }
        const std::string f = FriendId();
        // Taking out every copy of the friend's id and inserting one at the front gives each list
        // exactly one, whether the cloud had none or several: [a, F, F] becomes [F, a].
        for (auto* ids : {&d->followingIds, &d->followerIds}) {
            const bool had = std::find(ids->begin(), ids->end(), f) != ids->end();
            std::erase(*ids, f);
            ids->insert(ids->begin(), f);
            if (!had && !d->relationships.count(f))
                d->relationships[f] = RelationshipData(f, ids == &d->followingIds ? RelationshipType::Following : RelationshipType::Follower);
        }
        done();
    });
}

void FollowCloud::GetListUsers(const char* field, std::function<void(const std::vector<ui::UserProfileData>&)> success,
                               Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    auto read = store->Get(COLLECTION, *uid);
    // The field name is copied into a string because the callback runs later and a bare pointer
    // would depend on the caller's storage still being there.
    const std::string name = field;
    read.WhenEnded([name, success, failure](const auto& read) {
        if (!read.IsCompleted()) return Say(failure, "Failed to get follow document: " + (read.IsFaulted() ? Why(read.Error()) : std::string()));
        const auto& doc = read.Result();
        if (!doc.exists || !doc.Has(name)) {
            if (success) success({});
            return;
        }
        const auto ids = doc.GetListOfTexts(name);
        if (!ids) return Say(failure, "Exception processing follow document: \"" + name + "\" is not a list of user ids");
        if (ids->empty()) {
            if (success) success({});
            return;
        }
        // Several players at once are the player lookup's.
        auto& lookup = SocialLinks::Get().GetUserById;
        if (!lookup) return Say(failure, "Exception processing follow document: the player lookup is not built");
        // The counter starts at the full number before the first lookup, so a lookup that answers
        // at once cannot end the list early. A failed one counts down as well: of three ids with
        // one failure, `success` gets two profiles. They come in the order of the answers, not of
        // the ids.
        auto left = std::make_shared<size_t>(ids->size());
        auto out = std::make_shared<std::vector<ui::UserProfileData>>();
        for (const auto& id : *ids) {
            lookup(
                id,
                [left, out, success](const ui::UserProfileData& p) {
                    out->push_back(p);
                    if (--*left == 0 && success) success(*out);
                },
                [left, out, success](const std::string&) {
                    if (--*left == 0 && success) success(*out);
                });
        }
    });
}

void FollowCloud::GetFollowingUsers(std::function<void(const std::vector<ui::UserProfileData>&)> success, Text failure) {
    GetListUsers("following", std::move(success), std::move(failure));
}

void FollowCloud::GetFollowerUsers(std::function<void(const std::vector<ui::UserProfileData>&)> success, Text failure) {
    GetListUsers("follower", std::move(success), std::move(failure));
}

// Asks the save's list, not the controller's caches. A change made in the caches shows here only
// after UpdateLocalGameDataFromCache has copied it over.
bool FollowCloud::IsFollowingUser(const std::string& targetUserId) const {
    auto* d = Data();
    return d && std::find(d->followingIds.begin(), d->followingIds.end(), targetUserId) != d->followingIds.end();
}

bool FollowCloud::IsFollowedByUser(const std::string& targetUserId) const {
    auto* d = Data();
    return d && std::find(d->followerIds.begin(), d->followerIds.end(), targetUserId) != d->followerIds.end();
}

// Worked out from the two id lists; the type stored in `relationships` is not consulted.
bool FollowCloud::IsMutualFollow(const std::string& targetUserId) const {
    return IsFollowingUser(targetUserId) && IsFollowedByUser(targetUserId);
}

}  // namespace isle::social
