/*
 * Puts the quests' calls to dialogs, saving, sound and the message bus behind null checks, so
 * quest code can run with some of those services absent. Subscriptions pass through SetSubscribed,
 * where the caller's own record decides whether the bus is called at all.
 */
#include "quests/quest_links.h"

#include <algorithm>

#include "data/data_links.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::quests {

void QuestLinks::ShowDialog(const std::string& dialogId, std::function<void()> onComplete) const {
    if (DialogShow)
        DialogShow(dialogId, std::move(onComplete));
    else if (onComplete)
        onComplete();
}

void RequestSave() {
    auto& links = data::DataLinks::Get();
    if (links.SaveData) links.SaveData(true);
}

void PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
}

void SendMessage(frame::Message message) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(message));
}

void Subscribe(frame::QenMessageType type, frame::IMessageHandle* handle) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->AddSubscriber(type, handle);
}

void Unsubscribe(frame::QenMessageType type, frame::IMessageHandle* handle) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->RemoveSubscriber(type, handle);
}

void SetSubscribed(bool& subscribed, bool on, frame::QenMessageType type, frame::IMessageHandle* handle) {
    // Repeating a request changes nothing, so callers can ask freely without a double
    // subscription.
    if (on == subscribed) return;
    subscribed = on;
    if (on)
        Subscribe(type, handle);
    else
        Unsubscribe(type, handle);
}

void SetSubscribed(std::vector<frame::QenMessageType>& subscribed, bool on, frame::QenMessageType type,
                   frame::IMessageHandle* handle) {
    auto it = std::find(subscribed.begin(), subscribed.end(), type);
    // Stops when the list already agrees: asked on and present, or asked off and absent. Past this
    // point, switching off means that the iterator is valid for the erase.
    if (on == (it != subscribed.end())) return;
    if (on) {
        subscribed.push_back(type);
        Subscribe(type, handle);
    } else {
        subscribed.erase(it);
        Unsubscribe(type, handle);
    }
}

}  // namespace isle::quests
