/*
 * Signs the player in to Facebook and exchanges the access token for a cloud user. OnRegistration
 * does this silently at start for a session that still exists; LoginWithFaceBook does it behind
 * the overlay and then starts the first decision over the cloud save. Both meet in SignInToCloud
 * and, on success, in OnSuccessLogin, which asks for the picture and the name. The answers arrive
 * later, so callbacks hold the controller through a Ref and fetch the client again.
 */
#include "cloud/signin/facebook_controller.h"

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/auth_calls.h"
#include "cloud/signin/provider_support.h"
#include "engine/log.h"
#include "frame/player_pref_controller.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "FacebookController";
using Prefs = frame::PlayerPrefController;

// Fetched at each use and null when there is no client; a pointer kept across a callback could
// outlast the client.
hosted::IFacebookClient* Facebook() { return Clients().facebook.get(); }
}  // namespace

void FacebookController::OnRegistration() {
    auto* fb = Facebook();
    if (!fb) return;
    // Shared by both ways to an initialized client, at once or after Init, and so it makes its own
    // checks for a controller or client that has gone.
    auto afterInit = [self = engine::Ref<FacebookController>(this)] {
        auto* fb = Facebook();
        if (!self || !fb) return;
        fb->ActivateApp();
        if (fb->IsLoggedIn()) self->SignInToCloud(false);
    };
    if (fb->IsInitialized()) {
        afterInit();
        return;
    }
    // The callback carries no result, so the client is asked whether the initialization worked.
    fb->Init([afterInit] {
        auto* fb = Facebook();
        if (!fb || !fb->IsInitialized()) {
            engine::Log::Error(CLS, "Failed to Initialize the Facebook SDK");
            return;
        }
        afterInit();
    });
}

void FacebookController::LoginWithFaceBook() {
    OpenOverlay();
    auto* fb = Facebook();
    if (!fb) {
        OnLogInResult("the Facebook client is missing");
        return;
    }
    fb->LogInWithReadPermissions({"public_profile"}, [self = engine::Ref<FacebookController>(this)](const std::string& error) {
        if (self) self->OnLogInResult(error);
    });
}

// With `interactive` false a failure is not shown and the cloud save is not examined. Without a
// cloud service or a token both modes return quietly.
void FacebookController::SignInToCloud(bool interactive) {
    auto* fb = Facebook();
    auto* cloud = FirebaseServiceController::Instance();
    const auto token = fb ? fb->CurrentAccessToken() : std::nullopt;
    if (!cloud || !token) return;
    auto self = engine::Ref<FacebookController>(this);
    if (!interactive) {
        cloud->SignInWithFBToken(token->tokenString, [self](const std::string& m) {
            if (self) self->OnSuccessLogin(m);
        }, nullptr);
        return;
    }
    cloud->SignInWithFBToken(
        token->tokenString,
        [self](const std::string& m) {
            if (!self) return;
            // Runs before the database decision. The cloud user is already set when this callback
            // is called, which SaveDataToDatabase depends on.
            self->OnSuccessLogin(m);
            auto* cloud = FirebaseServiceController::Instance();
            if (!cloud) return;
            cloud->SaveDataToDatabase(
                [](const std::string& message, bool firstTime) {
                    // Otherwise nothing is shown: the island reads for the chooser have been
                    // started, and that panel takes over from the overlay.
                    if (firstTime) ShowOnOverlay("Logged in successful", message);
                },
                [](const std::string& message) { ShowOnOverlay("Failed to check cloud data", message); });
        },
        [](const std::string& failure) { ShowOnOverlay("Failed to log in Facebook. Try again later", failure); });
}

void FacebookController::OnLogInResult(const std::string& error) {
    auto* fb = Facebook();
    // The client's state outranks the error text: if it reports a login, `error` is ignored. With
    // neither a login nor an error, the general failure at the end is shown.
    if (fb && fb->IsLoggedIn()) {
        const auto token = fb->CurrentAccessToken();
        if (token && !token->tokenString.empty()) SignInToCloud(true);
        else ShowOnOverlay("Failed to get Facebook access token", "Invalid token received");
        return;
    }
    if (!error.empty()) {
        ShowOnOverlay("Facebook login error: " + error, "");
        engine::Log::Error(CLS, "Facebook Login Error: " + error);
        return;
    }
    ShowOnOverlay("Failed to log in Facebook. Try again later", "");
}

void FacebookController::OnSuccessLogin(const std::string&) {
    auto* fb = Facebook();
    // Read again, since the token may have gone while the cloud exchange was running.
    const auto token = fb ? fb->CurrentAccessToken() : std::nullopt;
    if (!token) {
        engine::Log::Error(CLS, "FacebookController: Access token is null in OnSuccessLogin");
        return;
    }
    Prefs::SetFBUserID(token->userId);
    auto self = engine::Ref<FacebookController>(this);
    // The two queries are independent and may end in either order, or one may fail; that is why
    // both answers send the facebookId property.
    fb->GraphGet(PICTURE_QUERY, [self](const hosted::GraphResult& r) {
        if (!self) return;
        if (!r.error.empty()) return self->OnGraphError("GetPicture", r.error);
        // The whole picture, its pivot at the centre.
        self->ProfilePicture = engine::Sprite{r.texture, {2048, 2048}};
        ChangeAvatar();
        SetUserProperty(sdk::PropertyPreset::facebookId, Prefs::FBUserID());
    });
    fb->GraphGet(NAME_QUERY, [self](const hosted::GraphResult& r) {
        if (!self) return;
        if (!r.error.empty()) return self->OnGraphError("GetUserInfo", r.error);
        const auto name = r.result.find("name");
        if (name == r.result.end() || !name->is_string()) {
            engine::Log::Warn(CLS, "Facebook API response does not contain 'name' field");
            return;
        }
        Prefs::SetFBUserName(name->get<std::string>());
        // The Facebook name is stored in any case, but becomes the player's name only if the
        // player has not edited it.
        if (!Prefs::HasUserEditedName()) Prefs::SetPlayerName(name->get<std::string>());
        SyncUserDataToSave(CLS);
        SetUserProperty(sdk::PropertyPreset::facebookId, Prefs::FBUserID());
        if (const std::string uid = CloudUserId(); !uid.empty()) SetUserProperty(sdk::PropertyPreset::firebaseId, uid);
        if (const std::string stored = Prefs::FBUserName(); !stored.empty()) SetUserProperty(sdk::PropertyPreset::name, stored);
    });
}

void FacebookController::OnGraphError(const std::string& query, const std::string& error) {
    engine::Log::Error(CLS, "Facebook API Error in " + query + ": " + error);
    // Told apart by case-sensitive text. This word is looked for first, so an error that names
    // both a token and a permission is handled as a token error.
    if (error.find("access_token") != std::string::npos) {
        engine::Log::Info(CLS, "Access token issue detected. Attempting to refresh login.");
        // Asks for a new login only when the client no longer reports one; otherwise the error is
        // just logged.
        if (auto* fb = Facebook(); fb && !fb->IsLoggedIn()) LoginWithFaceBook();
    } else if (error.find("permission") != std::string::npos) {
        engine::Log::Info(CLS, "Permission issue detected. User may need to re-authorize.");
    }
}

bool FacebookController::IsLoggedIn() const {
    auto* fb = Facebook();
    return fb && fb->IsLoggedIn();
}

// The cloud session and the stored Facebook id, name and picture are cleared even when there is no
// Facebook client. The player's own name is left alone.
void FacebookController::LogOut() {
    if (auto* fb = Facebook()) fb->LogOut();
    if (auto* cloud = FirebaseServiceController::Instance()) SignOutAuthOf(*cloud);
    Prefs::SetFBUserID("");
    Prefs::SetFBUserName("");
    ProfilePicture.reset();
}

}  // namespace isle::cloud
