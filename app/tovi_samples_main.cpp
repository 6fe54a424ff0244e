// tovi-samples: the SDK's sample scenes, headless, against a back-end started apart. A script stands
// in for the player's taps and keys. Never part of the game: its own content and data folder.
// Usage: tovi-samples --backend URL [--data DIR] [--content DIR] [--scene NAME] [--script FILE]
//        [--seconds S] [--fps F]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/engine_components.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "isle/source_dir.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/main_sample_controller.h"
#include "sdk/samples/sample_components.h"
#include "sdk/samples/sample_script.h"

namespace {

int Usage(int code) {
    std::puts("usage: tovi-samples --backend URL [--data DIR] [--content DIR] [--scene NAME] [--script FILE]\n"
              "                    [--seconds S] [--fps F]");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace isle;
    std::string backendRoot, data = "tovi-samples-data", scene = sdk::samples::MainSampleController::SCENE;
    std::string content = std::string(ISLE_SOURCE_DIR) + "/sdk/samples/content", scriptPath;
    double seconds = 60, fps = 60;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(0);
        if (i + 1 >= argc) return Usage(2);
        std::string v = argv[++i];
        if (a == "--backend") backendRoot = v;
        else if (a == "--data") data = v;
        else if (a == "--content") content = v;
        else if (a == "--scene") scene = v;
        else if (a == "--script") scriptPath = v;
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else if (a == "--fps") fps = std::atof(v.c_str());
        else return Usage(2);
    }
    if (backendRoot.empty()) return Usage(2);
    if (fps <= 0) fps = 60;

    std::optional<sdk::samples::SampleScript> script;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath);
        std::stringstream text;
        text << in.rdbuf();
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
    const auto frameLen = std::chrono::duration<double>(1.0 / fps);
    auto last = clock::now();
    bool scriptDone = !script;
    while (!rt.quitRequested() && rt.time().unscaledTime < seconds) {
        auto now = clock::now();
        rt.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        if (script && !scriptDone && script->Step(rt)) {
            scriptDone = true;
            std::printf("tovi-samples: script %s\n", script->failed() ? "failed" : "done");
            std::fflush(stdout);
            break;
        }
        std::this_thread::sleep_until(now + frameLen);
    }
    rt.Pause(true);
    rt.Quit();
    if (!scriptDone) std::fprintf(stderr, "tovi-samples: the script did not finish in %.0f s\n", seconds);
    return !scriptDone || (script && script->failed()) ? 1 : 0;
}
