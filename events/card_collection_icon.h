// The HUD's card button: shown from the unlock level while the card event runs (never during a visit),
// with a countdown to the event's end and a badge for a card obtained within the last day or a reached
// milestone not yet claimed; a tap opens the card album.
#pragma once
#include <functional>
#include <optional>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "events/card_records.h"
#include "frame/message_manager.h"

namespace isle::events {

// What the icon calls of the card album.
struct CardAlbumLinks {
    std::function<void()> CardCollectionPopupShow;
    static CardAlbumLinks& Get() { return engine::Runtime::Current().Get<CardAlbumLinks>(); }
};

class CardCollectionIcon : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr const char* LAST_VIEW_KEY = "card_collection_last_view_timestamp";
    static constexpr int NEW_CARD_WINDOW = 86'399;  // seconds a card counts as new

    engine::Ref<engine::Text> textCountDown;
    engine::Ref<engine::GameObject> noti;
    std::optional<CardCollectionEventData> eventData;
    engine::TaskId countdownTask = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;

    void OnClick();
    void ClearNewCardNoti();
    void UpdateNoti();
    void CheckUnlock();
    bool CanUnlock() const;
    bool IsEventValid() const;

    // The badge, the countdown label, the button and this component on the HUD's card button.
    static CardCollectionIcon* Attach(engine::GameObject& icon);
    // The label of a remaining time: "1d 01h", "01h 01m".
    static std::string CountdownText(int remaining);

private:
    void ReadEvent();
    void Hide();
    void RestartCountdown();
    engine::Task Countdown();
    bool CheckNotiActive(bool newCards) const;
    void Subscribe(bool on);
    bool subscribed_ = false;
};

}  // namespace isle::events
