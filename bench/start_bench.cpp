// Start-up of a returning player in process, without frame pacing: from a new runtime to the frame the
// player sees the home island standing, as `isle --no-sleep` prints its loaded line and the loading screen
// has left. The island's confirm wait (one second) and the loading screen's fade (1.3 s) are the game's
// own and are stepped through as 60-fps frames. Beside it, only its floor: reading each shipped file that
// start-up opens once (as the system saw it opened, in an untimed start-up of the same player) and
// parsing the JSON ones; it runs no frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "app/startup.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/constants.h"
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

isle::app::StartupOptions PlayerOptions() {
    isle::app::StartupOptions options;
    options.acceptPrivacy = true;
    return options;
}

// False when the island never came up.
bool StepToFirstIsland(Runtime& rt) {
    for (long frame = 0; frame < MAX_FRAMES && !rt.quitRequested(); ++frame) {
        rt.Step(FRAME);
        if (Scene* active = rt.scenes().GetActiveScene(); active && active->name() == "MAP_0") return true;
    }
    return false;
}

// The island stands for the player: its load is confirmed (what `isle` prints as the island's loaded
// line) and the loading screen has left. False when it never did.
bool StepToIslandStanding(Runtime& rt) {
    if (!StepToFirstIsland(rt)) return false;
    for (long frame = 0; frame < MAX_FRAMES && !rt.quitRequested(); ++frame) {
        if (!isle::app::IslandLoadedLine().empty() && !rt.scenes().GetSceneByName(isle::frame::Constants::SceneName::LOADING))
            return true;
        rt.Step(FRAME);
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

// The first run makes the player and its save files; a returning player has seen the intro and its
// save is written on the pause.
bool MakeReturningPlayer(const fs::path& snapshot) {
    auto rt = NewRuntime(snapshot);
    isle::app::StartGame(*rt, PlayerOptions());
    if (!StepToFirstIsland(*rt)) return false;
    isle::data::DataWrapperTutorialDialog::CompleteTutorial(isle::data::DataController::INTRO_DONE_TUTORIAL);
    if (auto* saves = isle::data::DataController::Self()) saves->SaveData(true);
    Leave(rt);
    return true;
}

void BM_Start(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const fs::path root = fs::temp_directory_path() / ("isle-start-bench-" + std::to_string(getpid()));
    const fs::path snapshot = root / "returning", data = root / "run";
    fs::remove_all(root);
    // Every timed run starts from the folder the first run left, so the spill files and journal of
    // earlier timed runs do not pile up.
    if (!MakeReturningPlayer(snapshot)) state.SkipWithError("a new player never reached MAP_0");
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CopyFlushed(snapshot, data);
        state.ResumeTiming();
        auto rt = NewRuntime(data);
        isle::app::StartGame(*rt, PlayerOptions());
        if (!StepToIslandStanding(*rt)) {
            state.SkipWithError("a returning player's island never stood");
            break;
        }
        state.PauseTiming();
        frames = double(rt->time().frameCount);
        Leave(rt);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    fs::remove_all(root);
    Log::SetConsoleEnabled(true);
}

// The shipped files opened while `run` runs, from the kernel's notices on every folder under content/;
// empty when the notices could not be had.
std::vector<fs::path> ContentOpenedDuring(const std::function<bool()>& run) {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return {};
    std::map<int, fs::path> folders;
    const fs::path content = ISLE_SOURCE_DIR "/content";
    auto watch = [&](const fs::path& dir) {
        if (int wd = inotify_add_watch(fd, dir.c_str(), IN_OPEN); wd >= 0) folders[wd] = dir;
    };
    watch(content);
    for (const auto& entry : fs::recursive_directory_iterator(content))
        if (entry.is_directory()) watch(entry.path());
    std::set<fs::path> opened;
    bool overflow = false;
    auto drain = [&] {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->mask & IN_Q_OVERFLOW) overflow = true;
                if (e->len && !(e->mask & IN_ISDIR) && folders.count(e->wd)) opened.insert(folders[e->wd] / e->name);
                p += sizeof(inotify_event) + e->len;
            }
    };
    const bool ran = run();
    drain();
    close(fd);
    if (!ran || overflow) return {};
    return {opened.begin(), opened.end()};
}

void BM_StartReference(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const fs::path root = fs::temp_directory_path() / ("isle-start-ref-" + std::to_string(getpid()));
    const fs::path snapshot = root / "returning", data = root / "run";
    fs::remove_all(root);
    std::vector<fs::path> files;
    if (MakeReturningPlayer(snapshot)) {
        CopyFlushed(snapshot, data);
        files = ContentOpenedDuring([&] {
            auto rt = NewRuntime(data);
            isle::app::StartGame(*rt, PlayerOptions());
            const bool reached = StepToIslandStanding(*rt);
            Leave(rt);
            return reached;
        });
    }
    fs::remove_all(root);
    Log::SetConsoleEnabled(true);
    if (files.empty()) {
        state.SkipWithError("the start-up's reads could not be recorded");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const fs::path& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            bytes += s.size();
            if (path.extension() == ".json") benchmark::DoNotOptimize(nlohmann::json::parse(s));
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
}

BENCHMARK(BM_Start)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
