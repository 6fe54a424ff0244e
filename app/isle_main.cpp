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
#include "frame/scene_controller.h"
#include "frame/splash_ui_controller.h"
#include "engine/runtime.h"
#include "ui/hud/ui_play.h"
#include "app/cli.h"
#include "app/startup.h"
#include "app/tap_script.h"
#include "app/waiting_parts.h"
#include "window/window_front_end.h"
#include "world/map/map_manager.h"

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }
}  // namespace

int main(int argc, char** argv) {
    using namespace isle::engine;
    const isle::app::CliProgram program = isle::app::IsleProgram();
    isle::app::CliArgs args;
    if (auto exit = isle::app::ParseCli(program, argc, argv, args)) return *exit;
    const long frames = args.Integer("--frames", -1);
    const double seconds = args.Number("--seconds", -1);
    double fps = args.Number("--fps", 60);
    const std::string data = args.Text("--data");
    const bool noSleep = args.Has("--no-sleep"), verbose = args.Has("--verbose"), windowed = args.Has("--window");
    isle::window::WindowOptions windowOptions;
    windowOptions.portrait = args.Has("--portrait");
    const std::string untilScene = args.Text("--until-scene");
    isle::app::StartupOptions startup;
    startup.acceptPrivacy = args.Has("--accept-privacy");
    startup.deviceTime = args.Has("--device-time");
    if (args.Has("--server-time")) {
        const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        const int64_t startMs = isle::app::ParseServerStart(args.Text("--server-time"), nowMs);
        if (startMs < 0) {
            std::fprintf(stderr, "isle: --server-time takes HH:MM or YYYY-MM-DDTHH:MM, not '%s'\n",
                         args.Text("--server-time").c_str());
            return 2;
        }
#ifdef ISLE_DEVELOPER_BUILD
        startup.serverClockUnixMs = isle::app::ServerClockFrom(startMs);
#else
        std::fprintf(stderr, "isle: --server-time is a developer-build option; the server's clock is used\n");
#endif
    }
    const std::string tapScriptPath = args.Text("--tap-script");
    if (fps <= 0) fps = 60;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    RuntimeOptions opts;
    opts.dataFolder = data.empty() ? std::filesystem::path("isle-data") : std::filesystem::path(data);
    opts.clock = std::make_shared<SystemClock>();
    opts.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A replayed script meets the same draws (the order board's orders) at every run.
    if (args.Has("--random-seed")) opts.seed = static_cast<uint64_t>(args.Integer("--random-seed", 1));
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
    // A full-screen ad covers the game as a phone's ad activity does: the game is told it pauses.
    rt.applicationPaused.Subscribe([](bool paused) {
        std::printf("isle: application %s\n", paused ? "paused" : "resumed");
        std::fflush(stdout);
    });
    std::string lastScene;
    // Weak handles: the next island's manager or HUD may be made where the last one stood.
    isle::engine::Ref<isle::world::MapManager> announcedIsland;  // the island whose loaded line was printed
    isle::engine::Ref<isle::ui::UIPlay> announcedHud;            // the HUD whose counters were printed

    using clock = std::chrono::steady_clock;
    auto frameLen = std::chrono::duration<double>(1.0 / fps);
    auto start = clock::now(), last = start;
    std::string lastQuests;
    // Nobody can press the privacy notice's button here: say so once rather than wait in silence.
    bool privacyTold = startup.acceptPrivacy;
    bool toldWaiting = false;  // the parts not built yet, named once the first island stands
    int exitCode = 0;          // a failed script still leaves as a player does, then says so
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
        if (!privacyTold && (name == "Boot" || name == isle::frame::SceneName::SPLASH)) {
            auto* notice = rt.FindObjectOfType<isle::frame::NoticePopup>();
            if (notice && notice->popupVisible && !notice->IsValid()) {
                privacyTold = true;
                std::printf("isle: the privacy notice waits for the player's answer; run with --accept-privacy to "
                            "accept it\n");
                std::fflush(stdout);
            }
        }
        if (std::string island = isle::app::IslandLoadedLine(); !island.empty()) {
            isle::world::MapManager* current = isle::world::MapManager::Instance();
            if (current != announcedIsland.get()) {
                if (!toldWaiting) {
                    toldWaiting = true;
                    std::string waiting;
                    for (const auto& part : isle::app::PartsNotBuilt()) waiting += (waiting.empty() ? "" : ", ") + part;
                    if (!waiting.empty()) std::printf("isle: not built yet: %s\n", waiting.c_str());
                }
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
            if (tapScript->failed()) exitCode = 1;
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
    return exitCode;
}
