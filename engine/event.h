// Multicast events with unsubscribe tokens. Delivery runs over a copy of the subscribers; a handler
// that throws is logged and the others still run.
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
        auto copy = handlers_;
        for (auto& e : copy) {
            // A handler removed by an earlier one this round is skipped.
            if (!Contains(e.token)) continue;
            try {
                (*e.fn)(args...);
            } catch (const std::exception& ex) {
                Log::Error("Event", std::string("handler threw: ") + ex.what());
            } catch (...) {
                Log::Error("Event", "handler threw an unknown error");
            }
        }
    }

private:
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
};

// Unsubscribes on destruction.
template <class... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& ev, typename Event<Args...>::Handler h) : ev_(&ev), token_(ev.Subscribe(std::move(h))) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : ev_(std::exchange(o.ev_, nullptr)), token_(o.token_) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        Reset();
        ev_ = std::exchange(o.ev_, nullptr);
        token_ = o.token_;
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (ev_) ev_->Unsubscribe(token_);
        ev_ = nullptr;
    }

private:
    Event<Args...>* ev_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace isle::engine
