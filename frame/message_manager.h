// The message bus: per message type, an ordered list of subscribers; a send delivers at once, inside
// the call, in subscription order over a copy of the list (nested sends complete first). A positive
// delay waits scaled or real time first, on the container's persistent host.
#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/task.h"
#include "frame/game_manager.h"
#include "frame/message.h"

namespace isle::frame {

class MessageManager : public GameManager {
public:
    // Replaces the subscriptions with none: every earlier subscription is lost.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(MessageManager); }

    // No duplicate check: a handle added twice is called twice per message.
    void AddSubscriber(QenMessageType message, IMessageHandle* handle);
    // Removes the first occurrence; nothing when absent.
    void RemoveSubscriber(QenMessageType message, IMessageHandle* handle);

    void SendMessage(Message message, float delay = 0, bool followTimeScale = true);
    // The delivery routine itself; its first step (the whole delivery when delay <= 0) runs inside the call.
    engine::Task SendMessageCoroutine(Message message, float delay, bool followTimeScale);

    size_t SubscriberCount(QenMessageType message) const;

private:
    struct Subscription {
        IMessageHandle* handle;
        std::shared_ptr<bool> alive;
    };
    void Deliver(const Message& message);

    std::unordered_map<QenMessageType, std::vector<Subscription>> listeners;
};

}  // namespace isle::frame
