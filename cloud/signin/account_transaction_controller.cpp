/*
 * Runs the overlay from opening to closing and logs the player out. Opening shows the panel and
 * starts a wait in real time; the end of that wait, or an outcome passed to ShowStatus, stamps the
 * game time and sets autoClose. Until then Update ignores both taps and the timeout, which it
 * measures from that stamp. LogOut searches the providers that Build places under the same object,
 * then clears the cloud's user and the stored flags.
 */
#include "cloud/signin/account_transaction_controller.h"

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/apple_sign_in_controller.h"
#include "cloud/signin/auth_calls.h"
#include "cloud/signin/facebook_controller.h"
#include "cloud/signin/google_sign_in_controller.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "ui/settings/panel_motion.h"

namespace isle::cloud {

float AccountTransactionController::Now() const { return static_cast<float>(engine::Runtime::Current().time().time); }

void AccountTransactionController::OpenTransactionOverlay() {
    if (auto* t = transactionStatus.get()) t->SetText("Processing");
    if (auto* d = detailStatus.get()) d->SetText("");
    if (auto* p = panel.get()) p->SetActive(true);
    isOverlayActive = true;
    StartCoroutine(ArmLater());
}

// The wait runs in real time, 15'000 / 1000 = 15 s, so a paused game cannot hold it up. The minute
// that follows is game time and does stand still in a pause.
engine::Task AccountTransactionController::ArmLater() {
    co_await engine::WaitRealtime{ARM_DELAY_MS / 1000};
    timeStamp = Now();
    autoClose = true;
}

// Arms the overlay at once, without waiting for ArmLater, and starts the minute afresh so the
// player has time to read the outcome. It does not show a panel that is already hidden.
void AccountTransactionController::ShowStatus(const std::string& title, const std::string& message) {
    if (auto* t = transactionStatus.get()) t->SetText(title);
    if (auto* d = detailStatus.get()) d->SetText(message + CLOSE_HINT);
    timeStamp = Now();
    autoClose = true;
}

// Hides the panel only; isOverlayActive and autoClose keep their values until Update clears them.
void AccountTransactionController::Close() {
    if (auto* p = panel.get()) p->SetActive(false);
}

void AccountTransactionController::Update() {
    if (!isOverlayActive || !autoClose) return;
    const float now = Now();
    if (now - timeStamp > AUTO_CLOSE_SECONDS) {
        if (auto* p = panel.get()) p->SetActive(false);
        autoClose = false;
        isOverlayActive = false;
        return;
    }
    if (engine::Input::Current().GetPointerDown()) {
        // Presses at 10.0 and 10.2 s are 0.2 s apart and close the overlay. At 10.0 and 10.3 s
        // they do not, and the second becomes the first tap of a new pair.
        if (now - clickTimeStamp < DOUBLE_TAP_SECONDS) {
            if (auto* p = panel.get()) p->SetActive(false);
            autoClose = false;
            isOverlayActive = false;
            if (auto* a = animator.get()) a->Play("Disappear");
        }
        clickTimeStamp = now;
    }
}

bool AccountTransactionController::IsLoggedIn() const {
    for (ILoginController* provider : gameObject().GetComponentsInChildren<ILoginController>(true))
        if (provider->IsLoggedIn()) return true;
    return false;
}

void AccountTransactionController::LogOut() {
    // Stops at the first provider that holds a sign-in. With Google and Apple both signed in,
    // Google is logged out and Apple's stored user stays.
    bool signedOut = false;
    for (ILoginController* provider : gameObject().GetComponentsInChildren<ILoginController>(true))
        if (provider->IsLoggedIn()) {
            provider->LogOut();
            signedOut = true;
            break;
        }
    auto* cloud = FirebaseServiceController::Instance();
    // Without a provider's log-out the hosted service would keep its user, and a state event of this
    // run could adopt it again.
    if (!signedOut && cloud) SignOutAuthOf(*cloud);
    if (cloud) cloud->firebaseUser.reset();
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetInt(FirebaseServiceController::USER_MANUALLY_LOGGED_OUT, 1);
    prefs.SetInt(FirebaseServiceController::FIREBASE_USER_FULLY_AUTHENTICATED, 0);
}

engine::GameObject* AccountTransactionController::Build(engine::GameObject& parent) {
    auto* root = engine::GameObject::Create("AccountTransaction", &parent);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = 900;  // over every panel of the island
    root->AddComponent<engine::CanvasScaler>();
    auto* animator = root->AddComponent<engine::Animator>();
    animator->AddState("Disappear");
    auto* overlay = root->AddComponent<AccountTransactionController>();
    overlay->animator = animator;
    // The panel is a child and not the root, so hiding it leaves this controller's Update and the
    // providers beside it running.
    auto* panel = engine::GameObject::Create("TransactionPanel", root);
    ui::MakeBackdrop(*panel);
    auto* plate = engine::GameObject::Create("Plate", panel);
    ui::MakePlate(*plate, {820, 480});
    overlay->transactionStatus = ui::AddLabel(*plate, "TransactionStatus", {760, 120}, {0, 130}, {}, 48);
    overlay->detailStatus = ui::AddLabel(*plate, "DetailStatus", {760, 260}, {0, -80}, {}, 34);
    overlay->panel = panel;
    panel->SetActive(false);
    // The providers, in the order the log-out asks them.
    engine::GameObject::Create("Facebook", root)->AddComponent<FacebookController>();
    engine::GameObject::Create("Google", root)->AddComponent<GoogleSignInController>();
    engine::GameObject::Create("Apple", root)->AddComponent<AppleSignInController>();
    return root;
}

}  // namespace isle::cloud
