// Cost of one island save and load through all three layers (JSON, scrambler, envelope), for a
// large island: 2,000 map objects and 400 achievement counters.
#include <benchmark/benchmark.h>

#include "data/save/map_state.h"
#include "data/save/save_record.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

using namespace isle::data;

std::shared_ptr<MapState> BigIsland() {
    auto m = std::make_shared<MapState>();
    for (int i = 0; i < 500; ++i) {
        auto r = std::make_shared<ResourceState>(Vector2IntSerializable(i % 40, i / 40));
        r->id = "r_0" + std::to_string(10 + i % 3);
        m->resourceStates.push_back(r);
        m->treeStates.push_back(std::make_shared<TreeState>("p_tree", Vector2IntSerializable(i, -i), i));
        m->cloudStates.push_back(std::make_shared<CloudState>("c", Vector2IntSerializable(-i, i), i % 2 == 0));
        auto b = std::make_shared<BuildingState>("b_0_" + std::to_string(i), Vector2IntSerializable(i, i));
        b->level = 3;
        b->upgradeCompleted = {1, 2, 3};
        m->buildingStates.push_back(b);
    }
    for (int i = 0; i < 400; ++i)
        m->achievement.push_back(std::make_shared<AchievementState>(AchievementState{i % 12, "m_" + std::to_string(i), i}));
    return m;
}

void BM_IslandSave(benchmark::State& state) {
    isle::engine::Log::SetConsoleEnabled(false);
    isle::engine::Runtime rt;
    auto island = BigIsland();
    const auto file = rt.files().root() / "MAP_0.dat";
    const auto backup = rt.files().root() / "MAP_0_backup.dat";
    for (auto _ : state) {
        // The save controller's own step: the record's text, then the backup copy and the atomic write.
        bool ok = SaveRecord::Write(file, backup, *island) == RecordWrite::Written;
        benchmark::DoNotOptimize(ok);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_IslandSave)->Unit(benchmark::kMillisecond);

void BM_IslandLoad(benchmark::State& state) {
    isle::engine::Log::SetConsoleEnabled(false);
    isle::engine::Runtime rt;
    const auto file = rt.files().root() / "MAP_0.dat";
    SaveRecord::Write(file, std::nullopt, *BigIsland());
    for (auto _ : state) {
        MapState m;
        bool ok = SaveRecord::Read(file, m);
        m.UpdateDictionary();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_IslandLoad)->Unit(benchmark::kMillisecond);

}  // namespace
