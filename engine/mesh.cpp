// Mesh record: consistency check and JSON form.
#include "engine/mesh.h"

#include "engine/json_record.h"
#include "engine/log.h"

namespace isle::engine {

// Reports the first fault found, in the order triangles, uv, normals. An empty mesh passes, since
// optional arrays are checked against the vertex count only when they hold something.
std::string Mesh::Problem() const {
    if (triangles.size() % 3 != 0) return "triangle list length " + std::to_string(triangles.size()) + " is not a multiple of 3";
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is outside the " +
                   std::to_string(vertices.size()) + " vertices";
    if (!uv.empty() && uv.size() != vertices.size()) return "uv count differs from the vertex count";
    if (!normals.empty() && normals.size() != vertices.size()) return "normal count differs from the vertex count";
    return {};
}

bool Mesh::SetArrays(std::vector<Vec3> v, std::vector<int> t, std::vector<Vec2> u, std::vector<Vec3> n) {
    // The candidate is built and checked apart from this mesh, so a refusal leaves the old arrays
    // as they were. The braces fill the fields in declaration order, so reordering them in Mesh
    // would break this line.
    Mesh next{std::move(v), std::move(t), std::move(u), std::move(n)};
    std::string why = next.Problem();
    if (!why.empty()) {
        Log::Error("Mesh", "refused arrays: " + why);
        return false;
    }
    *this = std::move(next);
    return true;
}

namespace {
using J = nlohmann::ordered_json;

// ShortestFloat keeps the text short: 0.1f widened plainly to double would print as
// 0.10000000149011612 rather than 0.1.
J Vec3s(const std::vector<Vec3>& vs) {
    J a = J::array();
    for (auto& v : vs)
        a.push_back(J::array({json_record::ShortestFloat(v.x), json_record::ShortestFloat(v.y),
                              json_record::ShortestFloat(v.z)}));
    return a;
}

// Needs an array of exactly n numbers and room for n floats in out. On false, out may already be
// partly written, so callers drop it.
bool ReadFloats(const J& e, size_t n, float* out) {
    if (!e.is_array() || e.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!e[i].is_number()) return false;
        out[i] = e[i].get<float>();
    }
    return true;
}
}  // namespace

void to_json(J& j, const Mesh& m) {
    j = J::object();
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of keys in the text.
    j["vertices"] = Vec3s(m.vertices);
    j["triangles"] = m.triangles;
    J uv = J::array();
    for (auto& p : m.uv) uv.push_back(J::array({json_record::ShortestFloat(p.x), json_record::ShortestFloat(p.y)}));
    j["uv"] = uv;
    j["normals"] = Vec3s(m.normals);
}

void from_json(const J& j, Mesh& m) {
    Mesh out;
    // Logs, empties the target and returns nothing, which lets each check below leave with a
    // single return fail(...).
    auto fail = [&](const std::string& why) {
        Log::Error("Mesh", "unreadable mesh: " + why);
        m = Mesh{};
    };
    if (!j.is_object()) return fail("not an object");
    auto vec3s = [&](const char* key, std::vector<Vec3>& dst) {
        auto it = j.find(key);
        // An absent key counts as an empty array; only a key with the wrong shape is an error. The
        // uv and triangles blocks follow the same rule.
        if (it == j.end()) return true;
        if (!it->is_array()) return false;
        for (auto& e : *it) {
            float f[3];
            if (!ReadFloats(e, 3, f)) return false;
            dst.push_back({f[0], f[1], f[2]});
        }
        return true;
    };
    if (!vec3s("vertices", out.vertices)) return fail("bad vertices");
    if (!vec3s("normals", out.normals)) return fail("bad normals");
    if (auto it = j.find("uv"); it != j.end()) {
        if (!it->is_array()) return fail("bad uv");
        for (auto& e : *it) {
            float f[2];
            if (!ReadFloats(e, 2, f)) return fail("bad uv");
            out.uv.push_back({f[0], f[1]});
        }
    }
    if (auto it = j.find("triangles"); it != j.end()) {
        if (!it->is_array()) return fail("bad triangles");
        for (auto& e : *it) {
            // A number written with a fraction, such as 1.0, is refused here even though its value
            // is whole.
            if (!e.is_number_integer()) return fail("bad triangles");
            out.triangles.push_back(e.get<int>());
        }
    }
    // Everything above checks only the shape of the text; this checks that the arrays fit each
    // other. m is assigned after both have passed.
    if (std::string why = out.Problem(); !why.empty()) return fail(why);
    m = std::move(out);
}

}  // namespace isle::engine
