// The minerals' load pass on an island of 3,000 standing minerals (every cell's state read, the mineral
// put on both grids and registered, renamed, its zone check queued, and the frame that runs the queued
// checks), beside only its floor, the plainest form of that work: the saved state read, the registry
// entry and the zone looked up at once.
#include <benchmark/benchmark.h>

#include "objects/harvest_fixture.h"

namespace {

using namespace isle;
using isle::objects::Mineral;

constexpr int SIDE = 60, ROWS = 50;  // 3,000 cells, one mineral each

struct Island : objects::testing::HarvestFixture {
    std::vector<Mineral*> minerals;
    Island() {
        rows.assign(ROWS, std::string(SIDE, '0'));
        for (int x = 0; x < SIDE; ++x)
            for (int y = 0; y < ROWS; ++y) AddMineral("r_stone", {x, y});
        Open();
        minerals = rt.FindAll<Mineral>();
    }
    void TestBody() override {}
};

void BM_LoadPass3000(benchmark::State& state) {
    Island island;
    for (auto _ : state) {
        for (Mineral* m : island.minerals) m->CheckRespawnAfterMapLoaded();
        island.rt.Step(0.02f);  // the queued zone checks run
    }
    state.SetItemsProcessed(state.iterations() * int64_t(island.minerals.size()));
}

void BM_ReferenceRegistration3000(benchmark::State& state) {
    Island island;
    world::MapManager* map = world::MapManager::Instance();
    for (auto _ : state) {
        for (Mineral* m : island.minerals) {
            const world::Cell c = m->CurrentCellPos();
            benchmark::DoNotOptimize(data::DataWrapperResource::GetResourceState({c.x, c.y}));
            map->SubscribeMineral(c, m);
            benchmark::DoNotOptimize(map->GetZone(c) != world::MapManager::NO_ZONE);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(island.minerals.size()));
}

BENCHMARK(BM_LoadPass3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceRegistration3000)->Unit(benchmark::kMillisecond);

}  // namespace
