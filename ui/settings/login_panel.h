// The sign-in choice: one button per provider; the account code reports the outcome.
#pragma once
#include <string>

#include "frame/popup/base_popup.h"

namespace isle::ui {

class LoginPanel : public frame::BasePopup<LoginPanel> {
public:
    engine::Ref<engine::GameObject> popup, btnSignInGG, btnSignInApple;
    std::string appearClip = "sfx_popup";

    void Show();
    void OnClickClose();
    void OnClickSignInFB();
    void OnClickSignInGG();
    void OnClickSignInApple();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::ui
