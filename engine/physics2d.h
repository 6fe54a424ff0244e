// The runtime's 2D physics queries: every enabled collider at a world point in a stable order, and
// trigger contacts (enter / exit with the other's tag) found once per frame after the late updates.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/ref.h"

namespace isle::engine {

class Runtime;

class Physics2D {
public:
    Physics2D() = default;
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    static Physics2D& Current();
    static Physics2D& Of(Runtime& rt);

    // Every enabled collider holding the point, nearest to the camera (lowest world z) first; equal z in
    // the order the colliders were enabled. The same scene gives the same order on every run.
    std::vector<Collider2D*> OverlapPointAll(Vec2 world) const;
    Collider2D* OverlapPoint(Vec2 world) const;
    size_t colliderCount() const { return colliders_.size(); }

    // Finds trigger contacts that began or ended since the last call and tells both sides (the runtime
    // calls it once per frame).
    void UpdateTriggers();

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);

private:
    struct Entry {
        Collider2D* collider;
        Ref<Collider2D> ref;
    };
    struct Contact {
        uint64_t a, b;  // serials, a < b
        Ref<Collider2D> ca, cb;
        std::string tagA, tagB;
    };
    void Attach(Runtime& rt);
    Runtime* runtime_ = nullptr;
    uint64_t hook_ = 0;
    uint64_t nextSerial_ = 0;
    std::vector<Entry> colliders_;  // any order; serials give the order
    std::vector<Contact> contacts_;
};

}  // namespace isle::engine
