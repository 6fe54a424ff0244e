// One frame of a scene of N animators, each playing a looping clip with an event, against its floor:
// a bare loop of N virtual Update calls on components made the same way. The frame should stay within
// three times the floor.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/animator.h"
#include "engine/runtime.h"

using namespace isle::engine;

namespace {
constexpr const char* TABLE = R"({"controllers": [{"name": "Bench", "states": [
    {"name": "Idle", "length": 1.2, "loop": true, "events": [{"name": "step", "time": 0.3}]}]}]})";

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};
}  // namespace

static void BM_AnimatorFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    rt.assets().Set(AnimationClips::ASSET, TABLE);
    int events = 0;
    rt.scenes().RegisterBuilder("bench", [n, &events](Scene& s) {
        for (int i = 0; i < n; ++i) {
            auto* a = s.CreateRoot("o" + std::to_string(i))->AddComponent<Animator>();
            a->controller = "Bench";
            a->onAnimationEvent.AddListener([&events](const std::string&) { ++events; });
            a->Play("Idle", -1, float(i % 100) / 100);  // spread over the clip, so events fall on most frames
        }
    });
    rt.scenes().LoadScene("bench");
    rt.Step(0.016f);
    for (auto _ : state) rt.Step(0.016f);
    benchmark::DoNotOptimize(events);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with nobody listening to the events: the animators' own stepping.
static void BM_AnimatorFrameUnheard(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    rt.assets().Set(AnimationClips::ASSET, TABLE);
    rt.scenes().RegisterBuilder("bench", [n](Scene& s) {
        for (int i = 0; i < n; ++i) {
            auto* a = s.CreateRoot("o" + std::to_string(i))->AddComponent<Animator>();
            a->controller = "Bench";
            a->Play("Idle", -1, float(i % 100) / 100);
        }
    });
    rt.scenes().LoadScene("bench");
    rt.Step(0.016f);
    for (auto _ : state) rt.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorFrameUnheard)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_AnimatorFrameReference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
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
BENCHMARK(BM_AnimatorFrameReference)->Arg(10000)->Unit(benchmark::kMicrosecond);
