// Test kit of the app: the whole game started headless on a data folder and stepped until its island has
// loaded, its frames paced by the threads it hands work to.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/startup.h"
#include "app/tap_script.h"
#include "data/save/data_controller.h"
#include "engine/http_client.h"
#include "engine/runtime.h"
#include "engine/thread_pool.h"
#include "sdk/core/tovi_statics.h"

namespace isle::app {

// What the started game has handed to threads of its own and not had back yet; empty when nothing.
inline std::string WorkOnThreads(engine::Runtime& rt) {
    std::string out;
    auto add = [&out](size_t n, const char* what) {
        if (n) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    if (auto* sdk = rt.Find<sdk::ToviStatics>()) add(sdk->pool().BusyCount(), "back-end exchange(s) of the SDK");
    if (auto* http = rt.Find<engine::HttpClient>()) add(http->InFlight(), "HTTP transfer(s)");
    if (auto* pool = rt.Find<engine::ThreadPool>()) add(pool->BusyCount(), "thread-pool job(s)");
    return out;
}

// Each frame of a started game begins once its threads have handed back what earlier frames gave them
// (and the island writer has its files on disk), so a frame sees the same on a loaded machine as on an
// idle one, and game time never runs ahead of an answer. The wait is in real time; past the budget the
// test fails once, naming what did not come back, and the frames go on unpaced.
struct ThreadPacing {
    std::chrono::milliseconds budget{60'000};
    bool gaveUp = false;

    static void Install(engine::Runtime& rt) {
        rt.inputUpdate.Subscribe([&rt] { rt.Get<ThreadPacing>().Wait(rt); });
    }

    void Wait(engine::Runtime& rt) {
        if (gaveUp) return;
        const auto deadline = std::chrono::steady_clock::now() + budget;
        for (std::string busy = WorkOnThreads(rt); !busy.empty(); busy = WorkOnThreads(rt)) {
            if (std::chrono::steady_clock::now() > deadline) {
                gaveUp = true;
                ADD_FAILURE() << busy << " did not come back within " << budget.count() << " ms of real time; "
                              << StatusLine(rt);
                return;
            }
            // Waiting on another thread, not on time: the shortest pause that leaves the CPU to it.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (auto* saves = data::DataController::Self()) saves->WaitForIslandWrites();
    }
};

// Steps frames of `frame` seconds (1/60 s by default) until `done` holds, for at most `gameSeconds` of game
// time; a test failure naming `what` and where the game stands when it does not.
inline bool StepUntil(engine::Runtime& rt, const std::function<bool()>& done, const std::string& what,
                      float gameSeconds, float frame = 1.0f / 60) {
    for (int i = 0; i < static_cast<int>(gameSeconds / frame) && !done(); ++i) rt.Step(frame);
    if (done()) return true;
    ADD_FAILURE() << what << " did not happen within " << gameSeconds << " s of game time; " << StatusLine(rt);
    return false;
}

// A test failure, with where the game stands, when the island does not load within a minute of game time.
// `beforeStart` sees the runtime before the game starts (its stored preferences, say).
// `serverClockUnixMs` is the in-process server's clock (the system's when empty).
inline std::unique_ptr<engine::Runtime> StartToIsland(const std::filesystem::path& dataFolder,
                                                      const std::function<void(engine::Runtime&)>& beforeStart = {},
                                                      std::function<int64_t()> serverClockUnixMs = {}) {
    engine::RuntimeOptions opts;
    opts.dataFolder = dataFolder;
    auto rt = std::make_unique<engine::Runtime>(opts);
    if (beforeStart) beforeStart(*rt);
    ThreadPacing::Install(*rt);
    StartGame(*rt, StartupOptions{.acceptPrivacy = true, .serverClockUnixMs = std::move(serverClockUnixMs)});
    if (StepUntil(*rt, [] { return !IslandLoadedLine().empty(); }, "the island's load", 60)) rt->StepFor(1.0f);
    return rt;
}

// Runs a tap script to its end within `gameSeconds` of game time, in frames of `frame` seconds; false (and
// a test failure) when it does not end.
inline bool RunScript(engine::Runtime& rt, TapScript& script, float gameSeconds, float frame = 1.0f / 60) {
    bool done = false;
    return StepUntil(
        rt, [&] { return done || (done = script.Step(rt)); }, "the tap script's end", gameSeconds, frame);
}

}  // namespace isle::app
