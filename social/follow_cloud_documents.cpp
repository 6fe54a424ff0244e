// Who is signed in, the profile maps the follow writers use, and the writers of the player's own
// Follows document.
#include "social/follow_cloud.h"

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "hosted/cloud/cloud_services.h"
#include "social/follow_controller.h"
#include "social/follow_profiles.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "FirebaseServiceController";

// Null when there is no data controller and also when the controller holds no record. The pointer
// does not own the record, so callers use it within one call and fetch it again the next time.
data::GameData* Data() {
    auto* dc = data::DataController::Self();
    return dc ? dc->gameData.get() : nullptr;
}

// The maps of a list's non-empty ids, in order.
CloudJson MapsOf(const FollowCloud& cloud, const std::vector<std::string>& ids) {
    // Ids {"a", "", "b"} give two maps, in that order. A list that is empty, or holds nothing but
    // empty ids, gives an empty array, which the writers below take as nothing to send for that
    // field. Repeated ids are not filtered here.
    CloudJson maps = CloudJson::array();
    for (const auto& id : ids)
        if (!id.empty()) maps.push_back(cloud.GetTargetUserProfileForFirestore(id));
    return maps;
}
}  // namespace

// ---- who is signed in ---------------------------------------------------------------------------

std::optional<std::string> FollowCloud::SignedInUserId() {
    // TryCurrent instead of Current, so the question can be asked while no runtime exists; the
    // answer is then none.
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return std::nullopt;
    auto& auth = cloud::AuthenticationLinks::Get();
    // Once the sign-in state is built, the cloud service's user is the signed-in one.
    if (auth.CurrentUserId) {
        // The service object may exist before its user is set, so both are tested. Without a user
        // there, the link gives the final answer, even when that is none: the hosted sign-in below
        // is asked just when the link is not set.
        if (auto* service = cloud::FirebaseServiceController::Instance(); service && service->firebaseUser)
            return service->firebaseUser;
        return auth.CurrentUserId();
    }
    auto& services = rt->Get<hosted::CloudServices>();
    if (!services.Connected()) return std::nullopt;
    auto user = services.Auth().CurrentUser();
    // A user with an empty id counts as nobody signed in. The id becomes a document name in the
    // Follows collection, so an empty one must not leave this branch.
    if (!user || user->userId.empty()) return std::nullopt;
    return user->userId;
}

bool FollowCloud::IsFullyAuthenticated() {
    // A registered link decides alone; the service's own flag counts when no link is set, and a
    // missing service means false.
    if (auto& f = data::DataLinks::Get().isFullyAuthenticated) return f();
    auto* service = cloud::FirebaseServiceController::Instance();
    return service && service->isFullyAuthenticated;
}

// Null stands for both no runtime and no connection, so callers need a single test. The connection
// can go between two frames, which is why a task asks again just before its commit and does not
// keep the pointer across a wait.
hosted::IDocumentStore* FollowCloud::Store() {
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    auto& services = rt->Get<hosted::CloudServices>();
    return services.Connected() ? &services.Documents() : nullptr;
}

// The container is tried first, then the cloud service. When false comes back the task was handed
// to no host and none of its callbacks can be counted on, so a caller that promised an answer has
// to give it itself, as FollowUser does with its failure callback.
bool StartSocialTask(engine::Task task, const char* who) {
    if (auto* container = frame::ManagerContainer::Instance()) {
        container->StartCoroutine(std::move(task), false);
        return true;
    }
    if (auto* service = cloud::FirebaseServiceController::Instance()) {
        service->StartCoroutine(std::move(task));
        return true;
    }
    engine::Log::Error(who, "no manager container or cloud service to run a social task on");
    return false;
}

// ---- profile maps ---------------------------------------------------------------------------------

CloudJson FollowCloud::GetTargetUserProfileForFirestore(const std::string& targetUserId) const {
    // The default friend is answered before the cache is asked, so its map does not depend on any
    // profile having been loaded.
    if (targetUserId == frame::Constants::SpecialID::FRIEND_ID) return DefaultFriendMap();
    if (auto* follow = FollowController::Registered()) {
        if (auto profile = follow->GetUserProfileFromCache(targetUserId)) return TargetMapOf(targetUserId, *profile);
        engine::Log::Warn("GetTargetUserProfileForFirestore",
                          "GetTargetUserProfileForFirestore: Cached profile is NULL for " + targetUserId + ", using fallback");
    }
    // Reached without a registered controller as well as on a cache miss. The caller gets a map
    // either way and needs no empty case, so a follow can be written before the target's profile
    // was ever loaded.
    return FallbackMap(targetUserId);
}

void FollowCloud::GetTargetUserProfileForFirestoreAsync(const std::string& targetUserId,
                                                        const std::function<void(const CloudJson&)>& callback) const {
    // The choice of map is the same as in the direct version. Every path calls back before this
    // method returns, so a caller may find its result already set; FollowTask tests for that
    // before it waits.
    if (!callback) return;
    if (targetUserId == frame::Constants::SpecialID::FRIEND_ID) return callback(DefaultFriendMap());
    if (auto* follow = FollowController::Registered()) {
        if (auto profile = follow->GetUserProfileFromCache(targetUserId)) return callback(TargetMapOf(targetUserId, *profile));
        engine::Log::Warn(CLS, "FirebaseServiceController: Cached profile is NULL for " + targetUserId);
    }
    callback(FallbackMap(targetUserId));
}

CloudJson FollowCloud::GetCurrentUserProfileForFirestore() const {
    // With nobody signed in the map is still built, with an empty user id; callers that write it
    // check the sign-in beforehand.
    const std::string uid = SignedInUserId().value_or("");
    auto* dc = data::DataController::Self();
    // While visiting, the save in memory is the friend's: the player's own is the visit's backup.
    if (dc && data::FollowControllerHook::IsVisitorMode()) {
        // The backup in memory goes first; the copy in the preferences is read when that one is
        // empty.
        std::string backup = dc->gameDataBackUp;
        if (backup.empty()) backup = engine::Runtime::Current().prefs().GetString("visitor_mode_backup_data");
        if (!backup.empty()) {
            std::string why;
            const auto doc = engine::TryParseBoundedJson<nlohmann::ordered_json>(backup, &why);
            // Two failures end here: text that does not parse, with the reason in `why`, and JSON
            // that parses but is no object. Text such as [1,2] is of the second kind: `why` stays
            // empty and the log says "not a player record".
            if (doc.is_object()) {
                data::GameData own = doc.get<data::GameData>();
                // `own` lives until the end of this block, so the map has to be complete before
                // the return; it must not keep the pointer.
                return CurrentPlayerMapOf(uid, &own);
            }
            engine::Log::Error("GetCurrentUserProfileForFirestore",
                               "GetCurrentUserProfileForFirestore: Failed to parse backup data: " +
                                   (why.empty() ? std::string("not a player record") : why));
        }
    }
    return CurrentPlayerMapOf(uid, Data());
}

// ---- the player's own document ------------------------------------------------------------------

void FollowCloud::CreateInitialFollowsDocument() {
    // There are no callbacks to answer, so a missing precondition or a failed commit ends in the
    // log.
    auto* d = Data();
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!d || !uid || !store) {
        engine::Log::Warn("CreateInitialFollowsDocument", "CreateInitialFollowsDocument: GameData or firebaseUser is null");
        return;
    }
    // Only what is missing is added: followers and likes other players wrote stay.
    std::vector<hosted::FieldTransform> adds;
    // An empty list adds no transform. With both lists empty nothing is committed, so this call
    // then creates no document.
    if (auto maps = MapsOf(*this, d->followingIds); !maps.empty()) adds.push_back(hosted::FieldTransform::Union("following", maps));
    if (auto maps = MapsOf(*this, d->followerIds); !maps.empty()) adds.push_back(hosted::FieldTransform::Union("follower", maps));
    if (adds.empty()) return;
    hosted::WriteBatch batch;
    // The field object stays empty on purpose: the transforms carry the whole change, and a plain
    // "following" field here would bypass the union.
    batch.Merge(COLLECTION, *uid, CloudJson::object(), std::move(adds));
    auto write = store->Commit(std::move(batch));
    write.WhenEnded([](const auto& write) {
        if (!write.IsCompleted())
            engine::Log::Error("CreateInitialFollowsDocument",
                               "CreateInitialFollowsDocument: Failed to create Follows document: " + write.Error().message);
    });
}

// Unlike CreateInitialFollowsDocument, this sends the lists as plain field values and not as
// unions, so the local lists are what is written.
void FollowCloud::ForceUpdateFollowsDocument(Nothing success, Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) {
        if (failure) failure(frame::GameUtils::GetTranslateText("please_login_to_interact"));
        return;
    }
    auto* d = Data();
    if (!d) {
        if (failure) failure("GameData is null");
        return;
    }
    CloudJson fields = CloudJson::object();
    // An empty local list leaves its field out of the merge, so no empty array is sent over the
    // entries the document holds.
    if (auto maps = MapsOf(*this, d->followingIds); !maps.empty()) fields["following"] = maps;
    if (auto maps = MapsOf(*this, d->followerIds); !maps.empty()) fields["follower"] = maps;
    hosted::WriteBatch batch;
    batch.Merge(COLLECTION, *uid, std::move(fields));
    auto write = store->Commit(std::move(batch));
    // The callbacks are captured by copy because the commit can end after this method has
    // returned.
    write.WhenEnded([success, failure](const auto& write) {
        if (write.IsCompleted()) {
            if (success) success();
        } else if (write.IsFaulted()) {
            engine::Log::Error("ForceUpdateFollowsDocument", "ForceUpdateFollowsDocument: Failed to update document: " + write.Error().message);
            if (failure) failure("Failed to update document: " + write.Error().message);
        }
    });
}

void FollowCloud::EnsureFollowsDocumentExists(Nothing success, Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) {
        if (failure) failure(frame::GameUtils::GetTranslateText("please_login_to_interact"));
        return;
    }
    auto read = store->Get(COLLECTION, *uid);
    read.WhenEnded([success, failure](const auto& read) {
        // A failed read says nothing about whether the document exists, so it is reported and
        // never treated as a missing one. Result() is read after this test has passed.
        if (!read.IsCompleted()) {
            engine::Log::Error("EnsureFollowsDocumentExists", "EnsureFollowsDocumentExists: Failed to check document: " + read.Error().message);
            if (failure) failure("Failed to check document: " + read.Error().message);
            return;
        }
        // The creation is started, not awaited. Success therefore means that the check is done,
        // and a later failure of that commit shows up in the log alone.
        if (!read.Result().exists) FollowCloud::Get().CreateInitialFollowsDocument();
        if (success) success();
    });
}

void FollowCloud::CreateFollowsDocumentForUser(Nothing success, Text failure) {
    const auto uid = SignedInUserId();
    auto* store = Store();
    if (!uid || !store) {
        if (failure) failure("User not authenticated");
        return;
    }
    engine::Log::Info(CLS, "FirebaseServiceController: Creating Follows document for user " + *uid);
    // Only missing fields are added: an account that had social before keeps its likes and followers.
    const CloudJson friendMap = DefaultFriendMap();
    hosted::WriteBatch batch;
    // Each transform leaves existing data as it is: an increment of 0 keeps 12 likes at 12 and
    // gives a missing counter the value 0, and a union with an empty array makes the field without
    // adding an entry. Running this twice thus changes nothing more.
    batch.Merge(COLLECTION, *uid, CloudJson::object(),
                {hosted::FieldTransform::Increment("likes", 0), hosted::FieldTransform::Union("following", CloudJson::array({friendMap})),
                 hosted::FieldTransform::Union("follower", CloudJson::array({friendMap})),
                 hosted::FieldTransform::Union("likedUsers", CloudJson::array()),
                 hosted::FieldTransform::Union("recentLikes", CloudJson::array())});
    auto write = store->Commit(std::move(batch));
    // The lambdas outlive this call, so they take their own copy of the id.
    const std::string id = *uid;
    StartSocialTask(HandleCreateFollowsDocumentTask(
                        write,
                        [id, success] {
                            engine::Log::Info(CLS, "FirebaseServiceController: Successfully created Follows document for user " + id);
                            if (success) success();
                        },
                        [id, failure](const std::string& error) {
                            engine::Log::Error(CLS, "FirebaseServiceController: Failed to create Follows document for user " + id + ": " + error);
                            if (failure) failure(error);
                        }),
                    CLS);
}

engine::Task FollowCloud::HandleCreateFollowsDocumentTask(hosted::CloudResult<hosted::Done> write, Nothing success, Text failure) {
    // `write` is a by-value parameter and lives in the coroutine's frame, so the reference in the
    // condition stays valid over all the frames of the wait. Taking the parameter by reference
    // would break this.
    co_await engine::WaitUntil{[&write] { return write.Ended(); }};
    if (write.IsCompleted()) {
        if (success) success();
        co_return;
    }
    // An empty message is replaced, so the failure callback always has some text to show or log.
    const std::string message = write.Error().message;
    if (failure) failure(message.empty() ? std::string("Unknown error occurred") : message);
}

}  // namespace isle::social
