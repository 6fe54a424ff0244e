// The load is one task: the pending save, three frames, then Main → Follows → Map_0, each read with a
// time-out, then the backup and the swap in one main-thread step, and the Reset scene 0.5 s later.
// Nothing of the visited player reaches the records before it is parsed and checked.
#include "social/friend_visit_loader.h"

#include <algorithm>
#include <cstdint>

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "data/save/save_record.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/scene_controller.h"
#include "hosted/cloud/cloud_services.h"
#include "social/follow_controller.h"
#include "social/visitor_mode.h"
#include "ui/worldmap/cloud_open_scene.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "FirebaseServiceController";
using data::DataController;
using data::GameData;
using data::MapState;

// Waits for `result` to end, at most READ_TIMEOUT_SECONDS of real time; false on the time-out.
template <class T>
engine::Task AwaitRead(const hosted::CloudResult<T>& result, bool& ended) {
    // Both reference parameters point into the frame of the coroutine that awaits this task, and
    // that frame stays alive until the task is over.
    auto& time = engine::Runtime::Current().time();
    const double start = time.unscaledTime;
    while (!result.Ended() && time.unscaledTime - start < FriendVisitLoader::READ_TIMEOUT_SECONDS)
        co_await engine::NextFrame{};
    // Asked once more after the loop, so a result that arrives in the very frame of the time-out
    // still counts. A read that timed out is not cancelled here, just no longer waited for.
    ended = result.Ended();
}

std::string ErrorText(const hosted::CloudError& e) {
    return e.inner.empty() ? e.message : e.message + ": " + e.inner;
}

std::string ReadError(const hosted::CloudStatus status, const hosted::CloudError& e) {
    return status == hosted::CloudStatus::Cancelled ? "cancelled" : ErrorText(e);
}

hosted::IDocumentStore* Documents() {
    // A store supplied through documentStore wins and is used without asking for a connection.
    // Otherwise the result is null until the cloud services exist and are connected, and each
    // caller handles that.
    if (auto& f = FriendVisitLoader::Get().documentStore) return f();
    auto* services = engine::Runtime::Current().Find<hosted::CloudServices>();
    return services && services->Connected() ? &services->Documents() : nullptr;
}

// The load outlives the scene it started in: it runs on the container's persistent host.
bool StartTask(engine::Task task) {
    if (auto* container = frame::ManagerContainer::Instance()) {
        container->StartCoroutine(std::move(task), false);  // false: the host that outlives scene unloads
        return true;
    }
    if (auto* service = cloud::FirebaseServiceController::Instance()) {
        service->StartCoroutine(std::move(task));
        return true;
    }
    // False means that no host took the task, so no callback will come out of it.
    // LoadUserFriendData then has to report the failure itself.
    return false;
}

std::string NameOrPlaceholder(const std::string& userId, const std::string& name) {
    // An unnamed player "abcdefgh" is shown as "Playerabcdef". An id shorter than six characters
    // is used whole.
    return name.empty() ? "Player" + userId.substr(0, std::min<size_t>(6, userId.size())) : name;
}

bool ValidRecord(const GameData& d) {
    auto& f = FriendVisitLinks::Get().ValidateRemoteGameData;
    return f ? f(d) : DataController::ValidateGameData(&d);
}

// The island is taken by non-const reference because the default path first removes duplicate
// positions from it and then validates what is left. Validating first would judge entries that are
// about to go. A supplied link replaces both steps.
bool ValidIsland(MapState& m) {
    auto& f = FriendVisitLinks::Get().ValidateMapData;
    if (f) return f(m);
    DataController::CleanDuplicatePositionData(&m);
    return DataController::ValidateMapDataForLoad(&m);
}

// A text field of a follower map as text: strings as they are, numbers written out.
std::optional<std::string> TextOf(const hosted::CloudJson& map, const char* key) {
    // 7 gives "7" and true gives "true". A missing key, null, an array or an object gives nothing,
    // which lets the caller choose the default.
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return std::nullopt;
}

// Going through the text lets 12 and "12" both read as 12. "12abc" and 4.5 give nothing because
// stoll stops before the end, and "true" makes it throw. 3000000000 fits a long long but not an
// int, so the range check turns it away instead of letting the cast wrap.
std::optional<int> IntOf(const hosted::CloudJson& map, const char* key) {
    auto text = TextOf(map, key);
    if (!text) return std::nullopt;
    try {
        size_t used = 0;
        const long long v = std::stoll(*text, &used);
        if (used != text->size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<int>(v);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

// ---- profiles -----------------------------------------------------------------------------------

ui::UserProfileData FriendVisitLoader::VisitedProfile(const std::string& userId, const GameData& record, int likes) {
    // The likes come in as a parameter because the caller reads them from the Follows document,
    // not from the save record. The level is raised to at least 1 and an empty avatar becomes "1",
    // so the profile can be shown even for a sparse record.
    ui::UserProfileData p;
    p.userId = userId;
    p.username = NameOrPlaceholder(userId, record.username);
    p.level = std::max(1, record.level);
    p.avatarId = record.avatarId.empty() ? "1" : record.avatarId;
    p.likes = likes;
    p.accountId = record.accountId;
    p.decorScore = record.decorScore;
    p.storyProgress = record.storyProgress;
    p.hasUnlockedSocial = record.hasUnlockedSocial;
    return p;
}

ui::UserProfileData FriendVisitLoader::CachedProfile(const std::string& userId, const GameData& record) {
    ui::UserProfileData p = VisitedProfile(userId, record, 0);
    // Puts back the level exactly as recorded: a record with level 0 gives 0 here, where
    // VisitedProfile gives 1. The account id is blanked too, so this variant carries less than the
    // one made from the follows.
    p.level = record.level;
    p.accountId.clear();
    return p;
}

std::optional<std::vector<ui::UserProfileData>> FriendVisitLoader::FollowerProfiles(
    const hosted::DocumentSnapshot& follows, bool fromListener) {
    auto maps = follows.GetListOfMaps("follower");
    // Nothing means that the field could not be read as a list of maps, while an empty vector
    // means a readable list without followers. Callers keep their cache in the first case and
    // replace it in the second.
    if (!maps) return std::nullopt;
    std::vector<ui::UserProfileData> out;
    for (const auto& m : *maps) {
        auto id = TextOf(m, "userId");
        if (!id || id->empty()) continue;
        ui::UserProfileData p;
        p.userId = *id;
        // The listener passes missing texts on as empty, while the load fills in a name such as
        // "User_abcdef" and avatar "1". The account id is read in the first branch only, the story
        // progress in the second only.
        if (fromListener) {
            p.username = TextOf(m, "username").value_or("");
            p.avatarId = TextOf(m, "avatarId").value_or("");
            p.accountId = TextOf(m, "accountId").value_or("");
        } else {
            p.username = TextOf(m, "username").value_or("User_" + id->substr(0, std::min<size_t>(6, id->size())));
            p.avatarId = TextOf(m, "avatarId").value_or("1");
            p.storyProgress = IntOf(m, "storyProgress").value_or(0);
        }
        p.level = IntOf(m, "level").value_or(1);
        p.likes = IntOf(m, "likes").value_or(0);
        p.decorScore = IntOf(m, "decorScore").value_or(0);
        out.push_back(std::move(p));
    }
    return out;
}

void FriendVisitLoader::ParseAndUpdateFriendFollowsData(const std::string& firebaseUserId,
                                                        const hosted::DocumentSnapshot& follows,
                                                        const GameData& remoteGameData) {
    auto* fc = FollowController::Registered();
    // Without a follow controller there is nowhere to put the data. The load itself goes on.
    if (!fc) return;
    try {
        auto visited = VisitedProfile(firebaseUserId, remoteGameData, static_cast<int>(follows.GetInt64("likes").value_or(0)));
        if (follows.Has("follower")) {
            if (auto followers = FollowerProfiles(follows, false)) {
                std::vector<ProfilePtr> list;
                for (auto& p : *followers) list.push_back(std::make_shared<ui::UserProfileData>(p));
                fc->UpdateFriendFollowerCache(firebaseUserId, list);
            } else {
                engine::Log::Warn(CLS, "ParseAndUpdateFriendFollowsData: follower list of " + firebaseUserId +
                                           " is in the old format, skipped");
            }
        }
        // Runs before the fetched profile is cached, so that the comparison inside still meets the
        // values held before this load.
        CheckAndUpdateFriendDataInOurFollowsCollection(firebaseUserId, visited);
        fc->CacheUserProfileFromInvite(std::make_shared<ui::UserProfileData>(visited));
        // When the same player is already held, the object is changed in place, so whoever shares
        // the pointer sees the new values. A null or different profile is replaced as a whole
        // instead.
        if (auto held = fc->visitedFriendProfile; held && held->userId == visited.userId) {
            held->likes = visited.likes;
            held->decorScore = visited.decorScore;
            held->username = visited.username;
            held->level = visited.level;
            held->avatarId = visited.avatarId;
            held->hasUnlockedSocial = visited.hasUnlockedSocial;
        } else {
            VisitorMode::SetVisitedFriendProfile(*fc, std::make_shared<ui::UserProfileData>(visited));
        }
    } catch (const std::exception& e) {
        // The exception ends here because the follows are optional for a visit. Let through, it
        // would abort the load before the island is read.
        engine::Log::Error(CLS, std::string("ParseAndUpdateFriendFollowsData: ") + e.what());
    }
}

void FriendVisitLoader::CheckAndUpdateFriendDataInOurFollowsCollection(const std::string& friendUserId,
                                                                       const ui::UserProfileData& p) {
    auto* fc = FollowController::Registered();
    if (!fc) {
        engine::Log::Warn(CLS, "CheckAndUpdateFriendDataInOurFollowsCollection: FollowController is not registered");
        return;
    }
    const auto find = [&](const std::vector<ProfilePtr>& list) -> ProfilePtr {
        for (const auto& e : list)
            if (e && e->userId == friendUserId) return e;
        return nullptr;
    };
    // A player missing from a list counts as unchanged. Five fields decide, so a level going from
    // 4 to 5 is a change, while a different story progress or social unlock alone is not.
    const auto changed = [&](const ProfilePtr& e) {
        return e && (e->username != p.username || e->level != p.level || e->avatarId != p.avatarId ||
                     e->likes != p.likes || e->decorScore != p.decorScore);
    };
    auto following = find(fc->GetFollowingUserProfiles());
    auto follower = find(fc->GetFollowerUserProfiles());
    // The usual way out: for a player in neither list, or one whose data is the same, nothing is
    // written to the cloud.
    if (!changed(following) && !changed(follower)) return;
    auto updated = std::make_shared<ui::UserProfileData>(p);
    fc->UpdateUserProfileInCache(updated);
    // following was looked up before the cache update and holds its own reference, so it still
    // tells whether the player is followed. A player who is a follower alone skips this step.
    if (following) VisitorMode::SetVisitedFriendProfile(*fc, updated);
    fc->SyncUpdatedFollowDataToFirestore(false);
}

// ---- the live listener --------------------------------------------------------------------------

void FriendVisitLoader::StartRealTimeListenerForVisitedFriend(const std::string& friendUserId) {
    // An empty id returns before the stop below, so a listener that is already running is left
    // alone.
    if (friendUserId.empty()) return;
    StopRealTimeListenerForVisitedFriend();
    auto* docs = Documents();
    if (!docs) return;
    // Set after the stop above, which clears this field, so that it names the player whose
    // document is now listened to.
    listenedUserId = friendUserId;
    // Both handlers keep their own copy of the id, because they are called long after this
    // function has returned. The controller is looked up at each snapshot for the same reason.
    visitedFriendListener = docs->Listen(
        "Follows", friendUserId,
        [friendUserId](const hosted::DocumentSnapshot& s) {
            if (!s.exists) return;
            auto* fc = FollowController::Registered();
            if (!fc) return;
            try {
                // A snapshot without likes leaves the shown number alone instead of setting it to
                // 0. The follower list is treated alike: missing or unreadable keeps the cached
                // one, while an empty list replaces it.
                if (s.Has("likes"))
                    VisitorMode::UpdateVisitedFriendLikes(*fc, friendUserId, static_cast<int>(s.GetInt64("likes").value_or(0)));
                if (!s.Has("follower")) return;
                auto followers = FollowerProfiles(s, true);
                if (!followers) return;
                std::vector<ProfilePtr> list;
                for (auto& p : *followers) list.push_back(std::make_shared<ui::UserProfileData>(p));
                fc->UpdateFriendFollowerCache(friendUserId, list);
            } catch (const std::exception& e) {
                engine::Log::Error(CLS, "Error parsing follower data for " + friendUserId + ": " + e.what());
            }
        },
        [friendUserId](const hosted::CloudError& e) {
            engine::Log::Warn(CLS, "Real-time listener error for " + friendUserId + ": " + ErrorText(e));
        });
}

void FriendVisitLoader::StopRealTimeListenerForVisitedFriend() {
    visitedFriendListener.Stop();
    listenedUserId.clear();
}

// ---- the load -----------------------------------------------------------------------------------

void FriendVisitLoader::LoadUserFriendData(const std::string& firebaseUserId, Callback successCallback,
                                           Callback failCallback) {
    if (firebaseUserId.empty()) {
        // Reported directly and not through Fail, since nothing has started: the loading flag and
        // a running listener stay as they are.
        if (failCallback) failCallback("Firebase User ID cannot be empty.");
        return;
    }
    // The backup is taken from memory, which holds the latest state: the island is not read back from
    // its file, and the pending save goes first.
    if (auto* dc = DataController::Self()) dc->CheckSaveData(true);
    // Raised before the task is handed over, because the load or the Fail call below lowers it.
    // Raised afterwards, it could stay on for a load that is already over.
    loading_ = true;
    if (!StartTask(Load(firebaseUserId, successCallback, failCallback)))
        Fail(failCallback, "Can't connect to database: the game's services are not running");
}

void FriendVisitLoader::Fail(const Callback& fail, const std::string& text) {
    engine::Log::Error(CLS, "LoadUserFriendData: " + text);
    // Lowered before the callback at the end, which may start another load. With the order turned
    // round, this line would clear the flag of that new load.
    loading_ = false;
    // A failed load leaves no listener of its own; a visit in progress keeps listening to its player.
    StopRealTimeListenerForVisitedFriend();
    // While visiting A, a failed load of B has already replaced A's listener with its own. This
    // puts A's back.
    if (auto* fc = FollowController::Registered(); fc && data::FollowControllerHook::IsVisitorMode())
        StartRealTimeListenerForVisitedFriend(fc->visitedUserId);
    if (fail) fail(text);
}

// The id and the callbacks are taken by value, as the task runs on for many frames after
// LoadUserFriendData has returned.
engine::Task FriendVisitLoader::Load(std::string id, Callback ok, Callback fail) {
    co_await engine::WaitFrames{3};
    auto* docs = Documents();
    if (!docs) {
        Fail(fail, "Can't connect to database: the document store is not connected");
        co_return;
    }
    // Starts before the first read and ends any listener of a current visit. From here on each
    // failure has to go through Fail, which sorts the listeners out again.
    StartRealTimeListenerForVisitedFriend(id);

    // Main/{id}
    auto main = docs->Get("Main", id);
    bool ended = false;
    co_await AwaitRead(main, ended);
    // The time-out is tested first, because a read that has not ended has neither a status nor a
    // result to look at. Success comes second, and then existence, since reading a missing
    // document completes without an error.
    if (!ended) {
        Fail(fail, "Can't connect to database: timeout");
        co_return;
    }
    if (!main.IsCompleted()) {
        Fail(fail, "Can't connect to database: " + ReadError(main.Status(), main.Error()));
        co_return;
    }
    if (!main.Result().exists) {
        Fail(fail, "User with Firebase ID " + id + " does not exist in database");
        co_return;
    }
    const std::string text = main.Result().GetString("data").value_or("");
    if (text.empty()) {
        Fail(fail, "Remote data is empty or corrupted");
        co_return;
    }
    // Parsed into a record of its own, so a text that breaks off halfway leaves the player's data
    // in memory untouched.
    auto record = std::make_shared<GameData>();
    std::string error;
    if (!data::SaveRecord::Parse(text, *record, &error)) {
        Fail(fail, "Failed to load remote data: " + error);
        co_return;
    }
    record->maps.clear();  // only the home island read below is shown
    // The follow lists are trimmed before the check, so the validation judges the record in the
    // form in which it would be used.
    DataController::TrimFollowLists(record.get());
    if (!ValidRecord(*record)) {
        Fail(fail, "Remote data validation failed");
        co_return;
    }

    // Follows/{id}: never fails the load.
    auto follows = docs->Get("Follows", id);
    // Overwrites ended from the read before. The branches below log and carry on, and the profile
    // and the follower list are taken over in the last one alone.
    co_await AwaitRead(follows, ended);
    if (!ended)
        engine::Log::Warn(CLS, "LoadFriendFollowsData: the follows of " + id + " did not come: timeout");
    else if (!follows.IsCompleted())
        engine::Log::Warn(CLS, "LoadFriendFollowsData: " + ReadError(follows.Status(), follows.Error()));
    else if (!follows.Result().exists)
        engine::Log::Info(CLS, "LoadFriendFollowsData: " + id + " has no follows document");
    else
        ParseAndUpdateFriendFollowsData(id, follows.Result(), *record);

    // Map_0/{id}
    auto island = docs->Get("Map_0", id);
    co_await AwaitRead(island, ended);
    if (!ended) {
        Fail(fail, "Failed to load map 0: timeout");
        co_return;
    }
    if (!island.IsCompleted()) {
        Fail(fail, "Failed to load map 0: " + ReadError(island.Status(), island.Error()));
        co_return;
    }
    try {
        const std::string mapText = island.Result().GetString("data").value_or("");
        // A missing, unreadable or rejected island is logged and not treated as a failure here.
        // The record then goes on with no maps, and ReplaceData decides whether it can be used.
        if (!island.Result().exists || mapText.empty()) {
            engine::Log::Warn(CLS, "LoadMapCloud: no island 0 for " + id);
        } else {
            auto map = std::make_shared<MapState>();
            // The island's own id has to be 0 as well, so that a text belonging to another island
            // is not shown as the home island.
            if (!data::SaveRecord::Parse(mapText, *map, &error) || map->id != 0)
                engine::Log::Warn(CLS, "LoadMapCloud: island 0 of " + id + " does not read: " + error);
            else if (!ValidIsland(*map))
                engine::Log::Warn(CLS, "LoadMapCloud: island 0 of " + id + " was rejected");
            else
                record->maps.push_back(map);
        }
        if (auto* fc = FollowController::Registered())
            fc->CacheUserProfileFromInvite(std::make_shared<ui::UserProfileData>(CachedProfile(id, *record)));
        // Remembers whether this load made the backup or found one in place. The swap needs to
        // know, since a backup made by an earlier load must survive a failure of this one.
        bool tookBackup = false;
        if (auto* dc = DataController::Self(); dc && dc->ShouldBackupOriginalUserData()) {
            // Taken after everything has been read and before the swap, with no co_await in
            // between. No other frame can run between the two and change the record.
            dc->BackupOriginalUserData();
            tookBackup = true;
        }
        ReplaceCurrentDataWithTestData(record, id, tookBackup, ok, fail);
    } catch (const std::exception& e) {
        Fail(fail, std::string("Error processing map 0: ") + e.what());
    }
}

void FriendVisitLoader::ReplaceCurrentDataWithTestData(std::shared_ptr<GameData> testGameData,
                                                       const std::string& firebaseUserId, bool tookBackup,
                                                       const Callback& successCallback, const Callback& failCallback) {
    auto* dc = DataController::Self();
    if (!dc) {
        Fail(failCallback, "Failed to replace current data with test data: no save controller");
        return;
    }
    try {
        if (!dc->ReplaceData(testGameData)) {
            // The swap was refused, so a backup made by this load has no further use. One from an
            // earlier load is kept, because during a visit it is the copy to go back to.
            if (tookBackup) dc->ClearOriginalUserDataBackupExceptWhaleCount();
            Fail(failCallback, "Friend's map data is invalid or corrupted");
            return;
        }
        dc->BackupFriendData(*testGameData);
        // During a visit the record in memory is the previous visited player's: nothing of the player's own
        // is written then.
        if (!data::DataController::IsVisiting())
            for (const auto& map : testGameData->maps)
                if (map) dc->ForceSaveMapToFile(map->id);
        // Sent after the swap, so receivers that read the data in response find the visited
        // player's record.
        data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnDataChange, true));
        data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnReplaceData));
        // Lowered before the callback, so that a caller who asks or starts another load from
        // inside it finds this one finished.
        loading_ = false;
        if (successCallback) successCallback("Successfully loaded friend's data from user " + firebaseUserId);
        StartTask(LoadResetSceneAfterDelay());
    } catch (const std::exception& e) {
        // The success callback runs inside the try block too. If it throws, the original data is
        // restored and the failure callback is called as well.
        engine::Log::Error(CLS, std::string("ReplaceCurrentDataWithTestData: ") + e.what());
        // The restore has a try of its own, so that an exception from it cannot keep the failure
        // from being reported below.
        try {
            dc->RestoreOriginalUserData();
        } catch (const std::exception& inner) {
            engine::Log::Error(CLS, std::string("ReplaceCurrentDataWithTestData: restore failed: ") + inner.what());
        }
        Fail(failCallback, std::string("Failed to replace current data with test data: ") + e.what());
    }
}

engine::Task FriendVisitLoader::LoadResetSceneAfterDelay() {
    // The success callback has already run by now. The wait gives the game RESET_DELAY_SECONDS to
    // react before the scene is replaced.
    co_await engine::WaitSeconds{RESET_DELAY_SECONDS};
    data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnDataChange, true));
    auto* cover = ui::CloudOpenScene::Instance();
    // Captures nothing and looks the scene controller up when it is called, because the cover may
    // call it after this coroutine has ended. Without a cover it is called at once, so the reset
    // does not depend on that screen.
    const auto reset = [] {
        if (auto* sc = frame::SceneController::Instance()) sc->LoadScene(frame::SceneName::RESET, true, true);
    };
    if (cover)
        cover->In(reset);
    else
        reset();
}

void InstallFriendVisitLoader() {
    auto& seam = frame::FirebaseServiceController::Get();
    // Fills the frame layer's hook, so code there can start a visit without knowing this class.
    // The loader is fetched at each call and not captured, which keeps the hook independent of any
    // single instance.
    seam.loadUserFriendData = [](const std::string& id, frame::FirebaseServiceController::LoadSuccess ok,
                                 frame::FirebaseServiceController::LoadFailure fail) {
        FriendVisitLoader::Get().LoadUserFriendData(id, std::move(ok), std::move(fail));
    };
    // Gives the authentication code a way to end the listener from outside a load. Calling it with
    // no listener running is ordinary use, as each start begins with the same stop.
    cloud::AuthenticationLinks::Get().StopRealTimeListenerForVisitedFriend = [] {
        FriendVisitLoader::Get().StopRealTimeListenerForVisitedFriend();
    };
}

}  // namespace isle::social
