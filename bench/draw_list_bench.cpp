// Collecting and sorting one frame's draw list (the walk over every object, the sprites' keys, the UI's
// graphics, and the sort) beside only its floor: a plain sort of as many float keys, with no walk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/draw_list.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/ui_widgets.h"

using namespace isle::engine;

namespace {
constexpr int SPRITES = 10000;
constexpr int GRAPHICS = 500;

// An island's worth of sprites (a few per object, some in sorting groups) and a HUD.
void BuildFrame(Runtime& rt) {
    RegisterUiComponents();
    GameObject::Create("Camera")->AddComponent<Camera>()->orthographicSize = 40;
    Random& random = rt.random();
    auto* world = GameObject::Create("World");
    for (int i = 0; i < SPRITES; i += 2) {
        auto* obj = GameObject::Create("obj" + std::to_string(i), world);
        obj->transform().SetPosition({random.Range(-40.f, 40.f), random.Range(-20.f, 20.f), 0});
        if (i % 10 == 0) obj->AddComponent<SortingGroup>();
        for (int part = 0; part < 2; ++part) {
            auto* go = GameObject::Create("part", obj);
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = Sprite{"obj_" + std::to_string(i % 40), {100, 100}};
            r->sortingOrder = part;
        }
    }
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < GRAPHICS; ++i) {
        auto* go = GameObject::Create("w" + std::to_string(i), canvas);
        go->AddComponent<RectTransform>()->SetAnchoredPosition({float(i % 20) * 40, float(i / 20) * 40});
        if (i % 2) go->AddComponent<Text>()->text = std::to_string(i);
        else go->AddComponent<Image>()->sprite = Sprite{"icon", {}};
    }
    rt.Step(1.f / 60);
}
}  // namespace

static void BM_DrawList(benchmark::State& state) {
    Runtime rt;
    BuildFrame(rt);
    DrawList draw;
    for (auto _ : state) {
        const auto& items = draw.Collect(rt);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

static void BM_DrawListReference(benchmark::State& state) {
    Runtime rt;
    std::vector<float> keys(SPRITES + GRAPHICS + 10);
    for (float& k : keys) k = rt.random().Range(-100.f, 100.f);
    for (auto _ : state) {
        std::vector<float> copy = keys;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_DrawListReference)->Unit(benchmark::kMicrosecond);
