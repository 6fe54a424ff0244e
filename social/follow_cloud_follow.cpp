// Follow and unfollow in the cloud: the local lists change first, both players' Follows documents
// change in one batch, and a failed commit undoes the local change.
#include <algorithm>

#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "frame/time_manager.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"

namespace isle::social {
namespace {
using hosted::FieldTransform;
using data::RelationshipData;
using data::RelationshipType;

// Message "denied" with inner text "quota" gives "denied: quota"; without inner text the message
// stands alone, with no trailing colon.
std::string Why(const hosted::CloudError& e) { return e.inner.empty() ? e.message : e.message + ": " + e.inner; }

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Callbacks are optional, so they are called through here; calling an empty std::function directly
// would throw.
void Say(const FollowCloud::Text& f, const std::string& text) {
    if (f) f(text);
}

// The tasks below call this after their commit has completed, so a follow that may still be undone
// is not written by them to the save.
void SaveWithMap() {
    if (auto* dc = data::DataController::Self()) dc->SaveData(true);
}

void LogFollow(const std::string& target, const char* action) {
    if (auto* c = cloud::FirebaseServiceController::Instance()) c->LogFollowUser(target, action);
}
void LogLike(const std::string& target) {
    if (auto* c = cloud::FirebaseServiceController::Instance()) c->LogLikeFarm(target, "like");
}

// Whether the player follows the target: during a visit the own lists live in the follow cache.
bool Follows(const data::GameData& d, const std::string& target) {
    auto* follow = FollowController::Registered();
    // Both conditions are needed: without a registered controller there is no cache to ask, and
    // the list in the record is used even during a visit.
    if (follow && follow->isVisitorMode) return follow->IsFollowingUser(target);
    return Holds(d.followingIds, target);
}
}  // namespace

void FollowCloud::RemoveUserFromArrayByUserId(const std::string& documentId, const std::string& arrayField,
                                              const std::string& userIdToRemove, hosted::WriteBatch& batch) {
    // The match is on "userId" alone, so an entry written with an older name or level is still
    // found. Nothing is sent yet; the removal takes effect with the caller's commit.
    batch.Merge(COLLECTION, documentId, CloudJson::object(),
                {FieldTransform::RemoveMapsByKey(arrayField, "userId", userIdToRemove)});
}

void FollowCloud::FollowUser(const std::string& targetUserId, Text success, Text failure) {
    const auto uid = SignedInUserId();
    // The checks run before any list is touched, so a refusal has nothing to undo. Sign-in comes
    // first because the comparison with the own id needs it.
    if (!uid || !Store()) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    if (targetUserId.empty()) return Say(failure, "Target user ID không được để trống");
    // Following oneself would put the player's own map into both arrays and aim both halves of the
    // batch at one document.
    if (targetUserId == *uid) return Say(failure, "Không thể follow chính mình");
    auto* dc = data::DataController::Self();
    if (!dc || !dc->gameData) return Say(failure, "Game data không tồn tại");
    if (Follows(*dc->gameData, targetUserId)) return Say(failure, "Đã follow user này rồi");
    if (!StartSocialTask(FollowTask(targetUserId, success, failure), "FollowUser"))
        Say(failure, "Exception following user: no task host");
}

engine::Task FollowCloud::FollowTask(std::string target, Text success, Text failure) {
    // FollowUser has checked the controller and the record. The copied pointer keeps the later
    // undo on the record that was changed here, even if the controller is given another one during
    // the wait.
    auto data = data::DataController::Self()->gameData;
    // During a visit FollowUser asked the follow cache, which can differ from this list. A target
    // already listed is answered as a success and not written again; this also keeps the id from
    // being listed twice, which the undo relies on.
    if (Holds(data->followingIds, target)) {
        engine::Log::Warn("FollowUser", "FollowUser: User " + target + " is already being followed");
        Say(success, "User " + target + " is already being followed");
        co_return;
    }
    // A like given earlier goes along in the same batch as a "likedUsers" entry. It is a union, so
    // an id already in the array is not doubled.
    const bool liked = IsLikingFarm(target);
    // The list changes before the first wait, so a second request made while the commit runs
    // already finds the target there.
    data->followingIds.push_back(target);
    data->relationships[target] = RelationshipData(target, RelationshipType::Following);

    const std::string uid = SignedInUserId().value_or("");
    // This map becomes the player's entry in the target's "follower" array; during a visit it is
    // taken from the backup of the own save.
    const CloudJson own = GetCurrentUserProfileForFirestore();
    std::optional<CloudJson> targetMap;
    GetTargetUserProfileForFirestoreAsync(target, [&targetMap](const CloudJson& m) { targetMap = m; });
    // The getter usually has called back by now and no frame is lost. The lambda writes into a
    // local of this coroutine, which stays alive during the wait.
    if (!targetMap) co_await engine::WaitUntil{[&targetMap] { return targetMap.has_value(); }};

    hosted::WriteBatch batch;
    // Both halves are merges, so neither document has to exist beforehand. They share one batch:
    // the target cannot gain a follower without the player's own "following" entry being written
    // too.
    std::vector<FieldTransform> mine{FieldTransform::Union("following", CloudJson::array({*targetMap}))};
    if (liked) mine.push_back(FieldTransform::Union("likedUsers", CloudJson::array({target})));
    batch.Merge(COLLECTION, uid, CloudJson::object(), std::move(mine));
    batch.Merge(COLLECTION, target, CloudJson::object(), {FieldTransform::Union("follower", CloudJson::array({own}))});
    auto* store = Store();
    // Both branches below must give this result an outcome, or the wait would never end. Without a
    // store it is faulted by hand, so a lost connection takes the same undo path as a refused
    // commit.
    hosted::CloudResult<hosted::Done> commit;
    if (store) commit = store->Commit(std::move(batch));
    else commit.Fault({"isle-cloud is not connected", ""});
    co_await engine::WaitUntil{[&commit] { return commit.Ended(); }};

    if (commit.IsCompleted()) {
        SaveWithMap();
        if (auto* follow = FollowController::Registered()) follow->UpdateCacheAfterFollow(target, true);
        LogFollow(target, "follow");
        Say(success, "Đã follow user " + target + " thành công");
        co_return;
    }
    // The id was absent before this task added it, so erasing every match brings the list back to
    // its former content.
    std::erase(data->followingIds, target);
    data->relationships.erase(target);
    // A commit can end without being completed or faulted. There is no error to read then, and the
    // reason stays empty.
    Say(failure, "Không thể follow user: " + (commit.IsFaulted() ? Why(commit.Error()) : std::string()));
}

void FollowCloud::UnfollowUser(const std::string& targetUserId, Text success, Text failure) {
    const auto uid = SignedInUserId();
    if (!uid || !Store()) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    auto* dc = data::DataController::Self();
    if (!dc || !dc->gameData) return Say(failure, "Game data không tồn tại");
    // No separate test for an empty or own id is made: whatever is not followed is refused here.
    if (!Follows(*dc->gameData, targetUserId)) return Say(failure, "Chưa follow user này");
    if (!StartSocialTask(UnfollowTask(targetUserId, success, failure), "UnfollowUser"))
        Say(failure, "Exception unfollowing user: no task host");
}

engine::Task FollowCloud::UnfollowTask(std::string target, Text success, Text failure) {
    auto data = data::DataController::Self()->gameData;
    // The entry leaves the local list before the commit, as the mirror image of FollowTask; the
    // failure path at the end puts it back.
    std::erase(data->followingIds, target);
    data->relationships.erase(target);

    const std::string uid = SignedInUserId().value_or("");
    hosted::WriteBatch batch;
    // The own document must exist: an update of a missing one fails the whole batch.
    batch.Update(COLLECTION, uid, CloudJson::object(),
                 {FieldTransform::Remove("following", CloudJson::array({GetTargetUserProfileForFirestore(target)}))});
    // Here the roles are swapped: the document is the target's and the id removed is the player's.
    // It goes into the same batch, so both documents change or neither does.
    RemoveUserFromArrayByUserId(target, "follower", uid, batch);
    auto* store = Store();
    hosted::CloudResult<hosted::Done> commit;
    if (store) commit = store->Commit(std::move(batch));
    else commit.Fault({"isle-cloud is not connected", ""});
    co_await engine::WaitUntil{[&commit] { return commit.Ended(); }};

    if (commit.IsCompleted()) {
        SaveWithMap();
        // The cache follows the commit, not the request, so a failed unfollow leaves it untouched.
        if (auto* follow = FollowController::Registered()) follow->UpdateCacheAfterFollow(target, false);
        LogFollow(target, "unfollow");
        Say(success, "Đã unfollow user " + target);
        co_return;
    }
    const std::string why = commit.IsFaulted() ? Why(commit.Error()) : std::string();
    engine::Log::Error("UnfollowUser", "UnfollowUser: Failed to unfollow " + target + ": " + why);
    // Listed again, at the end: the next rebuild puts the order right.
    data->followingIds.push_back(target);
    data->relationships[target] = RelationshipData(target, RelationshipType::Following);
    Say(failure, "Không thể unfollow user: " + why);
}

// "both" has a task of its own instead of calling the other two, so that follow and like land in
// one batch and give one answer. Any other word is refused before something changes.
void FollowCloud::PerformLikeOrFollowAction(const std::string& targetUserId, const std::string& action, Text success,
                                            Text failure) {
    if (action == "like") return LikeFarm(targetUserId, success, failure);
    if (action == "follow") return FollowUser(targetUserId, success, failure);
    if (action != "both") return Say(failure, "Invalid action: " + action);
    if (!StartSocialTask(LikeAndFollowTask(targetUserId, success, failure), "PerformLikeOrFollowAction"))
        Say(failure, "Không thể thực hiện action: no task host");
}

engine::Task FollowCloud::LikeAndFollowTask(std::string target, Text success, Text failure) {
    auto* dc = data::DataController::Self();
    auto data = dc ? dc->gameData : nullptr;
    if (!data) {
        Say(failure, "Game data không tồn tại");
        co_return;
    }
    auto* follow = FollowController::Registered();
    // Both flags are read once, before the local change, and decide everything after it: batch,
    // undo, cache, log and wording. Asking again later could give the state this task itself has
    // made. With following false and liked true, for example, just the follow is written and the
    // message says "follow".
    const bool following = follow && follow->IsFollowingUser(target);
    const bool liked = IsLikingFarm(target);
    if (following && liked) {
        Say(success, "User " + target + " đã được follow và like");
        co_return;
    }
    if (!following) {
        data->followingIds.push_back(target);
        data->relationships[target] = RelationshipData(target, RelationshipType::Following);
    }
    const std::string uid = SignedInUserId().value_or("");
    const std::string name = data->username.empty() ? std::string("Unknown User") : data->username;
    CloudJson own = CloudJson::object();
    own["userId"] = uid;
    own["username"] = name;
    own["level"] = data->level;
    own["avatarId"] = data->avatarId.empty() ? std::string("1") : data->avatarId;
    own["decorScore"] = data->decorScore;
    CloudJson likeEntry = CloudJson::object();
    likeEntry["userId"] = uid;
    likeEntry["username"] = name;
    likeEntry["timestamp"] = frame::TimeManager::UnixTimeNow();
    std::optional<CloudJson> targetMap;
    GetTargetUserProfileForFirestoreAsync(target, [&targetMap](const CloudJson& m) { targetMap = m; });
    if (!targetMap) co_await engine::WaitUntil{[&targetMap] { return targetMap.has_value(); }};

    hosted::WriteBatch batch;
    // At least one flag is false at this point, since the case of both being true has returned
    // above. Each list therefore gets at least one transform, and both documents are part of the
    // batch.
    std::vector<FieldTransform> mine, theirs;
    if (!following) mine.push_back(FieldTransform::Union("following", CloudJson::array({*targetMap})));
    if (!liked) mine.push_back(FieldTransform::Union("likedUsers", CloudJson::array({target})));
    if (!mine.empty()) batch.Merge(COLLECTION, uid, CloudJson::object(), std::move(mine));
    if (!following) theirs.push_back(FieldTransform::Union("follower", CloudJson::array({own})));
    if (!liked) {
        // The recent list is capped at 5 entries with the new one in front, while the counter
        // below it goes on rising: a sixth like keeps five entries and makes "likes" 6. The store
        // does the increment, so likes from two players at once both count.
        theirs.push_back(FieldTransform::Prepend("recentLikes", likeEntry, RECENT_LIKES_KEPT));
        theirs.push_back(FieldTransform::Increment("likes", 1));
    }
    if (!theirs.empty()) batch.Update(COLLECTION, target, CloudJson::object(), std::move(theirs));
    auto* store = Store();
    hosted::CloudResult<hosted::Done> commit;
    if (store) commit = store->Commit(std::move(batch));
    else commit.Fault({"isle-cloud is not connected", ""});
    co_await engine::WaitUntil{[&commit] { return commit.Ended(); }};

    if (commit.IsCompleted()) {
        SaveWithMap();
        if (auto* f = FollowController::Registered()) {
            // Each half is passed on just when this task did it, so a like that existed before is
            // neither marked nor logged a second time.
            if (!following) f->UpdateCacheAfterFollow(target, true);
            if (!liked) f->UpdateUserLikeStatus(target, true);
        }
        if (!following) LogFollow(target, "follow");
        if (!liked) LogLike(target);
        const char* word = !following && !liked ? "follow và like" : !following ? "follow" : "like";
        Say(success, std::string("Đã ") + word + " user " + target + " thành công");
        co_return;
    }
    // The follow is the one part changed locally before the commit; the like status is set after
    // it, so a failed like has nothing to take back. A target followed before this task must stay
    // listed, hence the test.
    if (!following) {
        std::erase(data->followingIds, target);
        data->relationships.erase(target);
    }
    Say(failure, "Không thể thực hiện action: " + (commit.IsFaulted() ? Why(commit.Error()) : std::string()));
}

}  // namespace isle::social
