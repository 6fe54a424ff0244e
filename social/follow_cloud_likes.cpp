// Likes of another player's farm: the counter, the recent likes and the liker's own list in one batch,
// all computed by the store at commit time.
#include <limits>

#include "cloud/firebase_service_controller.h"
#include "data/wrappers/follow_controller_hook.h"
#include "data/save/data_controller.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "frame/time_manager.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"

namespace isle::social {
namespace {
using hosted::FieldTransform;

// Joins the two parts of an error when there is an inner one: message "commit refused" with inner
// "timeout" gives "commit refused: timeout", and without an inner part the message stands alone.
std::string Why(const hosted::CloudError& e) { return e.inner.empty() ? e.message : e.message + ": " + e.inner; }

void Say(const FollowCloud::Text& f, const std::string& text) {
    if (f) f(text);
}
}  // namespace

bool FollowCloud::IsLikingFarm(const std::string& targetUserId) const {
    auto* follow = FollowController::Registered();
    return follow && follow->IsLikingFarm(targetUserId);
}

// The cheap refusals are answered here, through `failure` and before any task starts; what needs
// the caches or the store is left to LikeTask. The order matters for the texts: the own id is
// compared only once a signed-in id is known.
void FollowCloud::LikeFarm(const std::string& targetUserId, Text success, Text failure) {
    const auto uid = SignedInUserId();
    if (!uid || !Store()) return Say(failure, frame::GameUtils::GetTranslateText("please_login_to_interact"));
    if (targetUserId.empty()) return Say(failure, "Target user ID không hợp lệ");
    if (targetUserId == *uid) return Say(failure, "Không thể like farm của chính mình");
    // False means that no task was started, so nobody else would answer the caller. Once the task
    // runs, LikeTask itself calls one of the two callbacks.
    if (!StartSocialTask(LikeTask(targetUserId, success, failure), "LikeFarm")) Say(failure, "Exception liking farm: no task host");
}

// The parameters are taken by value because the coroutine goes on after LikeFarm has returned;
// references to the caller's strings and callbacks could be dangling after the wait.
engine::Task FollowCloud::LikeTask(std::string target, Text success, Text failure) {
    auto* dc = data::DataController::Self();
    auto data = dc ? dc->gameData : nullptr;
    if (!data) {
        Say(failure, "Game data không tồn tại");
        co_return;
    }
    const std::string uid = SignedInUserId().value_or("");
    CloudJson entry = CloudJson::object();
    entry["userId"] = uid;
    // While visiting, the record in memory is the visited player's: the liker is the player, by the own name.
    std::string name = data->username;
    if (data::FollowControllerHook::IsVisitorMode()) name = GetCurrentUserProfileForFirestore().value("username", name);
    entry["username"] = name.empty() ? std::string("Unknown User") : name;
    entry["timestamp"] = frame::TimeManager::UnixTimeNow();
    auto* follow = FollowController::Registered();
    if (!follow) {
        Say(failure, "FollowController not found");
        co_return;
    }
    // FindCachedUserProfile gives null for an unknown player, where GetUserProfileFromCache would
    // make up a placeholder. That difference is what lets the like of an unknown id stop here,
    // before anything is sent.
    auto profile = follow->FindCachedUserProfile(target);
    if (!profile) {
        engine::Log::Warn("LikeFarm", "LikeFarm: Target user " + target + " not found in cache");
        Say(failure, "Target user not found in cache");
        co_return;
    }
    // The pointer is shared with the controller's caches, so taking over the like count of the
    // visited profile changes the cached entry itself.
    if (follow->isVisitorMode && follow->visitedUserId == target && follow->visitedFriendProfile)
        profile->likes = follow->visitedFriendProfile->likes;

    // The recent likes are put first and cut to five by the store, so likes that other players commit
    // meanwhile are neither lost nor overwritten.
    hosted::WriteBatch batch;
    // Both writes carry no plain fields, only transforms. Update needs an existing farm document,
    // while Merge creates the liker's own when it is missing; in one batch, a farm without a
    // document also keeps the like out of "likedUsers".
    batch.Update(COLLECTION, target, CloudJson::object(),
                 {FieldTransform::Prepend("recentLikes", entry, RECENT_LIKES_KEPT), FieldTransform::Increment("likes", 1)});
    batch.Merge(COLLECTION, uid, CloudJson::object(), {FieldTransform::Union("likedUsers", CloudJson::array({target}))});
    auto* store = Store();
    // Without a store the result is faulted by hand, so the wait below ends at once and the
    // failure is reported on the same path as a refused commit.
    hosted::CloudResult<hosted::Done> commit;
    if (store) commit = store->Commit(std::move(batch));
    else commit.Fault({"isle-cloud is not connected", ""});
    co_await engine::WaitUntil{[&commit] { return commit.Ended(); }};

    if (!commit.IsCompleted()) {
        Say(failure, "Không thể like farm: " + (commit.IsFaulted() ? Why(commit.Error()) : std::string()));
        co_return;
    }
    // The device records the like only after the store has accepted it. The controller is fetched
    // again because the one used before the wait may be gone by now.
    if (auto* f = FollowController::Registered()) f->UpdateUserLikeStatus(target, true);
    if (auto* c = cloud::FirebaseServiceController::Instance()) c->LogLikeFarm(target, "like");
    Say(success, "Đã like farm của user " + target);
}

void FollowCloud::LoadUserLikesForProfile(const std::string& userId, std::function<void(int)> success, Text failure) {
    auto* store = Store();
    if (!store) return Say(failure, "Exception loading user likes: isle-cloud is not connected");
    auto read = store->Get(COLLECTION, userId);
    read.WhenEnded([success, failure](const auto& read) {
        if (!read.IsCompleted()) return Say(failure, "Không thể load user likes: " + (read.IsFaulted() ? Why(read.Error()) : std::string()));
        const auto& doc = read.Result();
        // A player without a document, or with one that has no counter yet, counts as zero likes
        // and is a success; failures are kept for reads that did not complete and for values that
        // do not fit.
        if (!doc.exists || !doc.Has("likes")) {
            if (success) success(0);
            return;
        }
        const auto likes = doc.GetInt64("likes");
        // The range is checked before the cast to int: 2147483647 still passes, 2147483648 is
        // answered as a failure instead of being turned into some other number.
        if (!likes || *likes < std::numeric_limits<int>::min() || *likes > std::numeric_limits<int>::max())
            return Say(failure, "Exception parsing likes data: \"likes\" is not a whole number");
        if (success) success(static_cast<int>(*likes));
    });
}

}  // namespace isle::social
