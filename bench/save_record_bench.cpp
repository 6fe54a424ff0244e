// Saving and loading the largest save, a player with every island full. The save goes through the
// record's own steps (the record's text, scrambling, the envelope, the backup copy and the atomic
// write); the load through the save controller's whole read of the player and of every island (the
// record, then the follow lists trimmed, the checks, the duplicates cleaned, the island's dictionaries).
// Each sits beside its floor: the JSON library's dump of the same documents plus one atomic write, and
// reading and parsing them. The argument multiplies the objects on every island.
#include <benchmark/benchmark.h>

#include <vector>

#include "data/config/config_fake_source.h"
#include "data/config/config_wrapper_map.h"
#include "data/save/data_controller.h"
#include "data/save/save_record.h"
#include "data/save/save_samples.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/time_manager.h"
#include "isle/source_dir.h"

namespace {

using namespace isle::data;
namespace fs = std::filesystem;

constexpr int ISLANDS = 11;  // every island of the shipped table

struct LargestSave {
    GameData player = samples::RichPlayer();
    std::vector<MapState> islands;
    explicit LargestSave(int scale) {
        for (int id = 0; id < ISLANDS; ++id) islands.push_back(samples::FullIsland(id, scale));
    }
};

std::string Name(int id) { return "MAP_" + std::to_string(id) + ".dat"; }
std::string BackupName(int id) { return "MAP_" + std::to_string(id) + "_backup.dat"; }

void BM_Save(benchmark::State& state) {
    isle::engine::Log::SetConsoleEnabled(false);
    isle::engine::Runtime rt;
    const fs::path root = rt.files().root();
    const LargestSave save(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        bool ok = SaveRecord::Write(root / "data.dat", root / "data_backup.dat", save.player) == RecordWrite::Written;
        for (int id = 0; id < ISLANDS; ++id)
            ok &= SaveRecord::Write(root / Name(id), root / BackupName(id), save.islands[id]) == RecordWrite::Written;
        if (!ok) state.SkipWithError("a write failed");
    }
    for (const auto& f : isle::engine::ListFiles(root)) bytes += fs::file_size(f);
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SaveReference(benchmark::State& state) {
    isle::engine::Log::SetConsoleEnabled(false);
    isle::engine::Runtime rt;
    const fs::path root = rt.files().root();
    const LargestSave save(static_cast<int>(state.range(0)));
    const nlohmann::ordered_json player = save.player;
    std::vector<nlohmann::ordered_json> islands(save.islands.begin(), save.islands.end());
    for (auto _ : state) {
        bool ok = isle::engine::WriteFileAtomic(root / "data.dat", player.dump());
        for (int id = 0; id < ISLANDS; ++id) ok &= isle::engine::WriteFileAtomic(root / Name(id), islands[id].dump());
        if (!ok) state.SkipWithError("a write failed");
    }
}

void BM_Load(benchmark::State& state) {
    isle::engine::Log::SetConsoleEnabled(false);
    isle::engine::Runtime rt;
    const fs::path root = rt.files().root();
    // The shipped island table: the controller registers and counts the islands it loads by it.
    auto tables = std::make_shared<FakeConfigData>();
    tables->assets["Config/ConfigMapDatas"] = *isle::engine::ReadFile(ISLE_SOURCE_DIR "/content/Config/ConfigMapDatas.json");
    tables->assets["Config/ConfigMapEventDatas"] = "[]";
    ConfigWrapperMap islandTable;
    islandTable.LoadConfig(MakeFakeSource(tables));
    auto& clock = isle::frame::TimeManager::State();
    clock.HasInit = true;
    clock.unixTimeNow = 1767225600;
    const LargestSave save(static_cast<int>(state.range(0)));
    SaveRecord::Write(root / DataController::fileName, std::nullopt, save.player);
    for (int id = 0; id < ISLANDS; ++id) SaveRecord::Write(root / Name(id), std::nullopt, save.islands[id]);
    DataController dc;
    for (auto _ : state) {
        dc.LoadData(false);
        bool ok = dc.gameData && dc.gameData->level == save.player.level;
        for (int id = 0; id < ISLANDS; ++id) {
            auto island = dc.LoadMapData(id, false, false);
            ok &= island && island->resourceStates.size() == save.islands[id].resourceStates.size();
        }
        if (!ok) state.SkipWithError("a read failed");
    }
}

void BM_LoadReference(benchmark::State& state) {
    isle::engine::Log::SetConsoleEnabled(false);
    isle::engine::Runtime rt;
    const fs::path root = rt.files().root();
    const LargestSave save(static_cast<int>(state.range(0)));
    isle::engine::WriteFileAtomic(root / "data.dat", nlohmann::ordered_json(save.player).dump());
    for (int id = 0; id < ISLANDS; ++id)
        isle::engine::WriteFileAtomic(root / Name(id), nlohmann::ordered_json(save.islands[id]).dump());
    for (auto _ : state) {
        bool ok = true;
        for (const auto& name : {std::string("data.dat")}) {
            auto text = isle::engine::ReadFile(root / name);
            ok &= text && !nlohmann::ordered_json::parse(*text, nullptr, false).is_discarded();
        }
        for (int id = 0; id < ISLANDS; ++id) {
            auto text = isle::engine::ReadFile(root / Name(id));
            auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
            ok &= !j.is_discarded();
            benchmark::DoNotOptimize(j);
        }
        if (!ok) state.SkipWithError("a read failed");
    }
}

BENCHMARK(BM_Save)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveReference)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadReference)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
