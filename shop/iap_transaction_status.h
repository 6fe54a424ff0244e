// The processing overlay over a store purchase: "Processing" that the player cannot close for 15
// seconds, then closable by a double press and closing by itself 45 seconds later; a failure notice that
// a double press closes at once; a store success closes it whatever its state. Engine time throughout.
#pragma once
#include <string>

#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

class IAPTransactionStatus : public frame::BasePopup<IAPTransactionStatus> {
public:
    static constexpr float LOCK_SECONDS = 15;
    static constexpr float AUTO_CLOSE_SECONDS = 45;
    static constexpr float DOUBLE_PRESS_SECONDS = 0.25f;

    engine::Ref<engine::Text> transactionStatus, buyStatus;
    engine::Ref<engine::GameObject> panel;
    bool autoClose = false;
    double timeStamp = 0;
    double clickTimeStamp = -1;

    void OpenTransactionOverlay();
    void ShowStatus(bool isSuccess, const std::string& productId, int reason);
    void Update() override;
    bool IsShowing() const;

    // The overlay if it was made, without making it.
    static IAPTransactionStatus* Existing();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    int opening_ = 0;  // each opening has its own wait; only the last one unlocks
};

}  // namespace isle::shop
