// One frame of a scene of N objects, each with one updating component, against its floor: a bare loop
// of the same N virtual Update calls on components made the same way. A second pair gives each object a
// sprite, its floor the same loop plus a plain bounds check against the camera's view. Last, unloading
// a scene of N sprites, which must grow linearly with N.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/camera.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"

using namespace isle::engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// Spread over twice the camera's view (size 40, 1080 x 1920), so some sprites are seen and some not.
Vec3 Place(int i) {
    return {static_cast<float>(i % 100) * 0.9f - 45, static_cast<float>(i / 100 % 100) * 1.6f - 80, 0};
}

void AddSprite(GameObject& go) {
    auto* r = go.AddComponent<SpriteRenderer>();
    r->sprite = Sprite{"obj", {100, 100}};
    r->localBounds = {-0.5f, -0.5f, 1, 1};
}

void RegisterScene(Runtime& rt, int n, bool sprites) {
    rt.scenes().RegisterBuilder("bench", [n, sprites](Scene& s) {
        if (sprites) s.CreateRoot("Camera")->AddComponent<Camera>()->orthographicSize = 40;
        for (int i = 0; i < n; ++i) {
            GameObject* go = s.CreateRoot("o" + std::to_string(i));
            go->AddComponent<Spinner>();
            if (sprites) {
                go->transform().localPosition = Place(i);
                AddSprite(*go);
            }
        }
    });
}

void Frame(benchmark::State& state, bool sprites) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    RegisterScene(rt, n, sprites);
    rt.scenes().LoadScene("bench");
    rt.Step(0.016f);
    for (auto _ : state) rt.Step(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

void FrameReference(benchmark::State& state, bool sprites) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;  // components are made under a runtime, as in the frame
    Camera* camera = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects;
    if (sprites) {
        objects.push_back(std::make_unique<GameObject>("Camera"));
        camera = objects.back()->AddComponent<Camera>();
        camera->orthographicSize = 40;
    }
    std::vector<Component*> updaters;
    struct Seen {
        Vec3 position;
        Rect local;
        bool visible;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < n; ++i) {
        objects.push_back(std::make_unique<GameObject>("o" + std::to_string(i)));
        updaters.push_back(objects.back()->AddComponent<Spinner>());
        if (sprites) seen.push_back({Place(i), {-0.5f, -0.5f, 1, 1}, false});
    }
    for (auto _ : state) {
        for (Component* c : updaters) c->Update();
        if (camera) {
            const Rect view = camera->ViewRect();
            for (Seen& s : seen)
                s.visible = Overlap({s.position.x + s.local.x, s.position.y + s.local.y, s.local.width, s.local.height}, view);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
}  // namespace

static void BM_Frame(benchmark::State& state) { Frame(state, false); }
static void BM_FrameReference(benchmark::State& state) { FrameReference(state, false); }
BENCHMARK(BM_Frame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameReference)->Arg(10000)->Unit(benchmark::kMicrosecond);

static void BM_FrameSprites(benchmark::State& state) { Frame(state, true); }
static void BM_FrameSpritesReference(benchmark::State& state) { FrameReference(state, true); }
BENCHMARK(BM_FrameSprites)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSpritesReference)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The unload alone: the scene is loaded and shown one frame outside the timed region.
static void BM_SceneUnload(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    RegisterScene(rt, n, true);
    rt.scenes().RegisterBuilder("empty", [](Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        rt.scenes().LoadScene("bench");
        rt.Step(0.016f);
        rt.scenes().LoadScene("empty", LoadSceneMode::Additive);
        state.ResumeTiming();
        if (!rt.scenes().UnloadScene("bench")) state.SkipWithError("the scene was not loaded");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SceneUnload)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
