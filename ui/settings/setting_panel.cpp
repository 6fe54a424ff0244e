/*
 * Every opening of the settings panel starts from state held elsewhere: Show() reads the audio
 * manager, the preferences, the device and the account hooks, then sets the marks and buttons to
 * match. The click handlers change that outside state and update the affected object at once, or
 * pass control to another panel or a SettingsServices hook. BuildTemplate() must have run first,
 * because it stores the references the other methods switch. Most of those methods tolerate a
 * missing manager, hook or panel by doing less.
 */
#include "ui/settings/setting_panel.h"

#include "data/data_links.h"
#include "engine/link_opener.h"
#include "engine/log.h"
#include "frame/audio_manager.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "frame/ui_behaviours/version_text.h"
#include "ui/settings/gift_code_panel.h"
#include "ui/settings/language_panel.h"
#include "ui/settings/login_panel.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/privacy_setting.h"
#include "ui/settings/rate_panel.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

namespace {
constexpr const char* CLS = "SettingPanel";

// May answer null, so each caller checks it before use.
frame::AudioManager* Audio() { return frame::ManagerContainer::GetManager<frame::AudioManager>(); }
// An unset hook answers false, so without account code the panel behaves as signed out.
bool SignedIn() { return SettingsServices::Ask(SettingsServices::Get().HasCurrentUser); }
}  // namespace

void SettingPanel::Show() {
    if (auto* p = popup.get()) PopInOverHud(gameObject(), *p);
    if (auto* id = textId.get()) id->SetText(engine::Runtime::Current().device().deviceUniqueIdentifier);
    auto* audio = Audio();
    // A slash means off. With no audio manager neither mark is drawn, as if both were on.
    SetShown(slashMusic, audio && !audio->Music());
    SetShown(slashSound, audio && !audio->SFX());
    SetShown(slashNoti, !frame::PlayerPrefController::Notification());
    ShowSignedIn(SignedIn());
    // Comes after the sign-in area but asks for the sign-in state itself, so it can also be called
    // alone.
    UpdateSyncButtonVisibility();
    // Hidden on every opening, whatever the sign-in state; being inside signInArea, it would
    // otherwise appear with its neighbours.
    SetShown(btnSignInApple, false);
    RefreshVersionText();
}

// The two share one spot on the plate, so exactly one of them may be active at a time.
void SettingPanel::ShowSignedIn(bool signedIn) {
    SetShown(signInArea, !signedIn);
    SetShown(btnLogout, signedIn);
}

void SettingPanel::OnClickClose() {
    if (auto* p = popup.get()) PopOutToHud(gameObject(), *p);
}

void SettingPanel::OnClickCopy() {
    // Without a label an empty string is copied, and the toast still shows.
    engine::LinkOpener::Get().SetClipboard(textId ? textId->text : std::string());
    ShowToast("device_id_copied");
}

void SettingPanel::OnClickSignInFB() {
    // The panel closes without waiting for the sign-in to finish. Its result becomes visible here
    // at the next Show(), which asks HasCurrentUser again.
    SettingsServices::Call(SettingsServices::Get().LoginWithFaceBook);
    OnClickClose();
}
void SettingPanel::OnClickSignInGG() {
    SettingsServices::Call(SettingsServices::Get().LoginWithGoogle);
    OnClickClose();
}
void SettingPanel::OnClickSignInApple() {
    SettingsServices::Call(SettingsServices::Get().LoginWithAppleIdAndFirebase);
    OnClickClose();
}

void SettingPanel::OnClickLogin() {
    if (auto* login = LoginPanel::Instance()) login->Show();
    OnClickClose();
}

void SettingPanel::OnClickLogout() {
    auto& links = data::DataLinks::Get();
    // The push goes out now and the sign-out LOGOUT_DELAY (0.5 s) later, so the data is sent while
    // the account is still signed in. A player who is not fully authenticated skips the push but
    // is still signed out.
    if (links.isFullyAuthenticated && links.isFullyAuthenticated() && links.postData) links.postData(true, true);
    // Not on the panel: closing it would drop the sign-out.
    if (auto* container = frame::ManagerContainer::Instance())
        container->DelayInvoke([] { SettingsServices::Call(SettingsServices::Get().LogOut); }, LOGOUT_DELAY, true, true);
    else
        SettingsServices::Call(SettingsServices::Get().LogOut);
    // Set outright instead of asked: until the delayed LogOut has run, SignedIn() can still answer
    // true.
    ShowSignedIn(false);
    SetShown(btnSyncData, false);
}

void SettingPanel::OnClickSyncData() {
    // The button is hidden while signed out, but the handler can be called directly, so it checks
    // again.
    if (!SignedIn()) {
        engine::Log::Info(CLS, "Cannot sync data - user not logged in");
        return;
    }
    // Hides the button only for now. The stored preference is untouched, so the next
    // UpdateSyncButtonVisibility() decides anew.
    SetShown(btnSyncData, false);
    OnClickClose();
    auto& s = SettingsServices::Get();
    // The overlay is requested before the sync, so it is asked for by the time the sync begins.
    SettingsServices::Call(s.OpenTransactionOverlay);
    SettingsServices::Call(s.ManualDataSync);
}

void SettingPanel::OnClickMusic() {
    auto* audio = Audio();
    if (!audio) return;
    audio->SetMusic(!audio->Music());
    // Reads the manager back instead of reusing the value just sent, so the mark follows what the
    // manager really holds. With music on, SetMusic(false) leads to Music() being false and the
    // slash being shown.
    SetShown(slashMusic, !audio->Music());
}

void SettingPanel::OnClickSound() {
    auto* audio = Audio();
    if (!audio) return;
    audio->SetSFX(!audio->SFX());
    SetShown(slashSound, !audio->SFX());
}

void SettingPanel::OnClickNoti() {
    frame::PlayerPrefController::SetNotification(!frame::PlayerPrefController::Notification());
    SetShown(slashNoti, !frame::PlayerPrefController::Notification());
}

void SettingPanel::OnClickFeedBack() {
    if (auto* feedback = FeedbackPanel::Instance()) feedback->Show();
    // Set when the button is pressed, not when feedback is sent.
    RatePrefs::Set(frame::Constants::Rate::FEEDBACK, true);
}

void SettingPanel::OnClickLanguage() {
    // Unlike OnClickLogin(), this and the next three handlers leave the settings open underneath.
    if (auto* p = LanguagePanel::Instance()) p->Show();
}
void SettingPanel::OnClickGiftCode() {
    if (auto* p = GiftCodePanel::Instance()) p->Show();
}
void SettingPanel::OnClickLikeUs() {
    if (auto* p = RatePanel::Instance()) p->Show();
}
void SettingPanel::OnClickPrivacy() {
    if (auto* p = PrivacySetting::Instance()) p->Show();
}

void SettingPanel::UpdateSyncButtonVisibility() {
    // Needs both a signed-in user and a stored value of exactly 1; a missing key reads as 0 and
    // keeps the button hidden.
    SetShown(btnSyncData, SignedIn() && engine::Runtime::Current().prefs().GetInt(NEED_SYNC_BUTTON_KEY, 0) == 1);
}

void SettingPanel::RefreshVersionText() {
    // The label joins the shipped version and the player's class, for example "1.4.2" and class 3
    // as "1.4.2t3".
    if (auto* label = textVersion.get()) label->SetText(frame::VersionText::WithClass(frame::VersionText::ShippedVersion()));
}

void SettingPanel::ShowOutsidePanel() {
    // OnClickLikeUs() has no such check, since there the player asked for the panel.
    if (!RatePrefs::MayPrompt()) return;
    if (auto* rate = RatePanel::Instance()) rate->Show();
}

engine::GameObject* SettingPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<SettingPanel>(parent, "SettingPanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_setting", 56);
    // The three switches in a row, each struck through while off.
    auto toggle = [&](const char* name, float x, void (SettingPanel::*fn)()) {
        // The name is also the end of the sprite path: "Music" loads "UI/Setting/Music". Renaming
        // a switch therefore changes its picture and its object path.
        auto* button = AddButton(body, name, OnPanel(panel, fn), {170, 170}, {x, 250}, std::string("UI/Setting/") + name);
        auto* slash = engine::GameObject::Create("Slash", &button->gameObject());
        Place(*slash, {190, 22}, {});
        // A 190 by 22 bar turned by 45 degrees lies along the button's diagonal, which is about
        // 240 long for a 170 square, so it stays inside the corners.
        slash->transform().localRotationZ = 45;
        slash->AddComponent<engine::Image>()->color = engine::Color{0.85f, 0.12f, 0.1f, 1};
        return slash;
    };
    panel->slashMusic = toggle("Music", -250, &SettingPanel::OnClickMusic);
    panel->slashSound = toggle("Sound", 0, &SettingPanel::OnClickSound);
    panel->slashNoti = toggle("Noti", 250, &SettingPanel::OnClickNoti);
    // Starts empty; Show() writes the device id.
    panel->textId = AddLabel(body, "TextId", {560, 60}, {-90, 100}, {}, 30);
    AddButton(body, "Copy", OnPanel(panel, &SettingPanel::OnClickCopy), {100, 100}, {300, 100}, "UI/Setting/Copy");
    // Sign-in while signed out, in its place log-out while signed in.
    auto* signIn = engine::GameObject::Create("SignInArea", &body);
    // Its centre equals that of the Logout button below. The four children are placed relative to
    // it, 190 apart and 160 wide, which leaves gaps of 30 and puts the outer edges at 365 of the
    // 380 available on each side.
    Place(*signIn, {760, 120}, {0, -40});
    panel->signInArea = signIn;
    AddButton(*signIn, "SignInFB", OnPanel(panel, &SettingPanel::OnClickSignInFB), {160, 110}, {-285, 0}, "UI/Setting/SignInFB");
    panel->btnSignInGG = &AddButton(*signIn, "SignInGG", OnPanel(panel, &SettingPanel::OnClickSignInGG), {160, 110}, {-95, 0},
                                    "UI/Setting/SignInGG")->gameObject();
    panel->btnSignInApple = &AddButton(*signIn, "SignInApple", OnPanel(panel, &SettingPanel::OnClickSignInApple), {160, 110},
                                       {95, 0}, "UI/Setting/SignInApple")->gameObject();
    AddButton(*signIn, "Login", OnPanel(panel, &SettingPanel::OnClickLogin), {160, 110}, {285, 0}, {}, "btn_login");
    panel->btnLogout = &AddButton(body, "Logout", OnPanel(panel, &SettingPanel::OnClickLogout), {300, 110}, {0, -40}, {},
                                  "btn_logout")->gameObject();
    // Two rows of three: columns 270 apart with 250 wide buttons, and rows 130 apart with 110 high
    // ones, leave gaps of 20 both ways.
    AddButton(body, "Language", OnPanel(panel, &SettingPanel::OnClickLanguage), {250, 110}, {-270, -190}, {}, "title_language");
    AddButton(body, "GiftCode", OnPanel(panel, &SettingPanel::OnClickGiftCode), {250, 110}, {0, -190}, {}, "title_gift_code");
    AddButton(body, "Privacy", OnPanel(panel, &SettingPanel::OnClickPrivacy), {250, 110}, {270, -190}, {}, "title_privacy");
    panel->btnFeedback = &AddButton(body, "Feedback", OnPanel(panel, &SettingPanel::OnClickFeedBack), {250, 110}, {-270, -320},
                                    {}, "btn_feedback")->gameObject();
    panel->btnLikeUs = &AddButton(body, "LikeUs", OnPanel(panel, &SettingPanel::OnClickLikeUs), {250, 110}, {0, -320}, {},
                                  "btn_rate")->gameObject();
    panel->btnSyncData = &AddButton(body, "SyncData", OnPanel(panel, &SettingPanel::OnClickSyncData), {250, 110}, {270, -320},
                                    {}, "btn_sync")->gameObject();
    panel->textVersion = AddLabel(body, "TextVersion", {400, 50}, {0, -440}, {}, 28);
    AddCloseButton(body, OnPanel(panel, &SettingPanel::OnClickClose));
    // As a signed-out player first sees it; Show() sets them again.
    panel->btnLogout->SetActive(false);
    panel->btnSyncData->SetActive(false);
    panel->btnSignInApple->SetActive(false);
    return &panel->gameObject();
}

}  // namespace isle::ui
