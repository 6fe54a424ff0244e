// A bus message (a type and its payload elements) and the subscriber interface.
//
// Payload: element 0 is by convention an id string or a value, element 1 an amount. Text is always held
// as std::string (literals are converted), amounts as int, cells as engine::Vec2Int, objects as the
// sender passes them (usually engine::Ref<T>). Read with Get<T>(i), which is nullptr on a type mismatch.
#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/qen_message_type.h"

namespace isle::frame {

class Message {
public:
    template <class... A>
    explicit Message(QenMessageType type_, A&&... items) : type(type_) {
        data.reserve(sizeof...(A));
        (data.push_back(Box(std::forward<A>(items))), ...);
    }

    // Not changed after construction: handlers receive it as const.
    QenMessageType type;
    std::vector<std::any> data;

    size_t size() const { return data.size(); }
    template <class T>
    const T* Get(size_t i) const {
        return i < data.size() ? std::any_cast<T>(&data[i]) : nullptr;
    }
    template <class T>
    T GetOr(size_t i, T fallback) const {
        const T* v = Get<T>(i);
        return v ? *v : fallback;
    }

private:
    template <class T>
    static std::any Box(T&& v) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> || std::is_same_v<D, std::string_view>)
            return std::string(v);
        else
            return std::any(std::forward<T>(v));
    }
};

// A subscriber of the bus. It removes itself before it goes away; should it not, the bus skips it
// (its destructor marks it gone) rather than calling into freed memory.
class IMessageHandle {
public:
    IMessageHandle() = default;
    IMessageHandle(const IMessageHandle&) {}
    IMessageHandle& operator=(const IMessageHandle&) { return *this; }
    virtual ~IMessageHandle() { *alive_ = false; }

    virtual void Handle(const Message& message) = 0;

    const std::shared_ptr<bool>& HandleLiveness() const { return alive_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace isle::frame
