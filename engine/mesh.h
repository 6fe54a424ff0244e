// A mesh record for the authoring tools: vertices, triangles (three vertex indices each), texture
// coordinates and normals. Built from arrays; a mismatched set is refused whole.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace isle::engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Vec2> uv;        // empty, or one per vertex
    std::vector<Vec3> normals;   // empty, or one per vertex

    // Empty text when the arrays fit together, else why not.
    std::string Problem() const;
    // Replaces every array; refuses (log line, mesh unchanged) when they do not fit together.
    bool SetArrays(std::vector<Vec3> vertices, std::vector<int> triangles, std::vector<Vec2> uv = {},
                   std::vector<Vec3> normals = {});
    void Clear() { *this = Mesh{}; }
    size_t triangleCount() const { return triangles.size() / 3; }
    bool operator==(const Mesh&) const = default;
};

// {"vertices": [[x, y, z], ...], "triangles": [...], "uv": [[u, v], ...], "normals": [[x, y, z], ...]}.
void to_json(nlohmann::ordered_json& j, const Mesh& m);
// A malformed or inconsistent text leaves the mesh empty, with a log line.
void from_json(const nlohmann::ordered_json& j, Mesh& m);

}  // namespace isle::engine
