// Start-up of a returning player in process, without frame pacing: from a new runtime to the first frame
// of the home island, as `isle --no-sleep --until-scene MAP_0` runs it. Beside it, reading and parsing
// every shipped table (each JSON file under content/), the floor of any start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/startup.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "isle/source_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace isle::engine;

constexpr float FRAME = 1.0f / 60;
constexpr long MAX_FRAMES = 1000000;  // the game waits on the back-end's answers by stepping frames

std::unique_ptr<Runtime> NewRuntime(const fs::path& data) {
    RuntimeOptions opts;
    opts.dataFolder = data;
    opts.clock = std::make_shared<SystemClock>();
    auto rt = std::make_unique<Runtime>(opts);
    rt->device() = DeviceInfo::FromHost();
    return rt;
}

// False when the island never came up.
bool StepToFirstIsland(Runtime& rt) {
    for (long frame = 0; frame < MAX_FRAMES && !rt.quitRequested(); ++frame) {
        rt.Step(FRAME);
        if (Scene* active = rt.scenes().GetActiveScene(); active && active->name() == "MAP_0") return true;
    }
    return false;
}

// A returning player's files are long on the disk: flush the fresh copy before the clock runs, or the
// start-up's first flush pays for writing it.
void CopyFlushed(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
    std::vector<fs::path> paths{to};
    for (const auto& entry : fs::recursive_directory_iterator(to)) paths.push_back(entry.path());
    for (const fs::path& p : paths) {
        const int fd = open(p.c_str(), O_RDONLY);
        if (fd < 0) continue;
        fsync(fd);
        close(fd);
    }
}

// Leaving as the game leaves: paused, then closed.
void Leave(std::unique_ptr<Runtime>& rt) {
    rt->Pause(true);
    rt->Quit();
    rt.reset();
}

void BM_Start(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const fs::path root = fs::temp_directory_path() / ("isle-start-bench-" + std::to_string(getpid()));
    const fs::path snapshot = root / "returning", data = root / "run";
    fs::remove_all(root);
    {
        // The first run makes the player and its save files; every timed run starts from the folder it
        // left, so the spill files and journal of earlier timed runs do not pile up.
        auto rt = NewRuntime(snapshot);
        isle::app::StartGame(*rt, {.acceptPrivacy = true});
        if (!StepToFirstIsland(*rt)) state.SkipWithError("a new player never reached MAP_0");
        // A returning player has seen the intro; its save is written on the pause.
        isle::data::DataWrapperTutorialDialog::CompleteTutorial(isle::data::DataController::INTRO_DONE_TUTORIAL);
        if (auto* saves = isle::data::DataController::Self()) saves->SaveData(true);
        Leave(rt);
    }
    for (auto _ : state) {
        state.PauseTiming();
        CopyFlushed(snapshot, data);
        state.ResumeTiming();
        auto rt = NewRuntime(data);
        isle::app::StartGame(*rt, {.acceptPrivacy = true});
        if (!StepToFirstIsland(*rt)) {
            state.SkipWithError("a returning player never reached MAP_0");
            break;
        }
        state.PauseTiming();
        Leave(rt);
        state.ResumeTiming();
    }
    fs::remove_all(root);
    Log::SetConsoleEnabled(true);
}

void BM_StartReference(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& entry : fs::recursive_directory_iterator(ISLE_SOURCE_DIR "/content")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            bytes += s.size();
            benchmark::DoNotOptimize(nlohmann::json::parse(s));
        }
    }
    state.counters["bytes"] = double(bytes);
}

BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
