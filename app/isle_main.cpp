// The game executable. Headless by default: makes a runtime, loads the first scene and steps frames in
// real time until it is told to stop.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/runtime.h"
#include "ui/hud/ui_play.h"
#include "app/startup.h"
#include "app/tap_script.h"
#include "window/window_front_end.h"
#include "world/map/map_manager.h"

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

void Usage() {
    std::puts("usage: isle [--frames N] [--seconds S] [--data DIR] [--fps F] [--no-sleep] [--accept-privacy]\n"
              "            [--until-scene NAME] [--device-time] [--verbose]"
#ifdef ISLE_DEVELOPER_BUILD
              " [--tap-script FILE]"
#endif
    );
}
}  // namespace

int main(int argc, char** argv) {
    using namespace isle::engine;
    long frames = -1;
    double seconds = -1;
    double fps = 60;
    std::string data;
    bool noSleep = false, verbose = false, windowed = false;
    isle::window::WindowOptions windowOptions;
    std::string untilScene;
    isle::app::StartupOptions startup;
    std::string tapScriptPath;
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
        else if (a == "--no-sleep") noSleep = true;
        else if (a == "--until-scene") untilScene = next();
        else if (a == "--accept-privacy") startup.acceptPrivacy = true;
        else if (a == "--device-time") startup.deviceTime = true;
        else if (a == "--verbose") verbose = true;
        else if (a == "--window") windowed = true;
        else if (a == "--portrait") windowOptions.portrait = true;
        else if (a == "--data") data = next();
        else if (a == "--fps") fps = std::atof(next());
#ifdef ISLE_DEVELOPER_BUILD
        else if (a == "--tap-script") tapScriptPath = next();
#endif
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
    Log::SetConsoleLevel(verbose ? LogLevel::Info : LogLevel::Warning);
    Runtime rt(opts);
    rt.device() = DeviceInfo::FromHost();
    // The window comes first, so the first scene's canvases are laid out for its size.
    std::unique_ptr<isle::window::WindowFrontEnd> window;
    if (windowed) {
        window = std::make_unique<isle::window::WindowFrontEnd>(rt);
        if (!window->Open(windowOptions)) return 1;
    }
    std::unique_ptr<isle::app::TapScript> tapScript;
    if (!tapScriptPath.empty()) {
        std::ifstream in(tapScriptPath);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!in) error = "cannot read " + tapScriptPath;
        else tapScript = isle::app::TapScript::Parse(text.str(), error);
        if (!tapScript) {
            std::fprintf(stderr, "isle: tap script: %s\n", error.c_str());
            return 2;
        }
    }
    isle::app::StartGame(rt, startup);
    std::string lastScene;
    // Weak handles: the next island's manager or HUD may be made where the last one stood.
    isle::engine::Ref<isle::world::MapManager> announcedIsland;  // the island whose loaded line was printed
    isle::engine::Ref<isle::ui::UIPlay> announcedHud;            // the HUD whose counters were printed

    using clock = std::chrono::steady_clock;
    auto frameLen = std::chrono::duration<double>(1.0 / fps);
    auto start = clock::now(), last = start;
    std::string lastQuests;
    while (!g_stop && !rt.quitRequested()) {
        auto now = clock::now();
        float dt = noSleep ? static_cast<float>(frameLen.count()) : std::chrono::duration<float>(now - last).count();
        last = now;
        if (window && !window->PumpEvents()) break;
        rt.Step(dt);
        if (window) window->Present();
        Scene* active = rt.scenes().GetActiveScene();
        std::string name = active ? active->name() : "-";
        if (name != lastScene) {
            lastScene = name;
            std::printf("isle: %s\n", isle::app::StatusLine(rt).c_str());
            std::fflush(stdout);
            if (!untilScene.empty() && name == untilScene) break;
        }
        if (std::string island = isle::app::IslandLoadedLine(); !island.empty()) {
            isle::world::MapManager* current = isle::world::MapManager::Instance();
            if (current != announcedIsland.get()) {
                announcedIsland = current;
                std::printf("isle: %s\n", island.c_str());
                std::fflush(stdout);
            }
        }
        if (std::string hud = isle::app::HudLine(); !hud.empty() && isle::ui::UIPlay::Instance() != announcedHud.get()) {
            announcedHud = isle::ui::UIPlay::Instance();
            std::printf("isle: %s\n", hud.c_str());
            std::fflush(stdout);
        }
        if (std::string quests = isle::app::QuestListLine(); quests != lastQuests) {
            lastQuests = quests;
            if (!quests.empty()) std::printf("isle: %s\n", quests.c_str());
            std::fflush(stdout);
        }
        if (tapScript && tapScript->Step(rt)) {
            std::printf("isle: script %s\n", tapScript->failed() ? "failed" : "done");
            if (tapScript->failed()) return 1;
            break;
        }
        if (frames >= 0 && rt.time().frameCount >= frames) break;
        if (seconds >= 0 && rt.time().unscaledTime >= seconds) break;
        if (!noSleep) std::this_thread::sleep_until(now + frameLen);
    }
    // Leaving is the phone's background-then-close: the game saves on the pause. A closed window has
    // done both already.
    if (!rt.quitRequested()) {
        rt.Pause(true);
        rt.Quit();
    }
    if (std::string hud = isle::app::HudLine(); !hud.empty()) std::printf("isle: %s\n", hud.c_str());
    std::printf("isle: stopped after %.1f s: %s\n", rt.time().unscaledTime, isle::app::StatusLine(rt).c_str());
    return 0;
}
