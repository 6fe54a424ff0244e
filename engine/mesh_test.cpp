/*
 * Checks that a mesh accepts arrays only as a matching set and survives a trip through JSON. A
 * LogCapture taken after the good setup counts the refusals, while comparison with a saved mesh
 * shows that none of them changed anything.
 */
#include "engine/bounded_json.h"
#include "engine/mesh.h"

#include <gtest/gtest.h>

#include "engine/log.h"

using namespace isle::engine;

TEST(Mesh, ArraysThatDoNotFitAreRefusedWhole) {
    Mesh m;
    ASSERT_TRUE(m.SetArrays({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3},
                            {{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(m.triangleCount(), 2u);
    Mesh before = m;
    LogCapture log;
    EXPECT_FALSE(m.SetArrays({{0, 0, 0}}, {0, 0}));               // not whole triangles
    EXPECT_FALSE(m.SetArrays({{0, 0, 0}}, {0, 0, 1}));            // index out of range
    EXPECT_FALSE(m.SetArrays({{0, 0, 0}}, {0, 0, 0}, {{0, 0}, {1, 1}}));  // uv count
    EXPECT_EQ(m, before);
    EXPECT_EQ(log.Count("Mesh: refused arrays"), 3u);
}

TEST(Mesh, JsonRoundTripAndBadText) {
    Mesh m;
    ASSERT_TRUE(m.SetArrays({{0, 0, 0}, {0.1f, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 0}, {0.5f, 0}, {0, 1}},
                            {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
    nlohmann::ordered_json j = m;
    // The 40 characters end just after the second vertex, enough to pin the key order and the
    // short form of 0.1f.
    EXPECT_EQ(j.dump().substr(0, 40), R"({"vertices":[[0.0,0.0,0.0],[0.1,0.0,0.0])");
    Mesh back = j.get<Mesh>();
    EXPECT_EQ(back, m);
    LogCapture log;
    // Well-formed JSON, but index 5 has just one vertex to point at, so the consistency check
    // empties the mesh.
    Mesh bad = isle::engine::ParseJsonText<nlohmann::ordered_json>(R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 5]})").get<Mesh>();
    EXPECT_EQ(bad, Mesh{});
    EXPECT_TRUE(log.Contains("unreadable mesh"));
}
