// The HUD's event-pass button: the time left in the running cycle and a badge while something can be
// claimed; hidden while the pass may not open or its cycle is over. A tap opens the panel's first tab.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"

namespace isle::events {

class EventPassIcon : public engine::Component, public frame::IMessageHandle {
public:
    engine::Ref<engine::Text> textCountDown;
    engine::Ref<engine::GameObject> noti;
    engine::TaskId countdownTask = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
    static bool CanUnlock();
    static bool IsEventValid();
    void UpdateNoti();
    void OnClick();
    // "{0}d {1:D2}h" from a day left, else "{0}h {1:D2}m".
    static std::string CountdownText(int64_t left);
    // The badge, the label, the button and this component on the HUD's event-pass icon.
    static EventPassIcon* Attach(engine::GameObject& icon);
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<EventPassIcon>(); }

private:
    engine::Task Countdown();
    void Subscribe(bool on);
    bool subscribed_ = false;
};

}  // namespace isle::events
