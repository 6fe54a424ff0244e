// HUD card button.
#include "events/card_collection_icon.h"

#include <cstdio>

#include "data/wrappers/data_wrapper_seams.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "events/card_bus.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/manager_container.h"

namespace isle::events {
namespace {
using frame::QenMessageType;
// Decides when the card button is visible, runs its countdown and lights its badge. The level-up
// message is followed from Awake to OnDestroy, the WHILE_ENABLED ones only while the component is
// enabled, so a hidden icon can still return on a level-up. OnEnable and Handle test the unlock
// level and the event, then refresh the icon or hide it. The kept eventData is a copy that
// ReadEvent renews, and countdownTask holds the running countdown, with 0 for none. Attach builds
// the parts on an inactive object before the component wakes.
constexpr QenMessageType WHILE_ENABLED[] = {QenMessageType::OnDataChange, QenMessageType::OnCardUnlocked,
                                            QenMessageType::OnCardReceived, QenMessageType::OnMilestoneClaimed};

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
bool Visiting() { return data::FollowControllerHook::IsVisitorMode(); }
}  // namespace

// Two units are shown: days and hours from one day up, hours and minutes below that. 90'000
// seconds give 1 day and 90'000 / 3'600 % 24 = 1 hour, so "1d 01h"; 3'660 give "01h 01m". Seconds
// are cut off, so 59 reads "00h 00m".
std::string CardCollectionIcon::CountdownText(int remaining) {
    const int days = remaining / 86'400, hours = remaining / 3'600 % 24, minutes = remaining / 60 % 60;
    char text[32];
    if (days > 0) std::snprintf(text, sizeof text, "%dd %02dh", days, hours);
    else std::snprintf(text, sizeof text, "%02dh %02dm", hours, minutes);
    return text;
}

void CardCollectionIcon::Awake() {
    if (auto* bus = Bus()) bus->AddSubscriber(QenMessageType::OnLevelUp, this);
}

void CardCollectionIcon::OnDestroy() {
    Subscribe(false);
    if (auto* bus = Bus()) bus->RemoveSubscriber(QenMessageType::OnLevelUp, this);
}

void CardCollectionIcon::Subscribe(bool on) { SubscribeWhileEnabled(this, WHILE_ENABLED, on, subscribed_); }

// A copy of the event kept from an earlier enabling may be old, so it is read again before the
// check. Hide switches the object off from inside this method, which also drops the subscriptions
// just made, through OnDisable.
void CardCollectionIcon::OnEnable() {
    Subscribe(true);
    if (!eventData) ReadEvent();
    if (CanUnlock() && !Visiting()) {
        ReadEvent();
        if (IsEventValid()) {
            RestartCountdown();
            UpdateNoti();
            return;  // shown: the component is on the icon itself
        }
    }
    Hide();
}

void CardCollectionIcon::OnDisable() {
    Subscribe(false);
    StopCoroutine(countdownTask);
    countdownTask = 0;
}

void CardCollectionIcon::ReadEvent() {
    const CardCollectionEventData* e = ConfigWrapperCard::GetCardCollectionEventData();
    eventData = e ? std::optional<CardCollectionEventData>(*e) : std::nullopt;
}

void CardCollectionIcon::Hide() {
    if (auto* badge = noti.get()) badge->SetActive(false);
    gameObject().SetActive(false);
}

bool CardCollectionIcon::CanUnlock() const {
    return data::wrapper::Level() >= ConfigWrapperCard::GetCardCollectionLevelUnlock();
}

bool CardCollectionIcon::IsEventValid() const { return eventData && DataWrapperCard::IsEventActive(); }

void CardCollectionIcon::CheckUnlock() { gameObject().SetActive(CanUnlock()); }

void CardCollectionIcon::Handle(const frame::Message& message) {
    switch (message.type) {
        case QenMessageType::OnDataChange:
        case QenMessageType::OnCardReceived:
        case QenMessageType::OnCardUnlocked:
            if (CanUnlock() && IsEventValid()) {
                UpdateNoti();
                CheckUnlock();
            } else {
                Hide();
            }
            return;
        case QenMessageType::OnLevelUp:
            ReadEvent();
            if (Visiting()) {
                gameObject().SetActive(false);
            } else if (!CanUnlock() || !IsEventValid()) {
                Hide();
            } else {
                SetEnabled(true);
                if (engine::GameObject* parent = gameObject().parent(); parent && !parent->activeSelf())
                    parent->SetActive(true);
                // Read before the switch: afterwards the flag is true in both cases, and an icon
                // that was already on gets no OnEnable to restart its countdown.
                const bool wasShown = gameObject().activeSelf();
                gameObject().SetActive(true);  // a hidden icon starts its countdown on enabling
                if (wasShown) {
                    RestartCountdown();
                    UpdateNoti();
                }
            }
            return;
        case QenMessageType::OnMilestoneClaimed:
            UpdateNoti();
            return;
        default:
            return;
    }
}

void CardCollectionIcon::OnClick() {
    if (auto& show = CardAlbumLinks::Get().CardCollectionPopupShow) show();
}

// A card counts when it was unlocked at most NEW_CARD_WINDOW seconds ago and after the last
// viewing; with no viewing stored, the second test falls away. With the last view at 1'000'000 and
// now at 1'050'000, a card from 1'020'000 lights the badge and one from 990'000 does not. A
// claimable milestone lights it in either mode.
bool CardCollectionIcon::CheckNotiActive(bool newCards) const {
    const data::CardCollectionState* state = DataWrapperCard::GetCardCollectionState();
    if (!state) return false;
    if (newCards) {
        const int last = engine::Runtime::Current().prefs().GetInt(LAST_VIEW_KEY, 0);
        const int now = data::wrapper::Now();
        for (const auto& [id, card] : state->cards) {
            const int t = card.unlockTimestamp;
            if (t > 0 && now - t <= NEW_CARD_WINDOW && (last <= 0 || t > last)) return true;
        }
    }
    return DataWrapperCard::HasClaimableGlobalMilestone();
}

void CardCollectionIcon::UpdateNoti() {
    if (auto* badge = noti.get()) badge->SetActive(CheckNotiActive(true));
}

// Storing the current time makes the cards obtained so far old, and the badge is then worked out
// from milestones alone. Without a badge object nothing is stored.
void CardCollectionIcon::ClearNewCardNoti() {
    auto* badge = noti.get();
    if (!badge) return;
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetInt(LAST_VIEW_KEY, data::wrapper::Now());
    prefs.Save();
    badge->SetActive(CheckNotiActive(false));
}

// The old task is stopped first, so only one loop writes the label.
void CardCollectionIcon::RestartCountdown() {
    StopCoroutine(countdownTask);
    countdownTask = StartCoroutine(Countdown());
}

engine::Task CardCollectionIcon::Countdown() {
    while (true) {
        const int remaining = DataWrapperCard::GetEventTimeRemaining();
        if (remaining <= 0) break;
        if (auto* label = textCountDown.get()) label->SetText(CountdownText(remaining));
        co_await engine::WaitRealtime{1};
    }
    if (auto* label = textCountDown.get()) label->SetText("0d00h");
    // Cleared before the object goes inactive: OnDisable would otherwise be asked to stop the very
    // coroutine that is running here, with its message still to send.
    countdownTask = 0;
    gameObject().SetActive(false);
    data::wrapper::Send(frame::Message(QenMessageType::OnDataChange));
}

// Calling it again returns the component already there and adds nothing. The final activation runs
// OnEnable, which can hide the icon at once, so the returned component may sit on an inactive
// object.
CardCollectionIcon* CardCollectionIcon::Attach(engine::GameObject& icon) {
    if (auto* existing = icon.GetComponent<CardCollectionIcon>()) return existing;
    icon.SetActive(false);  // it wakes with its parts in place
    auto part = [&icon](const char* name, engine::Vec2 size, engine::Vec3 at) {
        auto* go = engine::GameObject::Create(name, &icon);
        go->AddComponent<engine::RectTransform>()->sizeDelta = size;
        go->transform().localPosition = at;
        return go;
    };
    // The icon's pivot is its bottom-left corner: the badge sits in its top corner, the label along its foot.
    engine::GameObject* badge = part("noti", {30, 30}, {112, 112, 0});
    badge->AddComponent<engine::Image>()->SetSprite(engine::Sprite{"UI/HUD/notiCard", {30, 30}});
    badge->SetActive(false);
    engine::GameObject* label = part("textCountDown", {130, 36}, {65, 18, 0});
    label->AddComponent<engine::Text>()->fontSize = 24;
    auto* button = icon.GetComponent<engine::Button>();
    if (!button) button = icon.AddComponent<engine::Button>();
    auto* c = icon.AddComponent<CardCollectionIcon>();
    c->noti = badge;
    c->textCountDown = label->GetComponent<engine::Text>();
    engine::Ref<CardCollectionIcon> self(c);
    button->onClick.AddListener([self] {
        if (auto* i = self.get()) i->OnClick();
    });
    icon.SetActive(true);
    return c;
}

}  // namespace isle::events
