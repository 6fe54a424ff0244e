// The bird's flights.
#include "objects/widgets/bird.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::objects {
namespace {

engine::Vec2 ReadVec2(const nlohmann::json& fields, const char* key, engine::Vec2 fallback) {
    auto it = fields.find(key);
    // Only an array of exactly two numbers is accepted. Anything else, a missing key included,
    // keeps the value the member already had.
    if (it == fields.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

void Bird::ReadFields(const nlohmann::json& fields) {
    spawnMin = ReadVec2(fields, "spawnMin", spawnMin);
    spawnMax = ReadVec2(fields, "spawnMax", spawnMax);
    targetMin = ReadVec2(fields, "targetMin", targetMin);
    targetMax = ReadVec2(fields, "targetMax", targetMax);
    engine::ReadField(fields, "speed", speed);
    engine::ReadField(fields, "delayMin", delayMin);
    engine::ReadField(fields, "delayMax", delayMax);
}

// The drawn bird is the first child, so that the flight task keeps running while it is hidden.
engine::GameObject& Bird::Look() const {
    const auto& kids = gameObject().children();
    return kids.empty() ? gameObject() : *kids.front();
}

bool Bird::IsFlying() const { return Look().activeSelf(); }

void Bird::Start() { StartCoroutine(Fly()); }

engine::Task Bird::Fly() {
    engine::Random& random = engine::Runtime::Current().random();
    // Each pass is one flight and one pause; the loop has no exit of its own.
    for (;;) {
        const engine::Vec3 from{random.Range(spawnMin.x, spawnMax.x), random.Range(spawnMin.y, spawnMax.y), 0};
        transform().SetPosition(from);
        Look().SetActive(true);
        targetPos = {random.Range(targetMin.x, targetMax.x), random.Range(targetMin.y, targetMax.y), 0};
        const float dx = targetPos.x - from.x, dy = targetPos.y - from.y;
        // Turns the bird to its heading in degrees: 12 across and 2 up gives about 9.5. When start
        // and target coincide there is no heading, and the old rotation stays.
        if (std::hypot(dx, dy) >= 0.00001f) transform().SetRotationZ(std::atan2(dy, dx) * 180 / 3.14159265358979f);
        for (;;) {
            const engine::Vec3 p = transform().position();
            const float left = std::hypot(targetPos.x - p.x, targetPos.y - p.y);
            // A target closer than ARRIVED ends the flight before any frame is awaited. Past this
            // check left is at least 0.1, so the divisions below never meet zero.
            if (left < ARRIVED) break;
            // Capping the step at the remaining distance keeps a long frame from overshooting. At
            // the default speed of 3, the shortest crossing, 12 units, takes about 4 s and the
            // longest, about 16.1, some 5.4 s.
            const float step = std::min(left, speed * engine::Runtime::Current().time().deltaTime);
            transform().SetPosition({p.x + (targetPos.x - p.x) / left * step, p.y + (targetPos.y - p.y) / left * step, 0});
            co_await engine::NextFrame{};
        }
        Look().SetActive(false);
        co_await engine::WaitSeconds{random.Range(delayMin, delayMax)};
    }
}

}  // namespace isle::objects
