// Account deletion: the player leaves the others' follow lists, the player's cloud documents go, then
// everything on the device, and the game reloads as a new player. The hosted sign-in account stays.
#include <filesystem>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/account_transaction_controller.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/game_data.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/secure_store.h"
#include "frame/constants.h"
#include "frame/scene_controller.h"
#include "hosted/cloud/cloud_services.h"

namespace isle::cloud {
namespace {
// Runs the deletion as one chain. DeleteAccount guards against visitor mode and a second run, then
// starts a coroutine that sends the follow-list updates, pauses, deletes the cloud documents and
// waits for those deletions to end. The result for the player's main document alone decides
// whether ReloadAfterDeleteAcc then wipes the device and loads the reset scene. The flag
// deletingAccount_ spans the whole run and has to be cleared on each way out of the coroutine.
constexpr const char* CLS = "FirebaseServiceController";
constexpr const char* FOLLOWS = "Follows";

using Deletion = hosted::CloudResult<hosted::Done>;

// Cancellation is tested first, and the error is read only for a result that was not cancelled.
// Call it only on a result that has failed or been cancelled.
std::string Failure(const Deletion& d) {
    if (d.IsCanceled()) return "the request was cancelled";
    return d.Error().message;
}

// A request the store could not take ends at once as failed, so the waits below treat it alike.
Deletion Commit(hosted::WriteBatch batch) {
    auto& cloud = engine::Runtime::Current().Get<hosted::CloudServices>();
    if (!cloud.Connected()) {
        Deletion failed;
        failed.Fault({"the document store is not connected", ""});
        return failed;
    }
    return cloud.Documents().Commit(std::move(batch));
}

// Each document goes in a batch of its own, so each deletion has its own result to wait for.
Deletion DeleteDocument(const std::string& collection, const std::string& id) {
    hosted::WriteBatch batch;
    batch.Delete(collection, id);
    return Commit(std::move(batch));
}

// Takes the player out of `field` of each listed player's Follows: every map naming the id and the
// older bare id alike, whatever else the entry says. Not awaited.
void RemoveFrom(const std::vector<std::string>& ids, const char* field, const std::string& uid, const char* failText) {
    for (const std::string& other : ids) {
        // Blank ids and the built-in FRIEND_ID get no update.
        if (other.empty() || other == frame::Constants::SpecialID::FRIEND_ID) continue;
        hosted::WriteBatch batch;
        // The JSON object is empty because the transform does all the work. With field "follower"
        // and uid "u1", only entries naming u1 leave the other player's "follower" list.
        batch.Update(FOLLOWS, other, hosted::CloudJson::object(),
                     {hosted::FieldTransform::RemoveMapsByKey(field, "userId", uid)});
        auto result = Commit(std::move(batch));
        // Checked straight after the commit, so it reports requests that have already failed by
        // then, such as when the store is not connected.
        if (result.IsFaulted())
            engine::Log::Error(CLS, std::string("DeleteAccountWithCleanup: ") + failText + other + ": " + result.Error().message);
    }
}

// A save file's name says ".dat" (the save, its backups, the islands, a visited friend's files, the ad
// state); the folder's own name does not count.
bool IsDeviceDataFile(const std::filesystem::path& file) {
    // Matches ".dat" anywhere in the name, so "a.dat.bak" counts while "x.dat/notes.txt" does not.
    return file.filename().string().find(".dat") != std::string::npos;
}
}  // namespace

void FirebaseServiceController::DeleteAccount() {
    if (data::FollowControllerHook::IsRegistered() && data::FollowControllerHook::IsVisitorMode()) {
        engine::Log::Error(CLS, "DeleteAccount: Account deletion blocked - currently in visitor mode to prevent deleting "
                                "friend's data");
        return;
    }
    if (deletingAccount_) {
        engine::Log::Info(CLS, "DeleteAccount: a deletion runs already");
        return;
    }
    // Set before the coroutine starts, so that a run which ends at once for lack of a user can
    // clear it without the flag being set again afterwards.
    deletingAccount_ = true;
    StartCoroutine(DeleteAccountWithCleanup());
}

engine::Task FirebaseServiceController::DeleteAccountWithCleanup() {
    if (!firebaseUser) {
        engine::Log::Error(CLS, "DeleteAccountWithCleanup: firebaseUser is null");
        // Without this reset, later calls to DeleteAccount would be turned away as already
        // running.
        deletingAccount_ = false;
        co_return;
    }
    // A copy, so every step after the waits works on the same id even if firebaseUser changes
    // meanwhile.
    const std::string uid = *firebaseUser;
    auto* dc = data::DataController::Self();
    if (dc && dc->gameData) {
        // The lists cross over: players this one follows hold the id under "follower", and players
        // who follow this one hold it under "following". Both id lists come from the loaded save,
        // so this must run before the reset clears it.
        RemoveFrom(dc->gameData->followingIds, "follower", uid, "Failed to remove from follower list of ");
        RemoveFrom(dc->gameData->followerIds, "following", uid, "Failed to remove from following list of ");
    }
    // The updates above are not awaited; this pause gives them time before the player's own
    // documents go.
    co_await engine::WaitSeconds{2};

    Deletion main = DeleteDocument(MAIN_COLLECTION, uid);
    std::vector<Deletion> islands;
    // Island ids run from 0 to MaxMap() - 1, each with its own collection. Every deletion is
    // started before the first wait, so they overlap.
    for (int id = 0; id < data::ConfigWrapperMap::MaxMap(); ++id)
        islands.push_back(DeleteDocument(MAP_COLLECTION_PREFIX + std::to_string(id), uid));
    Deletion follows = DeleteDocument(FOLLOWS, uid);
    follows.WhenEnded([uid](const Deletion& follows) {
        if (follows.IsCompleted()) {
            engine::Log::Info(CLS, "DeleteAccountWithCleanup: SUCCESS - Deleted Follows document for " + uid);
        } else if (follows.IsFaulted()) {
            engine::Log::Error(CLS, "DeleteAccountWithCleanup: FAILED to delete Follows document for " + uid + ": " +
                                        follows.Error().message);
            if (!follows.Error().inner.empty())
                engine::Log::Error(CLS, "DeleteAccountWithCleanup: Inner exception: " + follows.Error().inner);
        } else {
            engine::Log::Warn(CLS, "DeleteAccountWithCleanup: Follows deletion task in unknown state for " + uid);
        }
    });
    // Waiting in turn costs no more than the slowest request, as all are under way. The lambdas
    // may hold references because these locals live in the coroutine until it ends.
    co_await engine::WaitUntil{[&main] { return main.Ended(); }};
    for (const auto& island : islands) co_await engine::WaitUntil{[&island] { return island.Ended(); }};
    co_await engine::WaitUntil{[&follows] { return follows.Ended(); }};
    deletingAccount_ = false;
    // Island and Follows failures do not stop the wipe; only the main document's result is passed
    // on.
    ReloadAfterDeleteAcc(main);
}

void FirebaseServiceController::ReloadAfterDeleteAcc(const hosted::CloudResult<hosted::Done>& deleteTask) {
    // If the main document could not be deleted, everything on the device stays as it was.
    if (deleteTask.IsFaulted() || deleteTask.IsCanceled()) {
        engine::Log::Error(CLS, "can't delete data: " + Failure(deleteTask));
        return;
    }
    if (!deleteTask.Ended()) return;
    auto& rt = engine::Runtime::Current();
    rt.prefs().DeleteAll();
    rt.prefs().Save();
    engine::SecureStore::Of(rt).DeleteAll();
    const auto root = rt.files().root();
    // With an error code, a file that cannot be removed gives a warning and the loop goes on,
    // rather than throwing halfway through the wipe.
    std::error_code ec;
    for (const auto& file : engine::ListFiles(root))
        if (IsDeviceDataFile(file) && !std::filesystem::remove(file, ec))
            engine::Log::Warn(CLS, "ReloadAfterDeleteAcc: could not delete " + file.filename().string());
    // The kept-aside folders hold this player's earlier saves.
    for (const auto& entry : std::filesystem::directory_iterator(root, ec))
        if (entry.is_directory() && entry.path().filename().string().rfind(data::DataController::KEPT_ASIDE_PREFIX, 0) == 0)
            std::filesystem::remove_all(entry.path(), ec);
    auto* dc = data::DataController::Self();
    // The reset comes after the files are gone, and the save below comes after the reset. Saving
    // earlier would write the old player's data back, or have the new file swept up by the loop
    // above.
    if (dc) dc->ResetData();
    if (auto* account = AccountTransactionController::Instance()) account->LogOut();
    // A second save, to store whatever the reset and the log-out left in the preferences.
    rt.prefs().Save();
    if (dc) dc->SaveData(true);
    if (auto* scenes = frame::SceneController::Instance()) scenes->LoadScene(frame::SceneName::RESET, true, true);
}

}  // namespace isle::cloud
