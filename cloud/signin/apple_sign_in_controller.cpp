/*
 * Signs the player in with Apple and passes the credential on to the cloud service. Both logins
 * end in OnCredential, which stores the credential, signs in to the cloud and, once that succeeds,
 * saves the data. The stored values let OnRegistration repeat the cloud sign-in at a later start
 * without asking the player. The stored user id alone decides whether the player counts as logged
 * in.
 */
#include "cloud/signin/apple_sign_in_controller.h"

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/auth_calls.h"
#include "cloud/signin/provider_support.h"
#include "engine/log.h"
#include "engine/secure_store.h"
#include "frame/utils.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "AppleSignInController";
constexpr const char* APPLE_FAILED = "Failed to log in using Apple ID . Try again later";

engine::SecureStore& Secure() { return engine::SecureStore::Of(engine::Runtime::Current()); }
}  // namespace

void AppleSignInController::OnRegistration() {
    auto& make = Clients().makeApple;
    if (!make) return;  // no Sign in with Apple on this platform
    // Made before the stored user is looked up, because a player without one still needs the
    // manager for a first login.
    appleAuthManager = make();
    const auto user = Secure().Get(APPLE_USER_ID);
    if (!appleAuthManager || !user) return;
    appleAuthManager->GetCredentialState(*user, [](std::optional<hosted::AppleCredentialState> state, const std::string& code,
                                                   const std::string& error) {
        if (!state) {
            engine::Log::Warn(CLS, "Error while trying to get credential state " + code + " " + error);
            return;
        }
        switch (*state) {
            case hosted::AppleCredentialState::Revoked:
            case hosted::AppleCredentialState::NotFound:
                // IsLoggedIn looks at this key alone, so deleting it is enough to end the sign-in
                // here, and the next start stops before asking for the credential state.
                Secure().Delete(APPLE_USER_ID);
                break;
            case hosted::AppleCredentialState::Authorized:
                // Repeats the cloud sign-in with the values saved at the last login, an absent one
                // going in as an empty string. With null callbacks, neither success nor failure is
                // reported on the overlay.
                if (auto* cloud = FirebaseServiceController::Instance())
                    cloud->SignInWithAppleId(Secure().Get(APPLE_TOKEN).value_or(""), Secure().Get(APPLE_AUTH_CODE).value_or(""),
                                             Secure().Get(APPLE_RAW_NONCE).value_or(""), nullptr, nullptr);
                break;
            case hosted::AppleCredentialState::Transferred:
                break;
        }
    });
}

void AppleSignInController::Update() {
    if (appleAuthManager) appleAuthManager->Update();
}

void AppleSignInController::LoginWithAppleIdAndFirebase() {
    OpenOverlay();
    const std::string rawNonce = frame::Utils::GenerateRandomString(NONCE_LENGTH);
    // Apple receives only the hash, while the cloud later gets the raw value and can check it
    // against the nonce in the identity token. Both must come from the same string, so the
    // callback keeps its own copy of rawNonce.
    const std::string nonce = frame::Utils::GenerateSHA256NonceFromRawNonce(rawNonce);
    if (!appleAuthManager) {
        ShowOnOverlay(APPLE_FAILED, "Unavailable Sign in with Apple is not supported on this device");
        return;
    }
    appleAuthManager->LoginWithAppleId(nonce, [self = engine::Ref<AppleSignInController>(this), rawNonce](
                                                  const hosted::AppleLoginAnswer& a) {
        // The answer may come after this component is gone; the Ref then tests false and nothing
        // is touched.
        if (!self) return;
        if (a.isError) {
            ShowOnOverlay(APPLE_FAILED, a.errorCode + " " + a.errorText);
            return;
        }
        self->OnCredential(a, rawNonce, false);
    });
}

// Tries the login without opening the overlay. When there is no manager, or the quick login fails,
// it falls back to the full login, which opens the overlay and makes a new nonce of its own.
void AppleSignInController::QuickLoginWithFirebase() {
    const std::string rawNonce = frame::Utils::GenerateRandomString(NONCE_LENGTH);
    const std::string nonce = frame::Utils::GenerateSHA256NonceFromRawNonce(rawNonce);
    if (!appleAuthManager) return LoginWithAppleIdAndFirebase();
    appleAuthManager->QuickLogin(nonce, [self = engine::Ref<AppleSignInController>(this), rawNonce](
                                            const hosted::AppleLoginAnswer& a) {
        if (!self) return;
        if (a.isError) return self->LoginWithAppleIdAndFirebase();
        self->OnCredential(a, rawNonce, true);
    });
}

void AppleSignInController::OnCredential(const hosted::AppleLoginAnswer& a, const std::string& rawNonce, bool quick) {
    if (!a.isAppleIdCredential) return;  // the overlay closes by itself
    auto& secure = Secure();
    // Saved before the cloud has answered, so IsLoggedIn is already true if the cloud sign-in then
    // fails. The four values belong to one login and are replaced together.
    secure.Set(APPLE_USER_ID, a.userId);
    secure.Set(APPLE_TOKEN, a.identityToken);
    secure.Set(APPLE_AUTH_CODE, a.authorizationCode);
    secure.Set(APPLE_RAW_NONCE, rawNonce);
    auto* cloud = FirebaseServiceController::Instance();
    if (!cloud) return;
    cloud->SignInWithAppleId(
        a.identityToken, a.authorizationCode, rawNonce,
        [quick](const std::string&) {
            // Looked up again, since this runs when the sign-in is answered and the pointer taken
            // outside may no longer be valid.
            auto* cloud = FirebaseServiceController::Instance();
            if (!cloud) return;
            cloud->SaveDataToDatabase(
                [quick](const std::string& message, bool firstTime) {
                    // A first save shows its message after either login. On a later save, a quick
                    // login closes the overlay, while a full login leaves it as it is.
                    if (firstTime) ShowOnOverlay(quick ? "Logged in successfull" : "Logged in successful", message);
                    else if (quick) CloseOverlay();
                },
                [](const std::string& message) { ShowOnOverlay("Failed to log in using Apple ID. Try again later", message); });
        },
        [](const std::string& failure) { ShowOnOverlay(APPLE_FAILED, failure); });
}

bool AppleSignInController::IsLoggedIn() const { return Secure().HasKey(APPLE_USER_ID); }

// Removes the user id but leaves the token, code and nonce in the store; without the id,
// OnRegistration does not use them.
void AppleSignInController::LogOut() {
    Secure().Delete(APPLE_USER_ID);
    if (auto* cloud = FirebaseServiceController::Instance()) SignOutAuthOf(*cloud);
}

}  // namespace isle::cloud
