/*
 * Signs the player in with Google and passes the resulting id token on to the cloud sign-in. The
 * silent attempt at registration and the interactive one behind the overlay both end in
 * OnAuthenticationFinished, whose silent flag decides whether outcomes go to the log or the
 * overlay and whether the database step follows. The token lives in the secure store and the
 * signed-in flag in the preferences; a failed answer and a log-out reset both.
 */
#include "cloud/signin/google_sign_in_controller.h"

#include <exception>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/auth_calls.h"
#include "cloud/signin/provider_support.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/secure_store.h"
#include "frame/player_pref_controller.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "GoogleSignInController";
using Prefs = frame::PlayerPrefController;

// Null when the runtime holds no Google client, so callers test it before use.
hosted::IGoogleSignInClient* Google() { return Clients().google.get(); }
engine::SecureStore& Secure() { return engine::SecureStore::Of(engine::Runtime::Current()); }
}  // namespace

void GoogleSignInController::OnRegistration() {
    // Dropped to 0 before any early return, so a flag left by an earlier run never counts; only a
    // successful answer sets it to 1 again.
    engine::Runtime::Current().prefs().SetInt(GOOGLE_IS_SIGNED_IN, 0);
    const auto token = Secure().Get(GOOGLE_TOKEN_ID);
    auto* google = Google();
    if (!token || token->empty() || !google) return;
    try {
        google->Configure(true, GOOGLE_CLIENT_ID);
        google->SignInSilently([self = engine::Ref<GoogleSignInController>(this)](const hosted::GoogleSignInAnswer& a) {
            if (self) self->OnAuthenticationFinished(a, true);
        });
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("the silent sign-in did not start: ") + e.what());
    }
}

void GoogleSignInController::LoginWithGoogle() {
    // Opened first so that a failure below has an overlay to be shown on.
    OpenOverlay();
    auto* google = Google();
    try {
        // Thrown inside the try so that a missing client and a client that throws end in the same
        // report.
        if (!google) throw std::runtime_error("the Google sign-in client is missing");
        google->Configure(true, GOOGLE_CLIENT_ID);
        google->SignIn([self = engine::Ref<GoogleSignInController>(this)](const hosted::GoogleSignInAnswer& a) {
            if (self) self->OnAuthenticationFinished(a, false);
        });
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("the sign-in did not start: ") + e.what());
        ShowOnOverlay("Logged in failed", "Something is wrong. Try again later");
    }
}

void GoogleSignInController::OnAuthenticationFinished(const hosted::GoogleSignInAnswer& answer, bool silent) {
    using Status = hosted::GoogleSignInAnswer::Status;
    auto& prefs = engine::Runtime::Current().prefs();
    if (answer.status != Status::Succeeded) {
        // The token is overwritten, not removed, which is why OnRegistration tests empty() besides
        // a missing value. With it emptied, the next start makes no silent attempt.
        Secure().Set(GOOGLE_TOKEN_ID, "");
        prefs.SetInt(GOOGLE_IS_SIGNED_IN, 0);
        // A cancel shows the title without a detail, while any other failure adds the client's
        // message.
        if (silent) engine::Log::Error(CLS, "Failed to log in Google. Try again later");
        else ShowOnOverlay("Failed to log in Google. Try again later", answer.status == Status::Cancelled ? "" : answer.message);
        if (auto* google = Google()) google->SignOut();
        return;
    }
    Secure().Set(GOOGLE_TOKEN_ID, answer.user.idToken);
    prefs.SetInt(GOOGLE_IS_SIGNED_IN, 1);
    // Must run before the cloud sign-in, because SendCloudIds later reads the name stored here.
    TakeProfile(answer.user);
    auto* cloud = FirebaseServiceController::Instance();
    if (!cloud) return;
    auto self = engine::Ref<GoogleSignInController>(this);
    // The silent path stops after the user properties: it does not call SaveDataToDatabase and
    // reports failure to the log, so a start is not interrupted by the overlay.
    if (silent) {
        cloud->SignInWithGoogle(
            answer.user.idToken,
            [self](const std::string&) {
                if (self) self->SendCloudIds(true);
            },
            [](const std::string& failure) { engine::Log::Error(CLS, "the silent sign-in's cloud sign-in failed: " + failure); });
        return;
    }
    cloud->SignInWithGoogle(
        answer.user.idToken,
        [self](const std::string&) {
            if (!self) return;
            self->SendCloudIds(true);
            // Looked up again because this callback can run later, when the earlier pointer may no
            // longer hold.
            auto* cloud = FirebaseServiceController::Instance();
            if (!cloud) return;
            cloud->SaveDataToDatabase(
                [self](const std::string& message, bool firstTime) {
                    if (firstTime) ShowOnOverlay("Logged in successful", message);
                    // The name went out with the first call, so only the id is sent again.
                    if (self) self->SendCloudIds(false);
                },
                [](const std::string& message) { ShowOnOverlay("Failed to access Database. Try again later", message); });
        },
        [](const std::string& failure) { ShowOnOverlay("Failed to access Database. Try again later", failure); });
}

// Sends nothing without a cloud user id, so it belongs after a cloud sign-in. An empty Google name
// is left out rather than sent as a blank property.
void GoogleSignInController::SendCloudIds(bool withName) {
    const std::string uid = CloudUserId();
    if (uid.empty()) return;
    SetUserProperty(sdk::PropertyPreset::firebaseId, uid);
    if (const std::string name = Prefs::GoogleUserName(); withName && !name.empty())
        SetUserProperty(sdk::PropertyPreset::name, name);
}

void GoogleSignInController::TakeProfile(const hosted::GoogleUser& user) {
    Prefs::SetGoogleUserID(user.userId);
    Prefs::SetGoogleUserName(user.displayName);
    // A name the player typed wins over the Google one; the Google name is still kept in its own
    // preference.
    if (!Prefs::HasUserEditedName()) Prefs::SetPlayerName(user.displayName);
    // Comes after the names are set, since the save is filled from the preferences.
    SyncUserDataToSave(CLS);
    if (!user.imageUrl.empty()) StartCoroutine(DownloadPicture(user.imageUrl));
}

// The address is taken by value because the coroutine goes on after the caller's answer is gone.
engine::Task GoogleSignInController::DownloadPicture(std::string url) {
    // Shared with the HTTP callback, so the slot it writes to exists whenever the answer arrives.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    engine::HttpRequest request;
    request.url = url;
    engine::Runtime::Current().Get<engine::HttpClient>().Send(std::move(request),
                                                              [result](engine::HttpResult r) { *result = std::move(r); });
    const auto* got = result.get();  // plain captures: the wait's predicate may outlive this step
    co_await engine::WaitUntil([got] { return got->has_value(); });
    const auto& r = **result;
    // An empty body counts as a failure too: status 200 with no bytes and no error text is logged
    // as "status 200".
    if (r.IsSuccess() && !r.body.empty()) {
        // The downloaded picture, kept under its address.
        ProfilePicture = engine::Sprite{url, {0, 0}};
        ChangeAvatar();
    } else {
        engine::Log::Error(CLS, "Failed to download Google profile picture: " +
                                    (r.error.empty() ? "status " + std::to_string(r.status) : r.error));
    }
}

// Tells of the Google sign-in alone, as the flag is set before the cloud has answered.
bool GoogleSignInController::IsLoggedIn() const {
    return engine::Runtime::Current().prefs().GetInt(GOOGLE_IS_SIGNED_IN, 0) == 1;
}

// Ends both the Google and the cloud sign-in. The player name and the avatar index stay as they
// are; only the Google id, name and picture are cleared.
void GoogleSignInController::LogOut() {
    Secure().Set(GOOGLE_TOKEN_ID, "");
    engine::Runtime::Current().prefs().SetInt(GOOGLE_IS_SIGNED_IN, 0);
    if (auto* google = Google()) google->SignOut();
    if (auto* cloud = FirebaseServiceController::Instance()) SignOutAuthOf(*cloud);
    Prefs::SetGoogleUserID("");
    Prefs::SetGoogleUserName("");
    ProfilePicture.reset();
}

}  // namespace isle::cloud
