// Visitor mode of the follow manager: entering a visit through the friend loader, the switch when the
// visited record is in place, leaving it with the player's own data restored, the clean-up after a run
// that ended mid-visit, and the queries the map, the HUD and the panels read while a visit lasts.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/task.h"
#include "ui/user_profile_data.h"

namespace isle::data {
class DataController;
}

namespace isle::social {

class FollowController;
using VisitedProfilePtr = std::shared_ptr<ui::UserProfileData>;

struct VisitorMode {
    static constexpr const char* UNKNOWN_USER = "Unknown User";
    static constexpr const char* NOT_LOGGED_IN_ID = "Not_Logged_In_Device";

    static void EnterVisitorMode(FollowController& fc, const std::string& targetUserId,
                                 const std::optional<std::string>& targetUserName);
    static void OnLoadSuccess(FollowController& fc, const std::string& message, const std::string& targetUserId,
                              const std::optional<std::string>& targetUserName);
    static void OnLoadFailed(FollowController& fc, const std::string& error);
    static void ExitVisitorMode(FollowController& fc);
    static void SaveVisitorModeState(const FollowController& fc);
    static void LoadVisitorModeState(FollowController& fc);
    static void ResetVisitorModeOnStartup(FollowController& fc);
    static void ResetVisitorMode(FollowController& fc);

    static bool CanInteractWithObject(const FollowController& fc, const std::string& objectId, bool showWarning);
    static void ShowVisitorInteractionWarning(const std::string& objectId);
    static std::pair<std::optional<std::string>, std::optional<std::string>> GetVisitedUserInfo(const FollowController& fc);
    static VisitedProfilePtr GetVisitedFriendProfile(const FollowController& fc);
    static std::vector<VisitedProfilePtr> GetVisitedFriendFollowers(const FollowController& fc);
    static void SetVisitedFriendProfile(FollowController& fc, VisitedProfilePtr profile);
    static void UpdateVisitedFriendProfile(FollowController& fc, VisitedProfilePtr profile);
    static void UpdateVisitedFriendLikes(FollowController& fc, const std::string& visitedUserId, int newLikesCount);
    static void UpdateFriendProfileFromVisitData(FollowController& fc, const std::string& userId,
                                                 const std::string& username, int level, const std::string& avatarId,
                                                 int likes);
};

// Fills the seams of the lower layers that read the visit: the HUD's Home button and visited card, the
// profile panel, the map objects' tap check, the panels, and the follow manager's start-up state.
void InstallVisitorMode();

}  // namespace isle::social
