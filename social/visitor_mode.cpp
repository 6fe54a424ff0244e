// The visit's state lives in the follow manager and in three preferences flushed at every write, so a
// run that ends mid-visit is cleaned up at the next start. The player's data itself is the save
// controller's: this file decides when it is backed up, swapped and restored.
#include "social/visitor_mode.h"

#include "cloud/firebase_service_controller.h"
#include "data/config/config_wrapper_level.h"
#include "data/save/data_controller.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/scene_controller.h"
#include "objects/objects_links.h"
#include "panels/panel_links.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"
#include "social/friend_visit_loader.h"
#include "social/social_links.h"
#include "ui/hud/hud_seams.h"
#include "ui/popup/notify.h"
#include "ui/settings/settings_services.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "world/map_objects/map_object_links.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "FollowController";
using data::DataController;
using frame::GameUtils;

// Substitutes NOT_LOGGED_IN_ID when nobody is signed in, so callers can compare ids without
// handling a missing one.
std::string OwnUserId() { return FollowCloud::SignedInUserId().value_or(VisitorMode::NOT_LOGGED_IN_ID); }

// The cloud transition, then the Reset scene; nothing when either is missing.
bool PlayResetTransition() {
    auto* cover = ui::CloudOpenScene::Instance();
    if (!cover || !frame::SceneController::Instance()) return false;
    // The scene controller is looked up again when the callback runs, so no pointer from the check
    // above is carried over.
    cover->In([] {
        if (auto* sc = frame::SceneController::Instance()) sc->LoadScene(frame::SceneName::RESET, true, true);
    });
    return true;
}

// Finds the map with id 0, skipping null entries; null when the record has no such map.
std::shared_ptr<data::MapState> HomeIslandOf(const data::GameData& d) {
    for (const auto& m : d.maps)
        if (m && m->id == 0) return m;
    return nullptr;
}

// Second half of ExitVisitorMode: once the player's record is back, it points the wrappers at it,
// refreshes what listeners show and plays the transition. The work is split into two guarded
// steps, so an exception in the first is logged and the second still runs.
engine::Task RestoreWrappersAfterExitVisitorMode() {
    // Waiting a frame lets ExitVisitorMode finish clearing its state and raising its events before
    // the wrappers are rebuilt.
    co_await engine::NextFrame{};
    auto* dc = DataController::Self();
    if (!dc) co_return;
    try {
        // The current map must point at the home island before InitializeWrappers runs, as it may
        // still be the visited one. Without a home map the pointer is left as it was.
        if (dc->gameData)
            if (auto home = HomeIslandOf(*dc->gameData)) data::DataWrapperInfo::CurrentMap() = home;
        if (dc->HasFriendData()) dc->ClearFriendData();
        if (!dc->gameData) engine::Log::Error(CLS, "RestoreWrappersAfterExitVisitorMode: the save controller has no record");
        dc->InitializeWrappers();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("RestoreWrappersAfterExitVisitorMode: Failed to restore wrappers: ") + e.what());
    }
    co_await engine::NextFrame{};
    try {
        // Maximum energy follows the restored level; a level without a config row leaves the value
        // unchanged.
        if (const auto* row = data::ConfigWrapperLevel::GetLevelData(data::DataWrapperInfo::Level()))
            data::DataWrapperInfo::MaxEnergy() = row->maxEnergy;
        // Sent after the wrappers and the maximum energy are set, so listeners that read them on
        // this message find the player's own values.
        data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnDataChange, true));
        PlayResetTransition();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("RestoreWrappersAfterExitVisitorMode: Failed to refresh DataWrapperInfo: ") +
                                    e.what());
    }
}

// Start-up counterpart of the exit path, run when the last session ended during a visit and a
// backup exists. It waits 10 frames, restores the backup, waits 5 more and plays the transition.
// Unlike the exit coroutine it stops at a failed restore, so no transition plays then.
engine::Task RestoreDataWithDelay() {
    co_await engine::WaitFrames{10};
    auto* dc = DataController::Self();
    if (!dc) co_return;
    try {
        // The order matters: if the restore throws, ClearFriendDataBackup is skipped.
        dc->RestoreOriginalUserData();
        dc->ClearFriendDataBackup();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("RestoreDataWithDelay: Failed to restore original user data: ") + e.what());
        co_return;
    }
    co_await engine::WaitFrames{5};
    try {
        PlayResetTransition();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("RestoreDataWithDelay: Failed to load Reset scene: ") + e.what());
    }
}

void Run(const FollowController& fc, engine::Task task) {
    frame::ManagerExtension::StartCoroutine(&fc, std::move(task), false);  // false: the host that outlives scene unloads
}
}  // namespace

// ---- entering -----------------------------------------------------------------------------------

void VisitorMode::EnterVisitorMode(FollowController& /*fc*/, const std::string& targetUserId,
                                   const std::optional<std::string>& targetUserName) {
    // An empty id or the player's own is ignored silently: no load, no event and no notice.
    if (targetUserId.empty() || targetUserId == OwnUserId()) return;
    auto& loader = FriendVisitLoader::Get();
    // One load at a time. A request made meanwhile is dropped, not queued, and OnVisitFailed is
    // not raised for it.
    if (loader.IsLoading()) {
        engine::Log::Warn(CLS, "FollowController: a visit is loading already, " + targetUserId + " is not visited");
        return;
    }
    // Visitor mode is not switched on here but in OnLoadSuccess, once the data has arrived. The
    // callbacks copy the id and name and look the manager up again, because the arguments and the
    // manager may be gone by the time the load ends.
    loader.LoadUserFriendData(
        targetUserId,
        [targetUserId, targetUserName](const std::string& message) {
            if (auto* self = FollowController::Registered()) OnLoadSuccess(*self, message, targetUserId, targetUserName);
        },
        [](const std::string& error) {
            if (auto* self = FollowController::Registered()) OnLoadFailed(*self, error);
        });
    // Logged once the load has been requested, whatever its outcome.
    if (auto* cloud = cloud::FirebaseServiceController::Instance()) cloud->LogVisitFriend(targetUserId, targetUserName);
}

// Turns the loaded data into an active visit. State is set first, then saved, and the events come
// last, so a listener already sees the new visit and a run that ends from here on is recognised at
// the next start.
void VisitorMode::OnLoadSuccess(FollowController& fc, const std::string& message, const std::string& targetUserId,
                                const std::optional<std::string>& targetUserName) {
    engine::Log::Info(CLS, "FollowController: " + message);
    // Drops a profile left from another player, but keeps one already stored for this target.
    if (fc.visitedFriendProfile && fc.visitedFriendProfile->userId != targetUserId) fc.visitedFriendProfile.reset();
    fc.isVisitorMode = true;
    fc.visitedUserId = targetUserId;
    fc.visitedUserName = targetUserName.value_or(UNKNOWN_USER);
    SaveVisitorModeState(fc);
    fc.OnVisitorModeChanged.Invoke(true, targetUserId);
    // Without a name the stored one is UNKNOWN_USER while this event carries an empty text.
    // Leaving raises it with an empty text too, so OnVisitorModeChanged is the one that tells the
    // two apart.
    fc.OnVisitUserChanged.Invoke(targetUserName.value_or(""));
}

// Forgets the visited profile and followers, tells listeners and shows a message. The event is
// raised before the Notify check, so listeners hear of the failure even when no message can be
// shown.
void VisitorMode::OnLoadFailed(FollowController& fc, const std::string& error) {
    engine::Log::Error(CLS, "FollowController: Failed to load friend's data: " + error);
    fc.visitedFriendProfile.reset();
    fc.visitedFriendFollowers.clear();
    fc.OnVisitFailed.Invoke(error);
    if (!ui::Notify::Instance()) {
        engine::Log::Warn(CLS, "FollowController: Notify.Instance is null, cannot show error message to user");
        return;
    }
    std::string text;
    // The message is chosen by searching the error for fixed English phrases, and the first match
    // wins. An error containing "does not exist in database" shows the text for
    // user_not_exist_or_deleted, while "timeout" matches nothing and is appended to the
    // cannot_visit_user text. Rewording an error where it is raised therefore changes what the
    // player sees.
    if (error.find("does not exist in database") != std::string::npos)
        text = GameUtils::GetTranslateText("user_not_exist_or_deleted");
    else if (error.find("Remote data is empty or corrupted") != std::string::npos)
        text = GameUtils::GetTranslateText("user_data_corrupted");
    else if (error.find("Can't connect to database") != std::string::npos)
        text = GameUtils::GetTranslateText("cannot_connect_to_server");
    else if (error.find("map data is invalid or corrupted") != std::string::npos)
        text = "Friend's farm data is corrupted, cannot visit";
    else
        text = GameUtils::GetTranslateText("cannot_visit_user") + ": " + error;
    ui::Notify::ShowText(text);
}

// ---- leaving ------------------------------------------------------------------------------------

void VisitorMode::ExitVisitorMode(FollowController& fc) {
    // Makes a second call harmless: no restore and no events.
    if (!fc.isVisitorMode) return;
    // Copied now because the field is cleared before the exit is logged at the end.
    const std::string name = fc.visitedUserName;
    // Stopped before the data is swapped back, so that updates about the visited player do not
    // arrive in the middle of the restore.
    FriendVisitLoader::Get().StopRealTimeListenerForVisitedFriend();
    fc.visitedFriendProfile.reset();
    fc.visitedFriendFollowers.clear();
    // Lowered before the restore, so code that asks during it is told there is no visit.
    fc.isVisitorMode = false;
    if (auto* dc = DataController::Self()) {
        // The backup taken for the visit is preferred; without one the player's data is loaded
        // again. Both come before ClearFriendData and the wrapper rebuild, which needs the
        // player's own record in place.
        if (dc->HasOriginalUserDataBackup())
            dc->RestoreOriginalUserData();
        else
            dc->ReloadOwnDataAfterVisit();  // the visited record is never kept as the player's
        dc->ClearFriendData();
        Run(fc, RestoreWrappersAfterExitVisitorMode());
    }
    fc.visitedUserId.clear();
    fc.visitedUserName.clear();
    // Writes the cleared state, so the next start does not take this visit for an interrupted one.
    SaveVisitorModeState(fc);
    fc.OnVisitorModeChanged.Invoke(false, "");
    fc.OnVisitUserChanged.Invoke("");
    if (auto* cloud = cloud::FirebaseServiceController::Instance()) cloud->LogExitVisitFriend(name);
}

// ---- the saved state ----------------------------------------------------------------------------

void VisitorMode::SaveVisitorModeState(const FollowController& fc) {
    // All three values are written before the single Save, so the flag and the id and name it
    // belongs to are flushed together.
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetInt(FollowController::VISITOR_MODE_KEY, fc.isVisitorMode ? 1 : 0);
    prefs.SetString(FollowController::VISITED_USER_ID_KEY, fc.visitedUserId);
    prefs.SetString(FollowController::VISITED_USER_NAME_KEY, fc.visitedUserName);
    prefs.Save();
}

// Reads the saved visit but does not resume it: a flag of 1 means the last run ended mid-visit,
// and the state is cleaned up at once. A missing key or another number counts as no visit.
void VisitorMode::LoadVisitorModeState(FollowController& fc) {
    auto& prefs = engine::Runtime::Current().prefs();
    fc.isVisitorMode = prefs.GetInt(FollowController::VISITOR_MODE_KEY, 0) == 1;
    fc.visitedUserId = prefs.GetString(FollowController::VISITED_USER_ID_KEY, "");
    fc.visitedUserName = prefs.GetString(FollowController::VISITED_USER_NAME_KEY, "");
    if (fc.isVisitorMode) ResetVisitorModeOnStartup(fc);
}

// Clears the friend data, schedules the restore if there is a backup, and saves the state as not
// visiting. Unlike ExitVisitorMode it raises no events.
void VisitorMode::ResetVisitorModeOnStartup(FollowController& fc) {
    if (cloud::FirebaseServiceController::Instance()) FriendVisitLoader::Get().StopRealTimeListenerForVisitedFriend();
    if (auto* dc = DataController::Self()) {
        dc->ClearFriendData();
        // The restore runs some frames later in its own coroutine, so the player's data is not
        // back yet when this method returns.
        if (dc->HasOriginalUserDataBackup()) Run(fc, RestoreDataWithDelay());
    }
    fc.isVisitorMode = false;
    fc.visitedUserId.clear();
    fc.visitedUserName.clear();
    SaveVisitorModeState(fc);
}

// Drops the visit's state without touching the save controller's data; ExitVisitorMode is the one
// that restores it. The events are raised even when no visit was on.
void VisitorMode::ResetVisitorMode(FollowController& fc) {
    FriendVisitLoader::Get().StopRealTimeListenerForVisitedFriend();
    fc.isVisitorMode = false;
    fc.visitedUserId.clear();
    fc.visitedUserName.clear();
    auto& prefs = engine::Runtime::Current().prefs();
    // Deleting the keys reads back the same as saving a cleared state, since LoadVisitorModeState
    // falls back to 0 and empty texts.
    for (const char* key :
         {FollowController::VISITOR_MODE_KEY, FollowController::VISITED_USER_ID_KEY, FollowController::VISITED_USER_NAME_KEY})
        prefs.DeleteKey(key);
    prefs.Save();
    fc.OnVisitorModeChanged.Invoke(false, "");
    fc.OnVisitUserChanged.Invoke("");
}

// ---- queries ------------------------------------------------------------------------------------

bool VisitorMode::CanInteractWithObject(const FollowController& fc, const std::string& objectId, bool showWarning) {
    // The answer depends on the visit alone: outside one everything is allowed, during one nothing
    // is. The object id just names the object in the warning.
    if (!fc.isVisitorMode) return true;
    if (showWarning) ShowVisitorInteractionWarning(objectId);
    return false;
}

void VisitorMode::ShowVisitorInteractionWarning(const std::string& objectId) {
    if (!ui::Notify::Instance()) return;
    // The object's name comes from a translation key built from its id, so "tree" looks up
    // "name_tree".
    ui::Notify::ShowText(GameUtils::GetTranslateText("only_owner_can_interact") + " " +
                         GameUtils::GetTranslateText("name_" + objectId) + ".");
}

std::pair<std::optional<std::string>, std::optional<std::string>> VisitorMode::GetVisitedUserInfo(
    const FollowController& fc) {
    // No value means there is no visit, which callers can tell apart from a visit whose name is
    // empty.
    if (!fc.isVisitorMode) return {std::nullopt, std::nullopt};
    return {fc.visitedUserId, fc.visitedUserName};
}

VisitedProfilePtr VisitorMode::GetVisitedFriendProfile(const FollowController& fc) {
    // Returns the stored pointer itself, so a later change of likes shows through it; outside a
    // visit a leftover profile is hidden.
    return fc.isVisitorMode ? fc.visitedFriendProfile : nullptr;
}

// Hands out copies, so callers cannot change the stored followers. Null entries are skipped, so
// the result can be shorter than the stored list.
std::vector<VisitedProfilePtr> VisitorMode::GetVisitedFriendFollowers(const FollowController& fc) {
    if (!fc.isVisitorMode) return {};
    std::vector<VisitedProfilePtr> out;
    for (const auto& p : fc.visitedFriendFollowers)
        if (p) out.push_back(std::make_shared<ui::UserProfileData>(*p));
    return out;
}

void VisitorMode::SetVisitedFriendProfile(FollowController& fc, VisitedProfilePtr profile) {
    // A null profile is ignored and so cannot clear the stored one. There is no visit check, so a
    // profile can be stored before OnLoadSuccess starts the visit; UpdateVisitedFriendProfile adds
    // that check.
    if (profile) fc.visitedFriendProfile = std::move(profile);
}

void VisitorMode::UpdateVisitedFriendProfile(FollowController& fc, VisitedProfilePtr profile) {
    if (fc.isVisitorMode) SetVisitedFriendProfile(fc, std::move(profile));
}

// Puts the new count in every place that may hold this player: the visited profile and the first
// match in each of the two cached lists. The caches are then copied to the local record before
// listeners are told.
void VisitorMode::UpdateVisitedFriendLikes(FollowController& fc, const std::string& visitedUserId, int newLikesCount) {
    if (visitedUserId.empty()) return;
    try {
        if (fc.isVisitorMode && fc.visitedUserId == visitedUserId && fc.visitedFriendProfile)
            fc.visitedFriendProfile->likes = newLikesCount;
        for (auto* list : {&fc.cachedFollowingUsers, &fc.cachedFollowerUsers})
            for (auto& p : *list)
                if (p && p->userId == visitedUserId) {
                    p->likes = newLikesCount;
                    // Leaves just the inner loop, so the follower list is still searched after a
                    // match among the followed players.
                    break;
                }
        fc.UpdateLocalGameDataFromCache();
        fc.OnFollowDataUpdated.Invoke();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("UpdateVisitedFriendLikes: ") + e.what());
    }
}

// Refreshes the cached entries from what a visit loaded, without letting blanks overwrite known
// values: an empty name or avatar and a level of 0 or less are skipped.
void VisitorMode::UpdateFriendProfileFromVisitData(FollowController& fc, const std::string& userId,
                                                   const std::string& username, int level, const std::string& avatarId,
                                                   int likes) {
    for (auto* list : {&fc.cachedFollowingUsers, &fc.cachedFollowerUsers})
        for (auto& p : *list)
            if (p && p->userId == userId) {
                if (!username.empty()) p->username = username;
                if (level > 0) p->level = level;
                if (!avatarId.empty()) p->avatarId = avatarId;
                // Likes just fill a gap: a cached 0 with 12 loaded becomes 12, while a cached 9
                // stays 9. UpdateVisitedFriendLikes is the way to replace a known count.
                if (p->likes == 0 && likes != 0) p->likes = likes;
                break;
            }
    // Runs even when no entry matched, so listeners are told in that case too.
    fc.UpdateLocalGameDataFromCache();
    fc.OnFollowDataUpdated.Invoke();
}

// ---- seams --------------------------------------------------------------------------------------

void InstallVisitorMode() {
    // The follow manager loads the saved visit through this hook, so the clean-up after an
    // interrupted visit depends on it being set.
    SocialLinks::Get().LoadVisitorModeState = [](FollowController& fc) { VisitorMode::LoadVisitorModeState(fc); };
    // These lambdas look the manager up at each call and capture no reference to it, so they can
    // stay in the links longer than one manager lives.
    const auto visiting = [] {
        auto* fc = FollowController::Registered();
        return fc && fc->isVisitorMode;
    };
    const auto canInteract = [](const std::string& id, bool warn) {
        auto* fc = FollowController::Registered();
        // Without a manager there can be no visit, so interaction is allowed.
        return !fc || VisitorMode::CanInteractWithObject(*fc, id, warn);
    };
    const auto visitedProfile = []() -> std::optional<ui::UserProfileData> {
        auto* fc = FollowController::Registered();
        auto p = fc ? VisitorMode::GetVisitedFriendProfile(*fc) : nullptr;
        if (!p) return std::nullopt;
        // Copies the profile, so a panel holds a snapshot that later updates do not change.
        return *p;
    };
    const auto visitedInfo = []() -> std::pair<std::string, std::string> {
        auto* fc = FollowController::Registered();
        if (!fc) return {};
        auto [id, name] = VisitorMode::GetVisitedUserInfo(*fc);
        // Flattens a missing id or name to an empty text, as these links have no way to say none.
        return {id.value_or(""), name.value_or("")};
    };

    auto& follow = ui::FollowLinks::Get();
    follow.ExitVisitorMode = [] {
        if (auto* fc = FollowController::Registered()) VisitorMode::ExitVisitorMode(*fc);
    };
    follow.GetVisitedFriendProfile = visitedProfile;
    follow.GetVisitedUserInfo = visitedInfo;

    auto& settings = ui::SettingsServices::Get();
    settings.isVisitorMode = visiting;
    settings.GetVisitedFriendProfile = visitedProfile;
    settings.GetVisitedUserId = [visitedInfo] { return visitedInfo().first; };
    settings.GetVisitedFriendFollowerCount = [] {
        auto* fc = FollowController::Registered();
        // Counts the filtered copies, so null entries are left out and the count is 0 outside a
        // visit.
        return fc ? static_cast<int>(VisitorMode::GetVisitedFriendFollowers(*fc).size()) : 0;
    };

    // The same function serves the map objects and the objects subsystem, so both apply one rule
    // and show one warning.
    world::MapObjectLinks::Get().CanInteractWithObject = canInteract;
    auto& objects = objects::ObjectsLinks::Get();
    objects.CanInteractWithObject = canInteract;
    objects.IsVisitorMode = visiting;
    panels::PanelSocialLinks::Get().isVisitorMode = visiting;
}

}  // namespace isle::social
