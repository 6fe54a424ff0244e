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

frame::AudioManager* Audio() { return frame::ManagerContainer::GetManager<frame::AudioManager>(); }
bool SignedIn() { return SettingsServices::Ask(SettingsServices::Get().HasCurrentUser); }
}  // namespace

void SettingPanel::Show() {
    if (auto* p = popup.get()) PopInOverHud(gameObject(), *p);
    if (auto* id = textId.get()) id->SetText(engine::Runtime::Current().device().deviceUniqueIdentifier);
    auto* audio = Audio();
    SetShown(slashMusic, audio && !audio->Music());
    SetShown(slashSound, audio && !audio->SFX());
    SetShown(slashNoti, !frame::PlayerPrefController::Notification());
    ShowSignedIn(SignedIn());
    UpdateSyncButtonVisibility();
    SetShown(btnSignInApple, false);
    RefreshVersionText();
}

void SettingPanel::ShowSignedIn(bool signedIn) {
    SetShown(signInArea, !signedIn);
    SetShown(btnLogout, signedIn);
}

void SettingPanel::OnClickClose() {
    if (auto* p = popup.get()) PopOutToHud(gameObject(), *p);
}

void SettingPanel::OnClickCopy() {
    engine::LinkOpener::Get().SetClipboard(textId ? textId->text : std::string());
    ShowToast("device_id_copied");
}

void SettingPanel::OnClickSignInFB() {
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
    if (links.isFullyAuthenticated && links.isFullyAuthenticated() && links.postData) links.postData(true, true);
    // Not on the panel: closing it would drop the sign-out.
    if (auto* container = frame::ManagerContainer::Instance())
        container->DelayInvoke([] { SettingsServices::Call(SettingsServices::Get().LogOut); }, LOGOUT_DELAY, true, true);
    else
        SettingsServices::Call(SettingsServices::Get().LogOut);
    ShowSignedIn(false);
    SetShown(btnSyncData, false);
}

void SettingPanel::OnClickSyncData() {
    if (!SignedIn()) {
        engine::Log::Info(CLS, "Cannot sync data - user not logged in");
        return;
    }
    SetShown(btnSyncData, false);
    OnClickClose();
    auto& s = SettingsServices::Get();
    SettingsServices::Call(s.OpenTransactionOverlay);
    SettingsServices::Call(s.ManualDataSync);
}

void SettingPanel::OnClickMusic() {
    auto* audio = Audio();
    if (!audio) return;
    audio->SetMusic(!audio->Music());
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
    RatePrefs::Set(frame::Constants::Rate::FEEDBACK, true);
}

void SettingPanel::OnClickLanguage() {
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
    SetShown(btnSyncData, SignedIn() && engine::Runtime::Current().prefs().GetInt(NEED_SYNC_BUTTON_KEY, 0) == 1);
}

void SettingPanel::RefreshVersionText() {
    if (auto* label = textVersion.get()) label->SetText(frame::VersionText::WithClass(frame::VersionText::ShippedVersion()));
}

void SettingPanel::ShowOutsidePanel() {
    if (!RatePrefs::MayPrompt()) return;
    if (auto* rate = RatePanel::Instance()) rate->Show();
}

engine::GameObject* SettingPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPanel<SettingPanel>(parent, "SettingPanel");
    auto& body = *panel->popup;
    panel->textVersion = AddChild<engine::Text>(body, "TextVersion");
    panel->textId = AddChild<engine::Text>(body, "TextId");
    AddButton(body, "Copy", OnPanel(panel, &SettingPanel::OnClickCopy));
    panel->slashMusic = engine::GameObject::Create("Slash", &AddButton(body, "Music", OnPanel(panel, &SettingPanel::OnClickMusic))->gameObject());
    panel->slashSound = engine::GameObject::Create("Slash", &AddButton(body, "Sound", OnPanel(panel, &SettingPanel::OnClickSound))->gameObject());
    panel->slashNoti = engine::GameObject::Create("Slash", &AddButton(body, "Noti", OnPanel(panel, &SettingPanel::OnClickNoti))->gameObject());
    auto* signIn = engine::GameObject::Create("SignInArea", &body);
    panel->signInArea = signIn;
    AddButton(*signIn, "SignInFB", OnPanel(panel, &SettingPanel::OnClickSignInFB));
    panel->btnSignInGG = &AddButton(*signIn, "SignInGG", OnPanel(panel, &SettingPanel::OnClickSignInGG))->gameObject();
    panel->btnSignInApple =
        &AddButton(*signIn, "SignInApple", OnPanel(panel, &SettingPanel::OnClickSignInApple))->gameObject();
    AddButton(*signIn, "Login", OnPanel(panel, &SettingPanel::OnClickLogin));
    panel->btnLogout = &AddButton(body, "Logout", OnPanel(panel, &SettingPanel::OnClickLogout))->gameObject();
    panel->btnSyncData = &AddButton(body, "SyncData", OnPanel(panel, &SettingPanel::OnClickSyncData))->gameObject();
    panel->btnFeedback = &AddButton(body, "Feedback", OnPanel(panel, &SettingPanel::OnClickFeedBack))->gameObject();
    panel->btnLikeUs = &AddButton(body, "LikeUs", OnPanel(panel, &SettingPanel::OnClickLikeUs))->gameObject();
    AddButton(body, "Language", OnPanel(panel, &SettingPanel::OnClickLanguage));
    AddButton(body, "GiftCode", OnPanel(panel, &SettingPanel::OnClickGiftCode));
    AddButton(body, "Privacy", OnPanel(panel, &SettingPanel::OnClickPrivacy));
    AddButton(body, "Close", OnPanel(panel, &SettingPanel::OnClickClose));
    return &panel->gameObject();
}

}  // namespace isle::ui
