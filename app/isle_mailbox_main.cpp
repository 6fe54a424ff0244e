// isle-mailbox: the stand-alone mailbox scene, headless, against a back-end started apart. Its loading
// scene logs in to the SDK and opens "MailBoxScene"; a tap script stands in for the player.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/cli.h"
#include "app/tap_script.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "events/mail_box_scene.h"
#include "panels/panel_layers.h"
#include "sdk/core/tovi_core.h"

// Plays the mailbox scene in real time until the script ends, the time runs out or the scene asks
// to quit. Arguments and script are checked before the runtime is made, so a bad one costs no
// start-up. Layers, scene and back-end address are then put in place before the loading scene is
// opened, because that scene logs in as it runs. Bad script files end with status 2; a scene that
// cannot load and a script that fails or does not finish end with 1.
int main(int argc, char** argv) {
    using namespace isle;
    const app::CliProgram program{
        .name = "isle-mailbox",
        .summary = "Runs the stand-alone mailbox scene, headless, against a back-end started apart.",
        .options = {
            {"--backend", app::CliOption::TEXT, "URL", "the back-end's root (needed)"},
            {"--data", app::CliOption::TEXT, "DIR", "the data folder (default: isle-mailbox-data)"},
            {"--seconds", app::CliOption::NUMBER, "S", "stop after S seconds (default: 60)"},
            {"--tap-script", app::CliOption::TEXT, "FILE", "play the taps of FILE, then stop (exit status 1 if a line fails)"},
        }};
    app::CliArgs args;
    if (auto exit = app::ParseCli(program, argc, argv, args)) return *exit;
    const std::string backendRoot = args.Text("--backend");
    if (backendRoot.empty()) return app::CliRefuse(program, "--backend URL is needed");
    const double seconds = args.Number("--seconds", 60);
    std::unique_ptr<app::TapScript> script;
    if (const std::string path = args.Text("--tap-script"); !path.empty()) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        // Two failures share one exit: an unreadable file sets the text here, a bad script has
        // Parse set it, and both leave script null.
        std::string error = in ? "" : "cannot read " + path;
        if (in) script = app::TapScript::Parse(text.str(), error);
        if (!script) {
            std::fprintf(stderr, "isle-mailbox: tap script: %s\n", error.c_str());
            return 2;
        }
    }

    engine::RuntimeOptions opts;
    opts.dataFolder = args.Text("--data", "isle-mailbox-data");
    opts.clock = std::make_shared<engine::SystemClock>();
    // Differs from run to run, so nothing random in the scene can be expected to repeat.
    opts.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    engine::Runtime rt(opts);
    rt.device() = engine::DeviceInfo::FromHost();
    panels::InstallLayers(rt);
    events::InstallMailBoxScene();
    sdk::ToviInitialization::LoadSettings();
    sdk::ToviInitialization::UseBackend(backendRoot);
    if (!rt.scenes().LoadScene(events::MAIL_BOX_LOADING_SCENE)) {
        std::fprintf(stderr, "isle-mailbox: cannot load the scene %s\n", events::MAIL_BOX_LOADING_SCENE);
        return 1;
    }

    // Real time: the back-end answers on threads of its own.
    using clock = std::chrono::steady_clock;
    const auto frameLen = std::chrono::duration<double>(1.0 / 60);
    auto last = clock::now();
    // Without a script there is nothing to finish, so running out of time is then a normal end
    // with status 0.
    bool done = !script;
    while (!rt.quitRequested() && rt.time().unscaledTime < seconds) {
        const auto now = clock::now();
        // The step is the time really passed since the last frame, so a slow frame is followed by
        // a longer step.
        rt.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        if (script && script->Step(rt)) {
            done = true;
            std::printf("isle-mailbox: script %s\n", script->failed() ? "failed" : "done");
            std::fflush(stdout);
            break;
        }
        // Counted from the frame's start: at 60 frames a second (16.7 ms), a step of 5 ms leaves
        // 11.7 ms to sleep, and one of 20 ms none.
        std::this_thread::sleep_until(now + frameLen);
    }
    rt.Pause(true);
    rt.Quit();
    // A quit asked for before the script's last line lands here too, and also gives status 1.
    if (!done) std::fprintf(stderr, "isle-mailbox: the script did not finish in %.0f s\n", seconds);
    return !done || (script && script->failed()) ? 1 : 0;
}
