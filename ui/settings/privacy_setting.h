// The privacy panel: the policy and terms pages, the ad-personalisation note, and account deletion by
// mail to support or at once through the cloud service.
#pragma once
#include <string>

#include "frame/popup/base_popup.h"

namespace isle::ui {

class PrivacySetting : public frame::BasePopup<PrivacySetting> {
public:
    static constexpr const char* SUBJECT = "Lumbrook Delete Account";  // encoded into the link
    static constexpr const char* CLOSING = "Your reason delete account:";

    engine::Ref<engine::GameObject> popup, popupDelete, popupAd;
    std::string appearClip = "sfx_popup";

    void Show();
    void ClosePanel();
    void OnClickPrivacy();
    void OnClickTerm();
    void OnClickAdPersonalization();
    void OnCloseAdPopup();
    void OnClickDelete();
    void OnCloseDeletePopup();
    void OnClickEmail();
    void OnClickDeleteAccount();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::ui
