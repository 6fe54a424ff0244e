// Test fixture of the app frame: a fresh runtime with the persistent frame singletons and a
// scriptable server-time facade.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "engine/runtime.h"
#include "frame/cloud_seams.h"
#include "frame/frame_install.h"
#include "frame/network_manager.h"
#include "frame/scene_controller.h"
#include "frame/time_manager.h"

namespace isle::frame::testing {

struct FrameFixture : ::testing::Test {
    engine::Runtime rt;
    // Answers queued for GetServerTime: a time, or nullopt for a failure. Empty: the request waits.
    std::deque<std::optional<int64_t>> serverAnswers;
    int timeRequests = 0;
    std::vector<std::pair<ToviController::TimeSuccess, ToviController::TimeFailure>> waiting;

    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        InstallFrame(rt);
        auto& scenes = rt.scenes();
        for (const char* name : {"Boot", "Splash", "MAP_0", "MAP_1", "IntroScene"})
            scenes.RegisterBuilder(name, [](engine::Scene&) {});
        scenes.LoadScene("Boot");
        auto* services = engine::GameObject::Create("Services");
        engine::GameObject::DontDestroyOnLoad(services);
        services->AddComponent<SceneController>();
        auto& fb = FirebaseServiceController::Get();
        fb.exists = true;
        fb.hasCompleteInitFirebase = true;
    }

    void InstallFacade() {
        ToviController::Get().getServerTime = [this](ToviController::TimeSuccess ok, ToviController::TimeFailure fail) {
            ++timeRequests;
            if (serverAnswers.empty()) {
                waiting.emplace_back(std::move(ok), std::move(fail));
                return;
            }
            auto a = serverAnswers.front();
            serverAnswers.pop_front();
            // Delivered on a later frame, as the real transport does.
            rt.mainThread().Post([a, ok, fail] {
                if (a)
                    ok(*a);
                else
                    fail("Connection refused");
            });
        };
    }

    TimeManager* AddClock() {
        auto* go = engine::GameObject::Create("Clock");
        engine::GameObject::DontDestroyOnLoad(go);
        return go->AddComponent<TimeManager>();
    }

    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
};

}  // namespace isle::frame::testing
