// Which seams the follow rules, the listener and the lookup fill.
#include "social/lookup_install.h"

#include "cloud/cloud_links.h"
#include "cloud/signin/signin_links.h"
#include "social/follow_cloud.h"
#include "social/follow_controller.h"
#include "social/follow_listener.h"
#include "social/follow_rules.h"
#include "social/player_lookup.h"
#include "social/social_links.h"
#include "ui/hud/hud_seams.h"

namespace isle::social {

// Each seam is filled with a lambda that captures nothing. The ones that need the follow manager
// ask FollowController::Registered() at every call instead of keeping a pointer, so they serve
// whichever manager is registered when they are used and cope with there being none.
void InstallLookupAndNotices() {
    auto& links = SocialLinks::Get();
    links.GetUserById = [](const std::string& id, std::function<void(const UserProfileData&)> success,
                           std::function<void(const std::string&)> failure) {
        PlayerLookup::GetUserById(id, std::move(success), std::move(failure));
    };
    links.StartRealTimeFollowListenerInternal = [](FollowController& f) { FollowListener::StartRealTimeFollowListenerInternal(f); };

    auto& hud = ui::FollowLinks::Get();
    hud.FollowUser = [](const std::string& id, ui::FollowLinks::Success ok, ui::FollowLinks::Failure fail) {
        // The callbacks are moved away only on the branch that returns here, so `fail` is still
        // whole for the line below. With no manager registered the caller gets the error key
        // through `fail`, and `ok` is not called.
        if (auto* f = FollowController::Registered()) return FollowRules::FollowUser(*f, id, std::move(ok), std::move(fail));
        if (fail) fail("error_following_user");
    };
    hud.UnfollowUser = [](const std::string& id, ui::FollowLinks::Success ok, ui::FollowLinks::Failure fail) {
        if (auto* f = FollowController::Registered()) return FollowRules::UnfollowUser(*f, id, std::move(ok), std::move(fail));
        if (fail) fail("error_unfollowing_user");
    };
    hud.LikeFarm = [](const std::string& id, ui::FollowLinks::Success ok, ui::FollowLinks::Failure fail) {
        if (auto* f = FollowController::Registered()) return FollowRules::LikeFarm(*f, id, std::move(ok), std::move(fail));
        if (fail) fail("error_liking_farm");
    };
    hud.IsLikingFarm = [](const std::string& id) {
        // No manager counts as not liking the farm; the null test comes first, so `f` is
        // dereferenced only when it exists.
        auto* f = FollowController::Registered();
        return f && FollowRules::IsLikingFarm(*f, id);
    };
    // The sign-in state's calls: the listener's start once a user is known, the caches' reset at the end.
    auto& follow = cloud::FollowControllerLinks::Get();
    follow.StartRealTimeFollowListener = [] {
        // Without a registered manager this does nothing and reports nothing, unlike the HUD's
        // actions above, which answer with an error key.
        if (auto* f = FollowController::Registered()) f->StartRealTimeFollowListener();
    };
    follow.ClearCache = [] {
        if (auto* f = FollowController::Registered()) f->ClearCache();
    };
    cloud::SignInLinks::Get().CreateInitialFollowsDocument = [] { FollowCloud::Get().CreateInitialFollowsDocument(); };
    FollowListener::FollowSignIn();
}

}  // namespace isle::social
