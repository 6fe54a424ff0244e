// What the follow manager and the cloud follow operations call of social parts built beside them: the
// player lookup by user id, the live listener on the player's own Follows document, and the visitor
// mode's saved state. Their owners fill these per-runtime hooks at start-up; an unset one is skipped
// (the lookup then fails, the listener start only rebuilds the caches).
#pragma once
#include <functional>
#include <string>

#include "engine/runtime.h"
#include "ui/user_profile_data.h"

namespace isle::social {

class FollowController;

struct SocialLinks {
    // FirebaseServiceController.GetUserById(userId, success, failure).
    std::function<void(const std::string& userId, std::function<void(const ui::UserProfileData&)> success,
                       std::function<void(const std::string& error)> failure)>
        GetUserById;
    // FollowController.StartRealTimeFollowListenerInternal: rebuilds the caches, registers the listener.
    std::function<void(FollowController&)> StartRealTimeFollowListenerInternal;
    // FollowController.LoadVisitorModeState: the visit kept in the preference store.
    std::function<void(FollowController&)> LoadVisitorModeState;

    static SocialLinks& Get() { return engine::Runtime::Current().Get<SocialLinks>(); }
};

}  // namespace isle::social
