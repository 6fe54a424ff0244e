/*
 * Runs the privacy panel and two smaller popups that sit beside its main popup under the same
 * panel object. The main popup shrinks and hides the whole panel, while each small one is passed
 * to PopIn and PopOut as both panel and popup, so it opens and closes alone. The policy and terms
 * buttons open web pages, and deletion goes either by mail or through a handler in
 * SettingsServices.
 */
#include "ui/settings/privacy_setting.h"

#include "engine/link_opener.h"
#include "frame/constants.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/settings_services.h"
#include "ui/settings/support_mail.h"

namespace isle::ui {

void PrivacySetting::Show() {
    // The small popups keep their own active state while the panel is hidden. Without this reset,
    // one left open at closing would be back at the next opening.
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
    // Passing the popup twice makes its backdrop grow along with it, and OnCloseAdPopup then
    // deactivates just this popup, leaving the panel open.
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

// The popup stays open after the mail is requested, so the player can still choose the direct
// deletion.
void PrivacySetting::OnClickEmail() { SupportMail::Open(SUBJECT, SupportMail::DeviceReport(CLOSING)); }

// The delete sub-popup is the confirmation; the cloud service refuses during a visit itself.
void PrivacySetting::OnClickDeleteAccount() { SettingsServices::Call(SettingsServices::Get().DeleteAccount); }

engine::GameObject* PrivacySetting::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<PrivacySetting>(parent, "PrivacySetting");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_privacy", 56);
    // The four buttons are 120 high and stand 150 apart, which leaves gaps of 30.
    AddButton(body, "Privacy", OnPanel(panel, &PrivacySetting::OnClickPrivacy), {560, 120}, {0, 240}, {}, "btn_privacy_policy");
    AddButton(body, "Term", OnPanel(panel, &PrivacySetting::OnClickTerm), {560, 120}, {0, 90}, {}, "btn_terms");
    AddButton(body, "AdPersonalization", OnPanel(panel, &PrivacySetting::OnClickAdPersonalization), {560, 120}, {0, -60}, {},
              "btn_ad_choices");
    AddButton(body, "Delete", OnPanel(panel, &PrivacySetting::OnClickDelete), {560, 120}, {0, -210}, {}, "btn_delete_account");
    AddCloseButton(body, OnPanel(panel, &PrivacySetting::ClosePanel));
    // The two small popups open over the panel, each with its own backdrop and, behind its parts, a plate.
    constexpr engine::Vec2 SMALL{760, 640};
    // The plate is a child of its own because `over` already carries the backdrop's image. `over`
    // also spans the whole screen, so the close button's corner is worked out from SMALL: {760 / 2
    // - 70, 640 / 2 - 70} = {310, 250}.
    auto popupOver = [&](const char* name, void (PrivacySetting::*close)()) {
        auto* over = engine::GameObject::Create(name, &panel->gameObject());
        MakeBackdrop(*over);
        MakePlate(*engine::GameObject::Create("Plate", over), SMALL);
        AddButton(*over, "Close", OnPanel(panel, close), {100, 100}, {SMALL.x / 2 - 70, SMALL.y / 2 - 70}, "UI/Popup/btnClose");
        // Starts hidden, to be activated by PopIn.
        over->SetActive(false);
        return over;
    };
    auto* ad = popupOver("PopupAd", &PrivacySetting::OnCloseAdPopup);
    panel->popupAd = ad;
    AddLabel(*ad, "Text", {640, 300}, {0, 40}, "des_ad_choices", 34);
    auto* del = popupOver("PopupDelete", &PrivacySetting::OnCloseDeletePopup);
    panel->popupDelete = del;
    AddLabel(*del, "Text", {640, 200}, {0, 160}, "des_delete_account", 34);
    // Two buttons 300 wide, centred at -170 and 170, leave 40 between them and stay inside the
    // plate's half width of 380.
    AddButton(*del, "Email", OnPanel(panel, &PrivacySetting::OnClickEmail), {300, 110}, {-170, -150}, {}, "btn_email");
    AddButton(*del, "DeleteAccount", OnPanel(panel, &PrivacySetting::OnClickDeleteAccount), {300, 110}, {170, -150}, {},
              "btn_delete_account");
    return &panel->gameObject();
}

}  // namespace isle::ui
