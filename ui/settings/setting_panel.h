// The settings hub: sound, music and notification switches, the device id, sign-in, log-out and
// sync, the version, and the doors to the language, gift-code, rating, feedback and privacy panels.
#pragma once
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

class SettingPanel : public frame::BasePopup<SettingPanel> {
public:
    static constexpr const char* NEED_SYNC_BUTTON_KEY = "need_sync_button";
    static constexpr float LOGOUT_DELAY = 0.5f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textVersion, textId;
    engine::Ref<engine::GameObject> slashMusic, slashSound, slashNoti;
    engine::Ref<engine::GameObject> btnLogout, btnSignInGG, btnSignInApple, signInArea, btnSyncData, btnLikeUs,
        btnFeedback;

    void Show();
    void OnClickClose();
    void OnClickCopy();
    void OnClickSignInFB();
    void OnClickSignInGG();
    void OnClickSignInApple();
    void OnClickLogin();
    void OnClickLogout();
    void OnClickSyncData();
    void OnClickMusic();
    void OnClickSound();
    void OnClickNoti();
    void OnClickFeedBack();
    void OnClickLanguage();
    void OnClickGiftCode();
    void OnClickLikeUs();
    void OnClickPrivacy();
    void UpdateSyncButtonVisibility();
    void RefreshVersionText();
    // The rating prompt from outside the settings, unless the player rated or chose the low rating.
    static void ShowOutsidePanel();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void ShowSignedIn(bool signedIn);
};

}  // namespace isle::ui
