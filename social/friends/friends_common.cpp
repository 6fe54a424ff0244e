/*
 * Small helpers that turn keys, errors and names into the text a player sees, and that check who
 * is being visited.
 */
#include "social/friends/friends_common.h"

#include "frame/game_utils.h"
#include "social/follow_controller.h"
#include "social/visitor_mode.h"
#include "ui/popup/notify.h"

namespace isle::social::friends {

void Toast(const std::string& key) { ToastText(frame::GameUtils::GetTranslateText(key)); }

void ToastText(const std::string& text) { ui::Notify::ShowText(text); }

bool IsVisiting(const FollowController& f, const std::string& userId) {
    // An empty id never counts as visited, even if the visited user's id were empty too.
    if (!f.isVisitorMode || userId.empty()) return false;
    return VisitorMode::GetVisitedUserInfo(f).first == userId;
}

std::string FollowFailure(const std::string& failedKey, const std::string& error) {
    // This error code is itself a translation key.
    if (error == "following_limit_reached") return frame::GameUtils::GetTranslateText(error);
    return frame::GameUtils::GetTranslateText(failedKey) + ": " + error;
}

std::string NameOrPlayer(const std::string& username, const std::string& userId) {
    // An id shorter than six characters is used whole.
    return username.empty() ? "Player" + userId.substr(0, 6) : username;
}

}  // namespace isle::social::friends
