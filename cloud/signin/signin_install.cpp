/*
 * Runs once at start-up to fill what the sign-in lacks and leaves little behind but lambdas.
 * InstallSignIn completes the provider clients first, then assigns the chooser's template, and
 * last points the settings, authentication and data seams at the controllers. The seams hold no
 * controller: they look the singleton up when called, so installing them needs no controller to
 * exist yet. AddSignInServices is a separate step that builds the overlay on a given object.
 */
#include "cloud/signin/signin_install.h"

#include "cloud/cloud_links.h"
#include "cloud/firebase_service_controller.h"
#include "cloud/signin/account_transaction_controller.h"
#include "cloud/signin/apple_sign_in_controller.h"
#include "cloud/signin/choose_data_panel.h"
#include "cloud/signin/facebook_controller.h"
#include "cloud/signin/google_sign_in_controller.h"
#include "data/data_links.h"
#include "hosted/cloud/cloud_services.h"
#include "hosted/cloud/provider_clients.h"
#include "ui/settings/settings_services.h"

namespace isle::cloud {
namespace {
// Calls f on T's current instance, or does nothing when there is none, so a button pressed without
// its controller is dropped silently.
template <class T, class F>
void On(F&& f) {
    if (auto* t = T::Instance()) f(*t);
}
}  // namespace

void InstallSignIn(engine::Runtime& rt) {
    auto& clients = rt.Get<hosted::SignInClients>();
    // The lambdas below copy this pointer, so the runtime must outlive the clients. The connection
    // is asked for on each call, and null means not connected.
    auto* runtime = &rt;
    auto providers = [runtime]() -> hosted::ISignInProviders* {
        auto& cloud = runtime->Get<hosted::CloudServices>();
        return cloud.Connected() ? &cloud.Providers() : nullptr;
    };
    // A client that is already set stays, so a replacement must be in place before this runs.
    if (!clients.facebook) clients.facebook = hosted::MakeStandInFacebook(rt, providers);
    if (!clients.google) clients.google = hosted::MakeStandInGoogle(providers);
    if (!clients.makeApple) clients.makeApple = [runtime, providers] { return hosted::MakeStandInApple(*runtime, providers); };

    ChooseDataPanel::AssignPrefab(&ChooseDataPanel::BuildTemplate);

    auto& s = ui::SettingsServices::Get();
    s.LoginWithFaceBook = [] { On<FacebookController>([](FacebookController& c) { c.LoginWithFaceBook(); }); };
    s.LoginWithGoogle = [] { On<GoogleSignInController>([](GoogleSignInController& c) { c.LoginWithGoogle(); }); };
    s.LoginWithAppleIdAndFirebase = [] {
        On<AppleSignInController>([](AppleSignInController& c) { c.LoginWithAppleIdAndFirebase(); });
    };
    s.LogOut = [] { On<AccountTransactionController>([](AccountTransactionController& c) { c.LogOut(); }); };
    s.OpenTransactionOverlay = [] {
        On<AccountTransactionController>([](AccountTransactionController& c) { c.OpenTransactionOverlay(); });
    };
    s.ManualDataSync = [] { On<FirebaseServiceController>([](FirebaseServiceController& c) { c.ManualDataSync(); }); };
    // No controller and no picture look the same to the settings: both give nullopt.
    s.FacebookProfilePicture = []() -> std::optional<engine::Sprite> {
        auto* c = FacebookController::Instance();
        return c ? c->ProfilePicture : std::nullopt;
    };
    s.GoogleProfilePicture = []() -> std::optional<engine::Sprite> {
        auto* c = GoogleSignInController::Instance();
        return c ? c->ProfilePicture : std::nullopt;
    };
    // The device check the restores call (a test may have put its own).
    if (auto& check = AuthenticationLinks::Get().CheckDeviceIdForSyncButton; !check)
        check = [] { On<FirebaseServiceController>([](FirebaseServiceController& c) { c.CheckDeviceIdForSyncButton(); }); };
    data::DataLinks::Get().saveErrorData = [](const std::string& error) {
        On<FirebaseServiceController>([&](FirebaseServiceController& c) { c.SaveErrorData(error); });
    };
}

void AddSignInServices(engine::GameObject& services) { AccountTransactionController::Build(services); }

}  // namespace isle::cloud
