// Subscribing a card screen to its list of bus messages while it is enabled, once.
#pragma once
#include <span>

#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::events {

inline void SubscribeWhileEnabled(frame::IMessageHandle* handle, std::span<const frame::QenMessageType> types, bool on,
                                  bool& subscribed) {
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus || subscribed == on) return;
    subscribed = on;
    for (frame::QenMessageType t : types) {
        if (on) bus->AddSubscriber(t, handle);
        else bus->RemoveSubscriber(t, handle);
    }
}

}  // namespace isle::events
