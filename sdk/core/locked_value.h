// A value that the main thread and the background sender's thread both read and write.
#pragma once
#include <mutex>
#include <utility>

namespace isle::sdk {

template <class T>
class LockedValue {
public:
    T Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace isle::sdk
