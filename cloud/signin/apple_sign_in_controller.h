// Sign in with Apple: the credential re-check at start, the interactive sign-in with a fresh nonce behind
// the overlay, and the quick login. Absent where the platform has no Sign in with Apple.
#pragma once
#include <memory>
#include <string>

#include "cloud/signin/login_controller.h"
#include "engine/scene_singleton.h"

namespace isle::hosted {
class IAppleSignInClient;
struct AppleLoginAnswer;
}

namespace isle::cloud {

class AppleSignInController : public engine::SceneSingleton<AppleSignInController>, public ILoginController {
public:
    static constexpr const char* APPLE_USER_ID = "apple_user_id";
    static constexpr const char* APPLE_TOKEN = "apple_token";
    static constexpr const char* APPLE_AUTH_CODE = "apple_auth_code";
    static constexpr const char* APPLE_RAW_NONCE = "apple_raw_nonce";
    static constexpr int NONCE_LENGTH = 32;

    std::shared_ptr<hosted::IAppleSignInClient> appleAuthManager;

    void LoginWithAppleIdAndFirebase();
    void QuickLoginWithFirebase();
    bool IsLoggedIn() const override;
    void LogOut() override;
    void Update() override;

protected:
    void OnRegistration() override;

private:
    // The credential's continuation; `quick`: the quick login's texts and close.
    void OnCredential(const hosted::AppleLoginAnswer& answer, const std::string& rawNonce, bool quick);
};

}  // namespace isle::cloud
