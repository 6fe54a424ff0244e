// One frame of a scene of N objects, each with one updating component, against its floor: a bare loop
// of the same N virtual Update calls on components made the same way.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/runtime.h"

using namespace isle::engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
}  // namespace

static void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    rt.scenes().RegisterBuilder("bench", [n](Scene& s) {
        for (int i = 0; i < n; ++i) s.CreateRoot("o" + std::to_string(i))->AddComponent<Spinner>();
    });
    rt.scenes().LoadScene("bench");
    rt.Step(0.016f);
    for (auto _ : state) rt.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Frame)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_FrameReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;  // components are made under a runtime, as in the frame
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> updaters;
    for (int i = 0; i < n; ++i) {
        objects.push_back(std::make_unique<GameObject>("o" + std::to_string(i)));
        updaters.push_back(objects.back()->AddComponent<Spinner>());
    }
    for (auto _ : state) {
        for (Component* c : updaters) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameReference)->Arg(10000)->Unit(benchmark::kMicrosecond);
