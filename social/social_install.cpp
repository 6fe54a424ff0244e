// Which seams the follow manager and the cloud follow operations fill, and where the manager stands.
#include "social/social_install.h"

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/constants.h"
#include "quests/quest_links.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"
#include "social/friend_id_migration.h"
#include "social/friend_visit_loader.h"
#include "social/friends/friends_install.h"
#include "social/visitor_mode.h"
#include "social/lookup_install.h"
#include "social/random_visit/visit_random_friend_ui.h"
#include "social/whale/whale_controller.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/profile_panel.h"
#include "ui/settings/settings_services.h"
#include "world/map/map_manager_links.h"

namespace isle::social {
namespace {
// Runs `f` on the registered follow manager and does nothing when there is none. The manager is
// looked up at the time of the call, so a seam built on this holds no pointer to it.
template <class F>
void OnFollow(F&& f) {
    if (auto* follow = FollowController::Registered()) f(*follow);
}

void FillSeams() {
    data::DataLinks::Get().initializeFollowDataFromLocal = InitializeFollowDataFromLocal;
    world::MapManagerLinks::Get().SetMapLoaded = [] { OnFollow([](FollowController& f) { f.SetMapLoaded(); }); };

    auto& quests = quests::QuestLinks::Get();
    // Both callbacks are taken by value and moved on, so the cloud operation receives them without
    // a further copy.
    quests.CreateFollowsDocumentForUser = [](std::function<void()> ok, std::function<void(const std::string&)> fail) {
        FollowCloud::Get().CreateFollowsDocumentForUser(std::move(ok), std::move(fail));
    };
    quests.InitializeFollowDataOnSocialUnlock = [] { OnFollow([](FollowController& f) { f.InitializeFollowDataOnSocialUnlock(); }); };

    auto& follow = ui::FollowLinks::Get();
    follow.defaultFriendAccountId = frame::Constants::SpecialID::FRIEND_ID;
    follow.IsFollowingUser = [](const std::string& id) {
        // With no manager registered nobody counts as followed.
        auto* f = FollowController::Registered();
        return f && f->IsFollowingUser(id);
    };
    follow.GetDisplayName = [] {
        auto* f = FollowController::Registered();
        return f ? f->GetDisplayName() : std::string("Unknown User");
    };
    follow.UpdateCurrentUserLikes = [](int likes) { OnFollow([likes](FollowController& f) { f.UpdateCurrentUserLikes(likes); }); };

    auto& settings = ui::SettingsServices::Get();
    // Copies the function assigned just above, so this line has to stay below that assignment;
    // placed earlier it would copy whatever the link held before.
    settings.GetDisplayName = follow.GetDisplayName;
    // Counts the profiles the manager returns at each call, and gives 0 without a manager.
    settings.GetFollowerCount = [] {
        auto* f = FollowController::Registered();
        return f ? static_cast<int>(f->GetFollowerUserProfiles().size()) : 0;
    };
    settings.currentUserLikes = [] {
        auto* f = FollowController::Registered();
        return f ? f->currentUserLikes : 0;
    };

    // A visited player's copies pass the cloud checks; without the cloud service the loader keeps its own.
    auto& visit = FriendVisitLinks::Get();
    // Picks the checker at each call: the cloud service's when it has an instance, otherwise the
    // save controller's own.
    visit.ValidateRemoteGameData = [](const data::GameData& d) {
        auto* cloud = cloud::FirebaseServiceController::Instance();
        return cloud ? cloud->ValidateRemoteGameData(&d) : data::DataController::ValidateGameData(&d);
    };
    visit.ValidateMapData = [](data::MapState& m) {
        // The map comes by mutable reference because the local branch cleans duplicate positions
        // first and then validates, so the verdict is about the cleaned map.
        if (auto* cloud = cloud::FirebaseServiceController::Instance()) return cloud->ValidateMapDataConsistent(&m, true);
        data::DataController::CleanDuplicatePositionData(&m);
        return data::DataController::ValidateMapDataForLoad(&m);
    };

    cloud::DevLoaderLinks::Get().ReplaceCurrentDataWithTestData =
        [](std::shared_ptr<data::GameData> record, const std::string& id, cloud::DevLoaderLinks::Text ok,
           cloud::DevLoaderLinks::Text fail) {
            FriendVisitLoader::Get().ReplaceCurrentDataWithTestData(std::move(record), id, false, ok, fail);
        };

    ui::PanelLinks::Get().ProfilePanelShow = [] {
        if (auto* panel = ui::ProfilePanel::Instance()) panel->Show();
    };
}
}  // namespace

// Puts the manager into the container as a new last group, then connects what depends on it. The
// container's shared pointer keeps the manager alive after this function returns.
void InstallSocial(frame::ManagerContainer& container) {
    auto follow = std::make_shared<FollowController>();
    container.managerGroups.push_back({{follow}});
    // The hook holds a weak pointer so that it does not prolong the manager's life; once the
    // manager is gone, the hook answers false.
    std::weak_ptr<FollowController> weak = follow;
    data::FollowControllerHook::SetIsVisitorMode([weak] {
        auto f = weak.lock();
        return f && f->isVisitorMode;
    });
    // The panels listen to the settings' event; the follow manager raises its own.
    follow->OnFollowDataUpdated.Subscribe([] { ui::SettingsServices::Get().OnFollowDataUpdated.Invoke(); });
    friend_id::InstallFriendIdMigration(*follow);
    // FillSeams and InstallVisitorMode write different fields of the same FollowLinks and
    // SettingsServices, so neither overwrites the other. A field added to both would keep the
    // value of whichever runs last.
    FillSeams();
    InstallFriendVisitLoader();
    InstallVisitorMode();
    InstallLookupAndNotices();
    InstallFriends();
    InstallWhale();
    InstallRandomVisit();
}

// Builds the follow state from the local record first and then asks the cloud, so the caches have
// content before any answer comes. A missing save controller or record ends it silently, and a
// locked social part ends it with a log line.
void InitializeFollowDataFromLocal() {
    auto* dc = data::DataController::Self();
    if (!dc || !dc->gameData) return;
    if (!dc->gameData->hasUnlockedSocial) {
        engine::Log::Info("DataController", "DataController: User has not unlocked social yet, skipping follow data initialization");
        return;
    }
    // Has to come before the caches are built from the local data, or they would be built without
    // the default friend.
    dc->EnsureDefaultFriendInLocalData();
    OnFollow([](FollowController& f) { f.InitializeFromLocalData(); });
    // Signed-out or partly signed-in players stop here with the local lists.
    if (cloud::FirebaseServiceController::Instance() && FollowCloud::IsFullyAuthenticated()) {
        // The empty first argument means nothing runs here on success; a failure is just logged,
        // and the lists built from local data stay in use.
        FollowCloud::Get().ReadFollowDataFromCloudIfNeeded({}, [](const std::string& error) {
            engine::Log::Warn("FollowController", "FollowController: Failed to read follow data from cloud: " + error);
        });
    }
}

}  // namespace isle::social
