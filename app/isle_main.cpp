// The game executable. Headless by default: makes a runtime, loads the first scene and steps frames in
// real time until it is told to stop.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "app/away_clock.h"
#include "app/cli.h"
#include "app/startup.h"
#include "app/tap_script.h"
#include "app/waiting_parts.h"
#include "window/window_front_end.h"
#include "world/map/map_manager.h"

namespace {
// Turns the command line into start-up options, builds the runtime, and steps it until a signal, a
// quit, a closed window, a limit or the script's end. After each step the loop compares the scene,
// island, HUD and quest list with what it last printed and reports only changes. All ways out of
// the loop meet in one leaving sequence, which pauses and quits the game unless it has already
// quit, then prints the summary. The signal handler does no more than set the flag that the loop
// tests.
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

// The earliest possible time stands for "no such file" or an unreadable one, so callers need no
// separate error path.
std::filesystem::file_time_type SavedAt(const std::filesystem::path& file) {
    std::error_code ec;
    const auto at = std::filesystem::last_write_time(file, ec);
    return ec ? std::filesystem::file_time_type::min() : at;
}
// True only when the file was written during this run. A file that was missing before has the
// earliest time as its mark, so its first save counts; an untouched or still missing file does
// not.
bool SavedSince(const std::filesystem::path& file, std::filesystem::file_time_type before) {
    const auto at = SavedAt(file);
    return at != std::filesystem::file_time_type::min() && at > before;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace isle::engine;
    const isle::app::CliProgram program = isle::app::IsleProgram();
    isle::app::CliArgs args;
    if (auto exit = isle::app::ParseCli(program, argc, argv, args)) return *exit;
    if (auto exit = isle::app::CheckIsleArgs(args, isle::app::IsSceneName)) return *exit;
    // A negative value means no limit. The limits are tested after a step, so --frames 0 still
    // runs one frame.
    const long frames = args.Integer("--frames", -1);
    const double seconds = args.Number("--seconds", -1);
    const double fps = args.Number("--fps", 60);
    const std::string data = args.Text("--data");
    const bool noSleep = args.Has("--no-sleep"), verbose = args.Has("--verbose"), windowed = args.Has("--window");
    isle::window::WindowOptions windowOptions;
    windowOptions.portrait = args.Has("--portrait");
    const std::string untilScene = args.Text("--until-scene");
    isle::app::StartupOptions startup;
    startup.acceptPrivacy = args.Has("--accept-privacy");
    startup.deviceTime = args.Has("--device-time");
    startup.backendRoot = args.Text("--backend");
    // Asked of the option's presence, so an empty --backend is refused instead of passing for one
    // not given.
    if (args.Has("--backend") && !isle::app::IsBackendRoot(startup.backendRoot))
        return isle::app::CliRefuse(program, "--backend takes http://HOST:PORT or https://HOST[:PORT], not '" +
                                                 startup.backendRoot + "'");
#ifdef ISLE_DEVELOPER_BUILD
    if (args.Has("--server-time")) {
        const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
        // A negative result marks text that could not be read as a time. The present time is
        // passed in because HH:MM carries no date.
        const int64_t startMs = isle::app::ParseServerStart(args.Text("--server-time"), nowMs);
        if (startMs < 0)
            return isle::app::CliRefuse(program, "--server-time takes HH:MM or YYYY-MM-DDTHH:MM, not '" +
                                                     args.Text("--server-time") + "'");
        startup.serverClockUnixMs = isle::app::ServerClockFrom(startMs);
    }
#endif
    startup.cloudRoot = args.Text("--cloud");
    startup.cloudAccount = args.Text("--cloud-account");
    if (!startup.cloudRoot.empty() && startup.cloudRoot.rfind("http://", 0) != 0 && startup.cloudRoot.rfind("https://", 0) != 0) {
        return isle::app::CliRefuse(program, "--cloud takes an http:// or https:// address, not '" + startup.cloudRoot + "'");
    }
    while (!startup.cloudRoot.empty() && startup.cloudRoot.back() == '/') startup.cloudRoot.pop_back();
    const std::string tapScriptPath = args.Text("--tap-script");
    // Set before the slow part of the start, so Ctrl-C during loading is remembered: the loop is
    // then not entered, and the game still leaves through its pause and quit.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    RuntimeOptions opts;
    opts.dataFolder = data.empty() ? std::filesystem::path("isle-data") : std::filesystem::path(data);
    if (std::string why = isle::app::UnwritableFolder(opts.dataFolder); !why.empty()) {
        std::fprintf(stderr, "isle: %s\n", why.c_str());
        return 1;
    }
    opts.clock = std::make_shared<SystemClock>();
    // A different seed at each run, unless --random-seed gives one.
    opts.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A replayed script meets the same draws (the order board's orders) at every run.
    if (args.Has("--random-seed")) opts.seed = static_cast<uint64_t>(args.Integer("--random-seed", 1));
    // Noted before the runtime exists, so that any save the game makes counts as newer.
    const auto savedBefore = SavedAt(opts.dataFolder / "data.dat");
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
    // Parsed before StartGame, so a script that cannot be read or understood ends with status 2
    // and no game started.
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
#ifdef ISLE_DEVELOPER_BUILD
    // A tap script's "away" moves the in-process servers' clock on by the time spent away.
    startup.serverClockUnixMs = rt.Get<isle::app::AwayClock>().Around(std::move(startup.serverClockUnixMs));
#endif
    // The options must be complete by now, the server clock included.
    isle::app::StartGame(rt, startup);
    // A full-screen ad covers the game as a phone's ad activity does: the game is told it pauses.
    bool leaving = false;  // the pause of leaving is the game's save, said once at the end
    rt.applicationPaused.Subscribe([&leaving](bool paused) {
        if (leaving) return;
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
        // With --no-sleep each frame counts as exactly 1/fps s however fast it is computed: at 60
        // fps, 600 frames are 10 s of game time. Otherwise the step is the real time since the
        // last frame.
        float dt = noSleep ? static_cast<float>(frameLen.count()) : std::chrono::duration<float>(now - last).count();
        last = now;
        if (window && !window->PumpEvents()) break;
        rt.Step(dt);
        if (window) window->Present();
        Scene* active = rt.scenes().GetActiveScene();
        std::string name = active ? active->name() : "-";
        // lastScene starts empty and a missing scene is named "-", so the first frame always
        // prints a status line.
        if (name != lastScene) {
            lastScene = name;
            std::printf("isle: %s\n", isle::app::StatusLine(rt, verbose).c_str());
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
            // The line is printed once per manager, not per frame. Once an old manager is gone its
            // handle no longer matches the new one, so the next island is announced even if its
            // text is the same.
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
        // An emptied list is remembered but not printed, so the same quests coming back later are
        // printed again.
        if (std::string quests = isle::app::QuestListLine(); quests != lastQuests) {
            lastQuests = quests;
            if (!quests.empty()) std::printf("isle: %s\n", quests.c_str());
            std::fflush(stdout);
        }
        // Tested before the limits, so a script that ends on the last allowed frame is still
        // reported. A limit reached first stops the run without touching the exit status.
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
    leaving = true;
    // After a quit from inside the game, pausing and quitting again would repeat the save and the
    // close.
    if (!rt.quitRequested()) {
        rt.Pause(true);
        rt.Quit();
    }
    if (std::string hud = isle::app::HudLine(); !hud.empty()) std::printf("isle: %s\n", hud.c_str());
    std::printf("isle: stopped after %.1f s: %s\n", rt.time().unscaledTime, isle::app::StatusLine(rt, verbose).c_str());
    // Compares with the time noted at the start, so the line is not printed for a save left by an
    // earlier run.
    if (SavedSince(opts.dataFolder / "data.dat", savedBefore))
        std::printf("isle: the game is saved in %s\n", opts.dataFolder.string().c_str());
    if (!windowed)
        std::printf("isle: to play in a window: %s --window --accept-privacy%s\n", argv[0],
                    data.empty() ? "" : (" --data " + data).c_str());
    return exitCode;
}
