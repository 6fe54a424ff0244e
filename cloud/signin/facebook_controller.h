// Facebook sign-in: the automatic sign-in at start, the interactive one behind the overlay, and the
// player's Facebook name and picture taken over after a cloud sign-in.
#pragma once
#include <optional>
#include <string>

#include "cloud/signin/login_controller.h"
#include "engine/scene_singleton.h"
#include "engine/ui_widgets.h"

namespace isle::cloud {

class FacebookController : public engine::SceneSingleton<FacebookController>, public ILoginController {
public:
    static constexpr const char* PICTURE_QUERY = "me/picture?width=2048&height=2048&type=square";
    static constexpr const char* NAME_QUERY = "me?fields=name";

    std::optional<engine::Sprite> ProfilePicture;

    void LoginWithFaceBook();
    void OnSuccessLogin(const std::string& message);
    bool IsLoggedIn() const override;
    void LogOut() override;

protected:
    void OnRegistration() override;

private:
    void SignInToCloud(bool interactive);
    void OnLogInResult(const std::string& error);
    void OnGraphError(const std::string& query, const std::string& error);
};

}  // namespace isle::cloud
