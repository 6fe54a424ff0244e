#include "ui/settings/privacy_setting.h"

#include "engine/link_opener.h"
#include "frame/constants.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/settings_services.h"
#include "ui/settings/support_mail.h"

namespace isle::ui {

void PrivacySetting::Show() {
    if (auto* d = popupDelete.get()) d->SetActive(false);
    if (auto* a = popupAd.get()) a->SetActive(false);
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    PlayAppear(appearClip);
}

void PrivacySetting::ClosePanel() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}

void PrivacySetting::OnClickPrivacy() { engine::LinkOpener::Get().OpenURL(frame::Constants::Link::PRIVACY_POLICY); }
void PrivacySetting::OnClickTerm() { engine::LinkOpener::Get().OpenURL(frame::Constants::Link::TERM_SERVICE); }

void PrivacySetting::OnClickAdPersonalization() {
    if (auto* a = popupAd.get()) PopIn(*a, *a);
}
void PrivacySetting::OnCloseAdPopup() {
    if (auto* a = popupAd.get()) PopOut(*a, *a);
}
void PrivacySetting::OnClickDelete() {
    if (auto* d = popupDelete.get()) PopIn(*d, *d);
}
void PrivacySetting::OnCloseDeletePopup() {
    if (auto* d = popupDelete.get()) PopOut(*d, *d);
}

void PrivacySetting::OnClickEmail() { SupportMail::Open(SUBJECT, SupportMail::DeviceReport(CLOSING)); }

// The delete sub-popup is the confirmation; the cloud service refuses during a visit itself.
void PrivacySetting::OnClickDeleteAccount() { SettingsServices::Call(SettingsServices::Get().DeleteAccount); }

engine::GameObject* PrivacySetting::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPanel<PrivacySetting>(parent, "PrivacySetting");
    auto& body = *panel->popup;
    AddButton(body, "Privacy", OnPanel(panel, &PrivacySetting::OnClickPrivacy));
    AddButton(body, "Term", OnPanel(panel, &PrivacySetting::OnClickTerm));
    AddButton(body, "AdPersonalization", OnPanel(panel, &PrivacySetting::OnClickAdPersonalization));
    AddButton(body, "Delete", OnPanel(panel, &PrivacySetting::OnClickDelete));
    AddButton(body, "Close", OnPanel(panel, &PrivacySetting::ClosePanel));
    panel->popupAd = engine::GameObject::Create("PopupAd", &panel->gameObject());
    AddButton(*panel->popupAd, "Close", OnPanel(panel, &PrivacySetting::OnCloseAdPopup));
    panel->popupDelete = engine::GameObject::Create("PopupDelete", &panel->gameObject());
    AddButton(*panel->popupDelete, "Email", OnPanel(panel, &PrivacySetting::OnClickEmail));
    AddButton(*panel->popupDelete, "DeleteAccount", OnPanel(panel, &PrivacySetting::OnClickDeleteAccount));
    AddButton(*panel->popupDelete, "Close", OnPanel(panel, &PrivacySetting::OnCloseDeletePopup));
    return &panel->gameObject();
}

}  // namespace isle::ui
