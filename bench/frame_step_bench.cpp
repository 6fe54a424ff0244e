// One frame of a scene with 10,000 objects, each with one updating component.
#include <benchmark/benchmark.h>

#include "engine/runtime.h"

using namespace isle::engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
}  // namespace

static void BM_StepTenThousandObjects(benchmark::State& state) {
    Runtime rt;
    rt.scenes().RegisterBuilder("bench", [](Scene& s) {
        for (int i = 0; i < 10000; ++i) s.CreateRoot("o" + std::to_string(i))->AddComponent<Spinner>();
    });
    rt.scenes().LoadScene("bench");
    rt.Step(0.016f);
    for (auto _ : state) rt.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StepTenThousandObjects)->Unit(benchmark::kMicrosecond);
