// MessageManager: subscriptions and synchronous delivery.
#include "frame/message_manager.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "frame/manager_container.h"

namespace isle::frame {

namespace {
constexpr const char* CLS = "MessageManager";
// Log texts carry the number of the type, so OnLevelUp appears as 12.
std::string TypeText(QenMessageType t) { return std::to_string(static_cast<int32_t>(t)); }
}  // namespace

void MessageManager::Initialize() { listeners = {}; }

void MessageManager::AddSubscriber(QenMessageType message, IMessageHandle* handle) {
    if (!handle) {
        engine::Log::Error(CLS, "AddSubscriber(" + TypeText(message) + "): no handle");
        return;
    }
    // The flag is shared with the handler and outlives it, so Deliver can test it without touching
    // a pointer that may dangle.
    listeners[message].push_back({handle, handle->HandleLiveness()});
}

void MessageManager::RemoveSubscriber(QenMessageType message, IMessageHandle* handle) {
    auto it = listeners.find(message);
    if (it == listeners.end() || !handle) return;
    auto& list = it->second;
    // The liveness must match too: a new object at a dead subscriber's address is not that subscriber.
    for (auto s = list.begin(); s != list.end(); ++s) {
        // The handle passed in is dereferenced and must be a live object; the stored one is only
        // compared.
        if (s->handle == handle && s->alive == handle->HandleLiveness()) {
            // Erasing invalidates s, so the loop has to end here.
            list.erase(s);
            return;
        }
    }
}

// Counts entries, not distinct handlers: a handle added twice counts as 2, and a dead one counts
// until a delivery of its type removes it.
size_t MessageManager::SubscriberCount(QenMessageType message) const {
    auto it = listeners.find(message);
    return it == listeners.end() ? 0 : it->second.size();
}

void MessageManager::SendMessage(Message message, float delay, bool followTimeScale) {
    // With delay <= 0 the routine has finished by the time it is returned, so immediate sends work
    // without a container. With 1.5 it is still waiting and needs the container to run it.
    engine::Task delivery = SendMessageCoroutine(std::move(message), delay, followTimeScale);
    if (delivery.Done()) return;
    if (ManagerContainer* c = ManagerContainer::Instance()) {
        c->StartCoroutine(std::move(delivery), false);
        return;
    }
    engine::Log::Error(CLS, "SendMessage: a delayed message needs the manager container; dropped");
}

// The message is taken by value because the routine must own it during the wait.
engine::Task MessageManager::SendMessageCoroutine(Message message, float delay, bool followTimeScale) {
    if (delay > 0) {
        if (followTimeScale)
            co_await engine::WaitSeconds{delay};
        else
            co_await engine::WaitRealtime{delay};
    }
    Deliver(message);
}

void MessageManager::Deliver(const Message& message) {
    // Handlers may subscribe or unsubscribe while the loop runs; iterating the member list itself
    // could then use invalid iterators.
    const std::vector<Subscription> copy = listeners[message.type];
    bool sawDead = false;
    try {
        for (const auto& s : copy) {
            // Tested right before each call, so a handler destroyed by an earlier one in this same
            // delivery is skipped too.
            if (!*s.alive) {
                sawDead = true;
                continue;
            }
            s.handle->Handle(message);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, "a handler of message " + TypeText(message.type) + " threw: " + e.what() +
                                    "; delivery ended");
    } catch (...) {
        engine::Log::Error(CLS, "a handler of message " + TypeText(message.type) + " threw; delivery ended");
    }
    if (sawDead) {
        engine::Log::Warn(CLS, "a subscriber of message " + TypeText(message.type) +
                                   " went away without unsubscribing; dropped");
        // Looked up again because a handler may have changed the map, for instance through
        // Initialize.
        if (auto it = listeners.find(message.type); it != listeners.end())
            std::erase_if(it->second, [](const Subscription& s) { return !*s.alive; });
    }
}

}  // namespace isle::frame
