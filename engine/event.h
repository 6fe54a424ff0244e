// Multicast events with unsubscribe tokens. Delivery runs over a copy of the subscribers; a handler
// that throws is logged and the others still run. A subscription outliving its event (a panel holding
// one on its child button, destroyed after it) is a harmless no-op.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace isle::engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has its own subscribers' list and its own lifetime: subscriptions stay with the original.
    Event(const Event& o) : handlers_(o.handlers_), next_(o.next_) {}
    Event& operator=(const Event& o) {
        handlers_ = o.handlers_;
        next_ = o.next_;
        return *this;
    }

    EventToken Subscribe(Handler h) {
        EventToken t = ++next_;
        handlers_.push_back({t, std::make_shared<Handler>(std::move(h))});
        return t;
    }
    void Unsubscribe(EventToken t) {
        std::erase_if(handlers_, [t](const Entry& e) { return e.token == t; });
    }
    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) {
        if (handlers_.empty()) return;
        if (handlers_.size() == 1) {
            // The usual single subscriber needs no copy of the list, only of itself, which it may remove.
            std::shared_ptr<Handler> fn = handlers_.front().fn;
            Call(*fn, args...);
            return;
        }
        auto copy = handlers_;
        std::weak_ptr<const int> alive = life_;
        for (auto& e : copy) {
            // A handler may destroy the event's owner; a handler removed by an earlier one is skipped.
            if (alive.expired()) return;
            if (!Contains(e.token)) continue;
            Call(*e.fn, args...);
        }
    }

private:
    static void Call(Handler& fn, Args&... args) {
        try {
            fn(args...);
        } catch (const std::exception& ex) {
            Log::Error("Event", std::string("handler threw: ") + ex.what());
        } catch (...) {
            Log::Error("Event", "handler threw an unknown error");
        }
    }
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> fn;
    };
    bool Contains(EventToken t) const {
        for (auto& e : handlers_)
            if (e.token == t) return true;
        return false;
    }
    std::vector<Entry> handlers_;
    EventToken next_ = 0;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);

    template <class...>
    friend class ScopedSubscription;
};

// Unsubscribes on destruction.
template <class... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& ev, typename Event<Args...>::Handler h)
        : ev_(&ev), life_(ev.life_), token_(ev.Subscribe(std::move(h))) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept
        : ev_(std::exchange(o.ev_, nullptr)), life_(std::move(o.life_)), token_(o.token_) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        Reset();
        ev_ = std::exchange(o.ev_, nullptr);
        life_ = std::move(o.life_);
        token_ = o.token_;
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (ev_ && !life_.expired()) ev_->Unsubscribe(token_);
        ev_ = nullptr;
        life_.reset();
    }

private:
    Event<Args...>* ev_ = nullptr;
    std::weak_ptr<const int> life_;
    EventToken token_ = 0;
};

}  // namespace isle::engine
