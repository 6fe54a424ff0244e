// Google sign-in: silent at start from the kept id token, interactive behind the overlay, with the
// player's Google name and picture.
#pragma once
#include <optional>
#include <string>

#include "cloud/signin/login_controller.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::hosted {
struct GoogleSignInAnswer;
struct GoogleUser;
}

namespace isle::cloud {

class GoogleSignInController : public engine::SceneSingleton<GoogleSignInController>, public ILoginController {
public:
    static constexpr const char* GOOGLE_TOKEN_ID = "GoogleTokenId";     // secure store
    static constexpr const char* GOOGLE_IS_SIGNED_IN = "GoogleIsSignedIn";  // preferences
    // The web client id the sign-in client is configured with; a setting of the build.
    std::string GOOGLE_CLIENT_ID = "isle-web-client";

    std::optional<engine::Sprite> ProfilePicture;

    void LoginWithGoogle();
    bool IsLoggedIn() const override;
    void LogOut() override;

protected:
    void OnRegistration() override;

private:
    void OnAuthenticationFinished(const hosted::GoogleSignInAnswer& answer, bool silent);
    void TakeProfile(const hosted::GoogleUser& user);
    void SendCloudIds(bool withName);
    engine::Task DownloadPicture(std::string url);
};

}  // namespace isle::cloud
