// 2D colliders on objects: box, circle and polygon, in their object's world placement (position,
// scale, rotation about z). Enabled colliders are known to the runtime's Physics2D.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::engine {

class Collider2D;

// What a trigger handler hears about the other collider. `other` is null once it has been destroyed;
// its tag is kept from when the contact began.
struct TriggerContact2D {
    Collider2D* other = nullptr;
    std::string otherTag;
};

// Implemented by components that want trigger contacts of the colliders on their object.
struct ITriggerHandler2D {
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(const TriggerContact2D& /*contact*/) {}
    virtual void OnTriggerExit2D(const TriggerContact2D& /*contact*/) {}
};

// A collider's outline in world space: a circle or a polygon (any simple polygon, convex or not).
struct WorldShape2D {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;
    Rect bounds;
    bool Contains(Vec2 p) const;
    bool Overlaps(const WorldShape2D& o) const;
};

class Collider2D : public Component {
public:
    Vec2 offset;
    bool isTrigger = false;

    // The outline where the object stands now.
    WorldShape2D Shape() const;
    bool OverlapPoint(Vec2 world) const { return HitTest(WorldPlacement(), world); }
    Rect bounds() const { return Shape().bounds; }
    // Order of enabling; ties of the hit order fall back to it.
    uint64_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& fields) override;

protected:
    struct Placement {
        Vec2 pos;
        Vec2 scale;
        float c = 1, s = 0;
        float z = 0;
        Vec2 Apply(Vec2 local) const {
            Vec2 k{local.x * scale.x, local.y * scale.y};
            return {pos.x + k.x * c - k.y * s, pos.y + k.x * s + k.y * c};
        }
        // False when the placement squashes the collider flat.
        bool Inverse(Vec2 world, Vec2& local) const {
            if (scale.x == 0 || scale.y == 0) return false;
            Vec2 d = world - pos;
            local = {(d.x * c + d.y * s) / scale.x, (-d.x * s + d.y * c) / scale.y};
            return true;
        }
    };
    // The object's world placement, computed in one walk up its parents (as Transform does it).
    Placement WorldPlacement() const;
    virtual void BuildShape(const Placement& p, WorldShape2D& out) const = 0;
    // Point test without building the outline: the query path over thousands of colliders.
    virtual bool HitTest(const Placement& p, Vec2 world) const = 0;

private:
    friend class Physics2D;
    uint64_t serial_ = 0;
    int64_t slot_ = -1;  // index in Physics2D's list while enabled
};

class BoxCollider2D : public Clonable<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void BuildShape(const Placement& p, WorldShape2D& out) const override;
    bool HitTest(const Placement& p, Vec2 world) const override;
};

class CircleCollider2D : public Clonable<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void BuildShape(const Placement& p, WorldShape2D& out) const override;
    bool HitTest(const Placement& p, Vec2 world) const override;
};

class PolygonCollider2D : public Clonable<PolygonCollider2D, Collider2D> {
public:
    std::vector<Vec2> points;  // local outline, in order
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void BuildShape(const Placement& p, WorldShape2D& out) const override;
    bool HitTest(const Placement& p, Vec2 world) const override;
};

}  // namespace isle::engine
