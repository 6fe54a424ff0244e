// One sickle check over an island of 5,000 colliders, beside the bare point query it is built on.
#include <benchmark/benchmark.h>

#include "data/save/data_controller_wiring.h"
#include "engine/collider.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/runtime.h"
#include "panels/farming/farming_links.h"
#include "panels/farming/sickle.h"
#include "world/map_objects/mineral.h"

namespace {

// A player at level 10 who has done the row's quest and holds less energy than it costs: every test runs
// and the last refuses, so nothing is harvested and every stroke checks the same minerals.
struct Island {
    isle::engine::Runtime rt;
    isle::data::ResourceData row;
    std::vector<isle::data::DataWrapperEntry> wrappers = isle::data::DefaultDataWrappers();
    Island() {
        isle::engine::Log::SetConsoleEnabled(false);
        auto player = std::make_shared<isle::data::GameData>();
        player->level = 10;
        player->questsCompleted = {"q_bench"};
        for (auto& w : wrappers) w.Initialize(player);
        rt.scenes().RegisterBuilder("map", [](isle::engine::Scene&) {});
        rt.scenes().LoadScene("map");
        row.id = "r_bench";
        row.cost = {"ss_000", 1000000};
        row.unlockLevel = 5;
        row.unlockQuest = "q_bench";
        auto& f = isle::panels::FarmingLinks::Get();
        f.IsZoneUnlock = [](isle::world::Cell) { return true; };
        f.CompleteHarvestResource = [](isle::world::Mineral&, bool) {};
        for (int i = 0; i < 2500; ++i) {
            auto* go = isle::engine::GameObject::Create("Mineral");
            go->transform().localPosition = {static_cast<float>(i % 50) * 0.5f, static_cast<float>(i / 50) * 0.5f, 0};
            auto* m = go->AddComponent<isle::world::Mineral>();
            m->Data = &row;
            for (int c = 0; c < 2; ++c) go->AddComponent<isle::engine::BoxCollider2D>()->size = {3, 3};
        }
    }
};

void BM_PointQuery(benchmark::State& state) {
    Island island;
    for (auto _ : state) benchmark::DoNotOptimize(isle::engine::Physics2D::Current().OverlapPointAll({12, 12}));
}
BENCHMARK(BM_PointQuery)->Unit(benchmark::kMicrosecond);

void BM_SickleCheck(benchmark::State& state) {
    Island island;
    int harvested = 0;
    for (auto _ : state) harvested += isle::panels::SickleHarvestAt({12, 12});
    state.counters["harvested"] = harvested;  // 0: the check refused at its last test
}
BENCHMARK(BM_SickleCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
