// Point hit query over 5,000 map colliders (boxes, circles and polygons under holder objects).
#include <benchmark/benchmark.h>

#include "engine/physics2d.h"
#include "engine/runtime.h"

using namespace isle::engine;

// The colliders are built once outside the timed loop, which then asks OverlapPointAll about a
// point moving along one horizontal line. Hits are summed over the iterations and reported as an
// average per query.
static void BM_HitQuery5000(benchmark::State& state) {
    Runtime rt;
    rt.scenes().RegisterBuilder("map", [](Scene&) {});
    rt.scenes().LoadScene("map");
    auto* holder = GameObject::Create("Buildings");
    Random& rnd = rt.random();
    (void)rnd;
    for (int i = 0; i < 5000; ++i) {
        int cx = i % 100 - 50, cy = i / 100 - 25;
        auto* obj = GameObject::Create("obj" + std::to_string(i), holder);
        // Lays the cells out as an isometric diamond: i = 0 gives cell (-50, -25) and position
        // (-12.5, -18.75, -0.75).
        obj->transform().localPosition = {(cx - cy) * 0.5f, (cx + cy) * 0.25f, (cx + cy) * 0.01f};
        auto* art = GameObject::Create("art", obj);
        switch (i % 3) {
            case 0: art->AddComponent<BoxCollider2D>()->size = {1.2f, 1.0f}; break;
            case 1: art->AddComponent<CircleCollider2D>()->radius = 0.6f; break;
            default:
                art->AddComponent<PolygonCollider2D>()->points = {{-0.5f, 0}, {0, -0.25f}, {0.5f, 0}, {0, 0.25f}};
        }
    }
    auto& physics = Physics2D::Current();
    float x = 0;
    size_t hits = 0;
    for (auto _ : state) {
        // Steps right by 0.37 and returns to -10 once x has passed 10, so consecutive queries test
        // different points.
        x = x > 10 ? -10 : x + 0.37f;
        auto all = physics.OverlapPointAll({x, 1.1f});
        hits += all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["hits/query"] = benchmark::Counter(double(hits) / double(state.iterations()));
}
BENCHMARK(BM_HitQuery5000)->Unit(benchmark::kMicrosecond);
