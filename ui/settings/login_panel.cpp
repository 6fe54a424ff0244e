/*
 * Offers the sign-in providers and passes the player's pick to the matching handler in
 * SettingsServices. Each button starts its handler and closes the panel straight away, whatever
 * the sign-in's result. BuildTemplate wires the buttons through OnPanel, so a click that comes
 * after the panel is gone does nothing.
 */
#include "ui/settings/login_panel.h"

#include "ui/settings/panel_motion.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

void LoginPanel::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    // Runs at each opening, so the Apple button that BuildTemplate creates stays hidden even if
    // something else has activated it in between.
    if (auto* apple = btnSignInApple.get()) apple->SetActive(false);
    PlayAppear(appearClip);
}

void LoginPanel::OnClickClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}

void LoginPanel::OnClickSignInFB() {
    SettingsServices::Call(SettingsServices::Get().LoginWithFaceBook);
    OnClickClose();
}
void LoginPanel::OnClickSignInGG() {
    SettingsServices::Call(SettingsServices::Get().LoginWithGoogle);
    OnClickClose();
}
void LoginPanel::OnClickSignInApple() {
    SettingsServices::Call(SettingsServices::Get().LoginWithAppleIdAndFirebase);
    OnClickClose();
}

engine::GameObject* LoginPanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<LoginPanel>(parent, "LoginPanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "btn_login", 56);
    AddButton(body, "SignInFB", OnPanel(panel, &LoginPanel::OnClickSignInFB), {420, 130}, {0, 180}, "UI/Setting/SignInFB");
    panel->btnSignInGG =
        &AddButton(body, "SignInGG", OnPanel(panel, &LoginPanel::OnClickSignInGG), {420, 130}, {0, 0}, "UI/Setting/SignInGG")->gameObject();
    // The reference is kept so that Show can reach the button's object and hide it.
    panel->btnSignInApple = &AddButton(body, "SignInApple", OnPanel(panel, &LoginPanel::OnClickSignInApple), {420, 130},
                                       {0, -180}, "UI/Setting/SignInApple")->gameObject();
    AddCloseButton(body, OnPanel(panel, &LoginPanel::OnClickClose));
    return &panel->gameObject();
}

}  // namespace isle::ui
