// HUD event-pass button.
#include "events/event_pass_icon.h"

#include <cstdio>

#include "events/config_wrapper_event_pass.h"
#include "events/data_wrapper_event_pass.h"
#include "events/event_pass_ui.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/time_manager.h"

namespace isle::events {
namespace {
// Shows the event-pass button with a countdown and a badge while the event is unlocked and
// running, and hides it otherwise. Attach builds the parts, OnEnable starts the countdown, and
// OnDataChange refreshes the badge or hides the button in between. When the time is up the
// countdown hides the button itself and tells the other listeners through the same message.
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
// Yields 0 without a record or table, which any running clock has already passed.
int64_t End() {
    const data::EventPassState* s = DataWrapperEventPass::GetEventPassState();
    const EventPassData* table = ConfigWrapperEventPass::GetEventPassData();
    return s && table ? int64_t{s->initTimeStamp} + int64_t{table->lifeTime} * 3600 : 0;
}
}  // namespace

// Drops the smaller units instead of rounding: 90000 seconds read "1d 01h", 3700 read "1h 01m" and
// 59 read "0h 00m". The switch to days comes at exactly 86400.
std::string EventPassIcon::CountdownText(int64_t left) {
    char text[32];
    if (left >= 86400)
        std::snprintf(text, sizeof text, "%lldd %02lldh", static_cast<long long>(left / 86400), static_cast<long long>(left / 3600 % 24));
    else
        std::snprintf(text, sizeof text, "%lldh %02lldm", static_cast<long long>(left / 3600), static_cast<long long>(left / 60 % 60));
    return text;
}

void EventPassIcon::Subscribe(bool on) {
    auto* bus = Bus();
    // Repeated enables or disables change nothing, so one subscription is held at most.
    if (!bus || subscribed_ == on) return;
    subscribed_ = on;
    if (on) bus->AddSubscriber(frame::QenMessageType::OnDataChange, this);
    else bus->RemoveSubscriber(frame::QenMessageType::OnDataChange, this);
}

bool EventPassIcon::CanUnlock() { return EventPassUI::CanUnlock(); }

bool EventPassIcon::IsEventValid() {
    const data::EventPassState* s = DataWrapperEventPass::GetEventPassState();
    // The end second itself already counts as over.
    return s && ConfigWrapperEventPass::GetEventPassData() && s->initTimeStamp > 0 && frame::TimeManager::UnixTimeNow() < End();
}

void EventPassIcon::OnEnable() {
    Subscribe(true);
    if (DataWrapperEventPass::GetEventPassState() && CanUnlock() && IsEventValid()) {
        // Stopping the earlier task first leaves a single countdown writing to the label after
        // repeated enables.
        StopCoroutine(countdownTask);
        countdownTask = StartCoroutine(Countdown());
        UpdateNoti();
        return;
    }
    gameObject().SetActive(false);
}

void EventPassIcon::OnDisable() {
    Subscribe(false);
    StopCoroutine(countdownTask);
    countdownTask = 0;
}

void EventPassIcon::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnDataChange) return;
    if (CanUnlock() && IsEventValid()) UpdateNoti();
    else gameObject().SetActive(false);
}

void EventPassIcon::UpdateNoti() {
    if (auto* badge = noti.get()) {
        const auto on = EventPassUI::Badges();
        // One lit badge out of the three is enough.
        badge->SetActive(on[0] || on[1] || on[2]);
    }
}

void EventPassIcon::OnClick() {
    if (auto* panel = EventPassUI::Instance()) panel->Show(0);
}

engine::Task EventPassIcon::Countdown() {
    // The end is read once, so a cycle that changes while this runs is picked up by the next
    // OnEnable.
    const int64_t end = End();
    while (frame::TimeManager::UnixTimeNow() < end) {
        // The label is looked up on each pass because it may go away between two waits.
        if (auto* label = textCountDown.get()) label->SetText(CountdownText(end - frame::TimeManager::UnixTimeNow()));
        co_await engine::WaitRealtime{1};
    }
    if (auto* label = textCountDown.get()) label->SetText("0d00h");
    // Cleared before hiding, so that OnDisable finds no task to stop while this one is still
    // finishing.
    countdownTask = 0;
    gameObject().SetActive(false);
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
}

EventPassIcon* EventPassIcon::Attach(engine::GameObject& icon) {
    // A second call on the same icon returns the existing component and adds no further parts or
    // click listener.
    if (auto* existing = icon.GetComponent<EventPassIcon>()) return existing;
    const bool wasActive = icon.activeSelf();
    icon.SetActive(false);  // it wakes with its parts in place
    auto part = [&icon](const char* name, engine::Vec2 size, engine::Vec3 at) {
        auto* go = engine::GameObject::Create(name, &icon);
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        go->transform().localPosition = at;
        return go;
    };
    engine::GameObject* badge = part("notiEventPass", {30, 30}, {-15, 45, 0});
    badge->AddComponent<engine::Image>()->SetSprite(engine::Sprite{"UI/HUD/notiEventPass", {30, 30}});
    badge->SetActive(false);
    engine::GameObject* label = part("textEventPassCountDown", {130, 36}, {-60, -70, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 24;
    // Lets clicks on the countdown text pass through to the button.
    text->raycastTarget = false;
    auto* button = icon.GetComponent<engine::Button>();
    if (!button) button = icon.AddComponent<engine::Button>();
    auto* c = icon.AddComponent<EventPassIcon>();
    c->noti = badge;
    c->textCountDown = text;
    // The listener holds a checked reference, so a click after the component is gone does nothing.
    button->onClick.AddListener([self = engine::Ref<EventPassIcon>(c)] {
        if (auto* i = self.get()) i->OnClick();
    });
    icon.SetActive(wasActive);
    return c;
}

}  // namespace isle::events
