// The pre-order gift: a popup over the island that a release grants once it stands (two seconds after
// it opened and its scale-in done), then shrinks away and is gone. The grant is saved with the store's
// transaction id before the store forgets the pre-order, so it is given exactly once.
#pragma once
#include <functional>
#include <string>

#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::shop {

class PreorderUI : public frame::BasePopup<PreorderUI>, public frame::IMessageHandle {
public:
    static constexpr const char* LOG = "PreorderUI";
    static constexpr float CLOSE_LOCK_SECONDS = 2.0f;  // real time
    static constexpr float SCALE_SECONDS = 0.5f;
    static constexpr float STANDING_SCALE_SLACK = 0.02f;

    std::string packName = "pre_order";
    std::string appearClip = "sfx_popup";
    engine::Ref<engine::GameObject> popup, unlockPanel;
    engine::Ref<engine::SkeletonGraphic> skeleton;
    bool canClose = false;

    void Initialize() override;
    void Handle(const frame::Message& message) override;
    void Update() override;
    void OnDestroy() override;
    void SubscribeOnClose(std::function<void()> /*callback*/) {}

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void Subscribe(bool on);
    void Grant();
    std::string transactionId_;
    bool subscribed_ = false;
    bool granted_ = false;
};

}  // namespace isle::shop
