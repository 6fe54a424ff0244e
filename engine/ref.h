// Weak handles to engine objects: a Ref reads as empty once its object is destroyed.
#pragma once
#include <memory>
#include <type_traits>

namespace isle::engine {

// Base of everything a Ref can point at (game objects and components).
class Object {
public:
    Object() = default;
    Object(const Object&) : alive_(std::make_shared<bool>(true)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *alive_ = false; }
    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& Liveness() const { return alive_; }

protected:
    friend class InstancePool;
    void MarkDestroyed() { *alive_ = false; }
    // A pooled object handed to a new user: every handle taken before reads as empty.
    void RenewLiveness() {
        *alive_ = false;
        alive_ = std::make_shared<bool>(true);
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>
    Ref(U* p) : ptr_(p), alive_(p ? p->Liveness() : nullptr) {}  // NOLINT
    // For interfaces that are not Objects themselves: borrow the owner's liveness.
    Ref(T* p, std::shared_ptr<bool> alive) : ptr_(p), alive_(std::move(alive)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.get()), alive_(o.liveness()) {}  // NOLINT

    T* get() const { return (ptr_ && alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ptr_ = nullptr; alive_.reset(); }
    const std::shared_ptr<bool>& liveness() const { return alive_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace isle::engine
