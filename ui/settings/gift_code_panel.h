// Redeeming a promotional code through the SDK facade: the reward popup shows a valid code's pack, a
// refusal shows the server's message and a retry button, and a block layer covers at most 15 s.
#pragma once
#include <string>

#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

class GiftCodePanel : public frame::BasePopup<GiftCodePanel> {
public:
    static constexpr float BLOCK_SECONDS = 15;
    static constexpr float SCALE_SECONDS = 0.49f;

    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> textWarning, failMessage;
    engine::Ref<engine::GameObject> redeemBtn, retryBtn, failPanel, blockPanel, popup;

    void Show();
    void OnClickRedeem();
    void OnClickRetry();
    void OnClickClose();
    void OnRedeemSuccess(const GiftPack& pack);
    void OnRedeemFailed(const std::string& message);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    static engine::Task LiftBlockLater(engine::Ref<GiftCodePanel> self);
};

}  // namespace isle::ui
