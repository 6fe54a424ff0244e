// tovi-samples: the SDK's sample scenes, headless, against a back-end started apart. A script stands
// in for the player's taps and keys. Never part of the game: its own content and data folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/cli.h"
#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "isle/source_dir.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/main_sample_controller.h"
#include "sdk/samples/sample_components.h"
#include "sdk/samples/sample_script.h"

int main(int argc, char** argv) {
    using namespace isle;
    const app::CliProgram program = app::ToviSamplesProgram();
    app::CliArgs args;
    // A returned value means the program should end now with that exit code; without one, `args`
    // is filled and the run goes on.
    if (auto exit = app::ParseCli(program, argc, argv, args)) return *exit;
    const std::string backendRoot = args.Text("--backend");
    if (backendRoot.empty()) return app::CliRefuse(program, "--backend URL is needed");
    const std::string data = args.Text("--data", "tovi-samples-data");
    const std::string scene = args.Text("--scene", sdk::samples::MainSampleController::SCENE);
    const std::string content = args.Text("--content", std::string(ISLE_SOURCE_DIR) + "/sdk/samples/content");
    const std::string scriptPath = args.Text("--script");
    const double seconds = args.Number("--seconds", 60);
    double fps = args.Number("--fps", 60);
    // The frame length is 1 / fps, so zero or a negative rate has to be replaced before it is
    // used.
    if (fps <= 0) fps = 60;

    std::optional<sdk::samples::SampleScript> script;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        // An unreadable file leaves its message here and no script. A parse that fails fills the
        // same string, so both end in the one exit with code 2, before a runtime is made.
        std::string error = in ? "" : "cannot read " + scriptPath;
        if (in) script = sdk::samples::SampleScript::Parse(text.str(), error);
        if (!script) {
            std::fprintf(stderr, "tovi-samples: script: %s\n", error.c_str());
            return 2;
        }
    }

    engine::RuntimeOptions opts;
    opts.dataFolder = data;
    opts.contentFolder = content;
    opts.clock = std::make_shared<engine::SystemClock>();
    opts.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The samples show what they do in the log.
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
    engine::Runtime rt(opts);
    rt.device() = engine::DeviceInfo::FromHost();
    engine::RegisterEngineComponents();
    sdk::samples::RegisterSampleComponents();
    sdk::ToviInitialization::LoadSettings();
    if (!sdk::ToviInitialization::Initialized()) {
        std::fprintf(stderr, "tovi-samples: no SDK settings under %s\n", content.c_str());
        return 1;
    }
    sdk::ToviInitialization::UseBackend(backendRoot);
    if (!rt.scenes().LoadScene(scene)) {
        std::fprintf(stderr, "tovi-samples: cannot load the scene %s\n", scene.c_str());
        return 1;
    }

    using clock = std::chrono::steady_clock;
    // At the default of 60 frames a second this is about 16.7 milliseconds.
    const auto frameLen = std::chrono::duration<double>(1.0 / fps);
    auto last = clock::now();
    // Without a script there is nothing to wait for, so the run counts as finished from the start
    // and simply lasts until the time is up or something asks to quit.
    bool scriptDone = !script;
    while (!rt.quitRequested() && rt.time().unscaledTime < seconds) {
        auto now = clock::now();
        // Each step gets the time that really passed since the last one, so a slow frame is
        // followed by a longer step.
        rt.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        if (script && !scriptDone && script->Step(rt)) {
            scriptDone = true;
            std::printf("tovi-samples: script %s\n", script->failed() ? "failed" : "done");
            std::fflush(stdout);
            break;
        }
        // Counted from this frame's start. If the frame took longer than its share the call
        // returns at once, and the lost time is not made up by a burst of frames.
        std::this_thread::sleep_until(now + frameLen);
    }
    rt.Pause(true);
    rt.Quit();
    if (!scriptDone) std::fprintf(stderr, "tovi-samples: the script did not finish in %.0f s\n", seconds);
    // Returns 1 when the script failed or ran out of time, and 0 when it finished or none was
    // given.
    return !scriptDone || (script && script->failed()) ? 1 : 0;
}
