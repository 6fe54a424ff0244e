// The message bus of the running game, as the map objects reach it.
#pragma once
#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::objects {

inline frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }

inline void Subscribe(frame::QenMessageType type, frame::IMessageHandle* handle) {
    if (frame::MessageManager* bus = Bus()) bus->AddSubscriber(type, handle);
}
inline void Unsubscribe(frame::QenMessageType type, frame::IMessageHandle* handle) {
    if (frame::MessageManager* bus = Bus()) bus->RemoveSubscriber(type, handle);
}
inline void Send(frame::Message message) {
    if (frame::MessageManager* bus = Bus()) bus->SendMessage(std::move(message));
}

}  // namespace isle::objects
