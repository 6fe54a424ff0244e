// Collider outlines in world space and the overlap tests between them.
#include "engine/collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {
namespace {
// Twice the signed area of the triangle the two vectors span. Its sign tells on which side of `a`
// the vector `b` lies, and 0 means they are parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Touching edges count as overlap, so this quick rejection never drops a pair that the exact tests
// would accept as touching.
bool RectsOverlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Even-odd rule: follows a ray from `p` towards +x and flips at each edge it meets. Comparing both
// ends with the same strict test counts a shared corner once and skips level edges, so the
// division never meets zero. In the square (0,0)-(2,2) the point (1,1) meets only the edge at x =
// 2 and is inside. A point on the outline may come out either way, which is why callers add a
// distance test.
bool InPolygon(const std::vector<Vec2>& pts, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 &a = pts[i], &b = pts[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Projects `p` on the segment and clamps to its ends. For p (3,1) and the segment (0,0)-(2,0), t
// is 1.5, clamped to 1, so the distance is taken to (2,0). A segment of no length is treated as
// the point `a`.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = Vec2::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + ab * t);
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Covers touching and collinear segments: `r` is on the segment when its cross product is 0
    // and it lies within the segment's box.
    auto on = [](Vec2 p, Vec2 q, Vec2 r, float cr) {
        return cr == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return on(a, b, c, d1) || on(a, b, d, d2) || on(c, d, a, d3) || on(c, d, b, d4);
}

Rect BoundsOf(const std::vector<Vec2>& pts) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool WorldShape2D::Contains(Vec2 p) const {
    // `bounds` must match the outline, because a point outside them is refused before the outline
    // is looked at.
    if (!bounds.Contains(p)) return false;
    if (circle) return Vec2::Distance(p, center) <= radius;
    if (points.size() < 3) return false;
    if (InPolygon(points, p)) return true;
    // Points on the outline count as inside.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        if (SegmentDistance(p, points[j], points[i]) <= 1e-6f) return true;
    return false;
}

bool WorldShape2D::Overlaps(const WorldShape2D& o) const {
    if (!RectsOverlap(bounds, o.bounds)) return false;
    if (circle && o.circle) return Vec2::Distance(center, o.center) <= radius + o.radius;
    // A circle meets a polygon when its centre lies inside, or when some edge comes within its
    // radius.
    if (circle != o.circle) {
        const WorldShape2D& c = circle ? *this : o;
        const WorldShape2D& poly = circle ? o : *this;
        if (poly.points.size() < 3) return false;
        if (poly.Contains(c.center)) return true;
        for (size_t i = 0, j = poly.points.size() - 1; i < poly.points.size(); j = i++)
            if (SegmentDistance(c.center, poly.points[j], poly.points[i]) <= c.radius) return true;
        return false;
    }
    if (points.size() < 3 || o.points.size() < 3) return false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        for (size_t k = 0, l = o.points.size() - 1; k < o.points.size(); l = k++)
            if (SegmentsCross(points[j], points[i], o.points[l], o.points[k])) return true;
    // With no edges crossing, the polygons are either apart or one encloses the other, so one
    // corner of each decides.
    return Contains(o.points[0]) || o.Contains(points[0]);
}

// ---- Collider2D ---------------------------------------------------------------------------------

Collider2D::Placement Collider2D::WorldPlacement() const {
    const GameObject* chain[32];
    int n = 0;
    for (const GameObject* g = &gameObject(); g; g = g->parent()) {
        if (n == 32) {  // absurdly deep: fall back to the transform's own walk
            const Transform& t = gameObject().transform();
            Vec3 pos = t.position(), scale = t.lossyScale();
            float rad = t.rotationZ() * std::numbers::pi_v<float> / 180.0f;
            return {{pos.x, pos.y}, {scale.x, scale.y}, std::cos(rad), std::sin(rad), pos.z};
        }
        chain[n++] = g;
    }
    // `chain` runs from the object at 0 up to the root at n - 1. The root has no parent, so its
    // local values are its world values.
    const Transform& root = chain[n - 1]->transform();
    Vec3 pos = root.localPosition, scale = root.localScale;
    float deg = root.localRotationZ;
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = chain[i]->transform();
        // The parents' scale and rotation act on the local position before this object's own are
        // added to the sums. Under a parent at (10,0) with scale 2, turned by 90 degrees, a child
        // at (1,0) becomes (2,0), then (0,2), and stands at (10,2).
        Vec3 k = t.localPosition.Scale(scale);
        if (deg != 0) {
            float rad = deg * std::numbers::pi_v<float> / 180.0f, c = std::cos(rad), s = std::sin(rad);
            k = {k.x * c - k.y * s, k.x * s + k.y * c, k.z};
        }
        pos = pos + k;
        scale = scale.Scale(t.localScale);
        deg += t.localRotationZ;
    }
    // Cosine 1 and sine 0 mean no rotation, which spares unrotated objects the trigonometry.
    Placement p{{pos.x, pos.y}, {scale.x, scale.y}, 1, 0, pos.z};
    if (deg != 0) {
        float rad = deg * std::numbers::pi_v<float> / 180.0f;
        p.c = std::cos(rad), p.s = std::sin(rad);
    }
    return p;
}

WorldShape2D Collider2D::Shape() const {
    WorldShape2D out;
    BuildShape(WorldPlacement(), out);
    return out;
}

void Collider2D::OnEnable() { Physics2D::Current().Register(this); }
void Collider2D::OnDisable() { Physics2D::Current().Unregister(this); }

void Collider2D::ReadFields(const nlohmann::json& fields) {
    ReadField(fields, "offset", offset);
    ReadField(fields, "isTrigger", isTrigger);
}

void BoxCollider2D::BuildShape(const Placement& p, WorldShape2D& out) const {
    Vec2 h = size * 0.5f;
    // The corners go round the box in order, because the outline tests join neighbouring entries
    // into edges.
    out.points = {p.Apply(offset + Vec2{-h.x, -h.y}), p.Apply(offset + Vec2{h.x, -h.y}), p.Apply(offset + Vec2{h.x, h.y}),
                  p.Apply(offset + Vec2{-h.x, h.y})};
    out.bounds = BoundsOf(out.points);
}

bool BoxCollider2D::HitTest(const Placement& p, Vec2 world) const {
    Vec2 q;
    // Takes the point into the box's own space, where a turned box is upright again. A box
    // squashed flat has no inverse and is never hit.
    if (!p.Inverse(world, q)) return false;
    q -= offset;
    constexpr float EDGE = 1e-6f;
    return std::abs(q.x) <= std::abs(size.x) * 0.5f + EDGE && std::abs(q.y) <= std::abs(size.y) * 0.5f + EDGE;
}

void BoxCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    ReadField(fields, "size", size);
}

void CircleCollider2D::BuildShape(const Placement& p, WorldShape2D& out) const {
    out.circle = true;
    out.center = p.Apply(offset);
    // The larger axis scale applies, so the outline stays a circle: radius 0.5 under scale (2,-3)
    // gives 1.5.
    out.radius = radius * std::max(std::abs(p.scale.x), std::abs(p.scale.y));
    out.bounds = {out.center.x - out.radius, out.center.y - out.radius, 2 * out.radius, 2 * out.radius};
}

bool CircleCollider2D::HitTest(const Placement& p, Vec2 world) const {
    Vec2 c = p.Apply(offset);
    float r = radius * std::max(std::abs(p.scale.x), std::abs(p.scale.y));
    Vec2 d = world - c;
    return d.x * d.x + d.y * d.y <= r * r;
}

void CircleCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    ReadField(fields, "radius", radius);
}

void PolygonCollider2D::BuildShape(const Placement& p, WorldShape2D& out) const {
    out.points.reserve(points.size());
    // Appends, so `out` must arrive without points, as Shape passes it.
    for (Vec2 q : points) out.points.push_back(p.Apply(offset + q));
    out.bounds = BoundsOf(out.points);
}

bool PolygonCollider2D::HitTest(const Placement& p, Vec2 world) const {
    // Fewer than three points enclose nothing. The check also guards the reads of points[0] below.
    if (points.size() < 3) return false;
    Vec2 q;
    if (!p.Inverse(world, q)) return false;
    q -= offset;
    constexpr float EDGE = 1e-6f;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vec2& v : points) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    // Cheap rejection before the edges are walked, widened by EDGE so that it keeps what the
    // outline test below would accept.
    if (q.x < x0 - EDGE || q.x > x1 + EDGE || q.y < y0 - EDGE || q.y > y1 + EDGE) return false;
    if (InPolygon(points, q)) return true;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        if (SegmentDistance(q, points[j], points[i]) <= EDGE) return true;
    return false;
}

void PolygonCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    auto it = fields.find("points");
    if (it == fields.end()) return;
    if (!it->is_array()) throw FieldError("field 'points' must be an array");
    // Filled aside, so that a malformed entry throws with `points` still as it was. A missing
    // field also keeps the old points.
    std::vector<Vec2> pts;
    for (auto& e : *it) {
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number())
            throw FieldError("malformed polygon point " + e.dump());
        pts.push_back({e[0].get<float>(), e[1].get<float>()});
    }
    points = std::move(pts);
}

}  // namespace isle::engine
