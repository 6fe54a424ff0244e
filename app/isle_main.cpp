// The game executable. Headless by default: makes a runtime, loads the first scene and steps frames in
// real time until it is told to stop.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

void Usage() {
    std::puts("usage: isle [--frames N] [--seconds S] [--scene NAME] [--data DIR] [--fps F]");
}
}  // namespace

int main(int argc, char** argv) {
    using namespace isle::engine;
    long frames = -1;
    double seconds = -1;
    double fps = 60;
    std::string scene = "Boot";
    std::string data;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--frames") frames = std::atol(next());
        else if (a == "--seconds") seconds = std::atof(next());
        else if (a == "--scene") scene = next();
        else if (a == "--data") data = next();
        else if (a == "--fps") fps = std::atof(next());
        else if (a == "--help" || a == "-h") { Usage(); return 0; }
        else { Usage(); return 2; }
    }
    if (fps <= 0) fps = 60;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    RuntimeOptions opts;
    opts.dataFolder = data.empty() ? std::filesystem::path("isle-data") : std::filesystem::path(data);
    opts.clock = std::make_shared<SystemClock>();
    opts.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Runtime rt(opts);
    rt.device() = DeviceInfo::FromHost();
    if (!rt.scenes().LoadScene(scene)) {
        std::fprintf(stderr, "isle: cannot load the first scene %s\n", scene.c_str());
        return 1;
    }

    using clock = std::chrono::steady_clock;
    auto frameLen = std::chrono::duration<double>(1.0 / fps);
    auto start = clock::now(), last = start;
    while (!g_stop && !rt.quitRequested()) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        rt.Step(dt);
        if (frames >= 0 && rt.time().frameCount >= frames) break;
        if (seconds >= 0 && rt.time().unscaledTime >= seconds) break;
        std::this_thread::sleep_until(now + frameLen);
    }
    rt.Quit();
    Scene* active = rt.scenes().GetActiveScene();
    std::printf("isle: %lld frames, %.1f s, scene %s, %zu components\n", static_cast<long long>(rt.time().frameCount),
                rt.time().unscaledTime, active ? active->name().c_str() : "-", rt.componentCount());
    return 0;
}
