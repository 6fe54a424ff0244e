// A runtime with a booted core for the analytics tests: scripted web client, no background runner
// unless asked, and a data folder that can outlive the runtime to stand for a relaunch.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/core/sdk_test_support.h"
#include "sdk/core/tovi_core.h"

namespace isle::sdk::testing {

// Emptied on the way out: a process that reuses a finished run's pid must not inherit its journal.
inline std::filesystem::path TestFolder(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("isle_" + tag + "_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    return dir;
}

struct BootedSdk {
    explicit BootedSdk(const std::filesystem::path& dataFolder, bool withRunner = false)
        : rt(engine::RuntimeOptions{dataFolder, {}, 1, nullptr, true}) {
        auto& statics = rt.Get<ToviStatics>();
        statics.webClient = web;
        if (!withRunner) statics.hooks.CreateBackgroundRunner = [](ToviBehaviour&, int) {
            return std::unique_ptr<IBackgroundTaskRunner>();
        };
        rt.assets().Set("sdk/ToviSettings", R"({"appId":"isle","backendRoot":"http://127.0.0.1:9"})");
        ToviInitialization::LoadSettings();
        rt.Step(0.25f);  // the core starts: trackers load
        core = &ToviCore::Instance();
        core->GetSharedState()->SetToken("token");
    }
    std::vector<EventItem> Taken() {
        std::vector<EventItem> out;
        for (auto& e : AnalyticsStatics::Current().Queue()->Take()) out.push_back(std::move(e.item));
        return out;
    }
    // Whole seconds of real time in exact quarter-second frames.
    void Play(float seconds) { rt.StepFor(seconds, 0.25f); }

    std::shared_ptr<FakeWebClient> web = std::make_shared<FakeWebClient>();
    engine::Runtime rt;
    ToviCore* core = nullptr;
};

}  // namespace isle::sdk::testing
