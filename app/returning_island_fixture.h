// Test kit of the app: a returning player's save in a data folder of its own, and the started game on
// it, one game at a time.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/started_island.h"
#include "engine/camera.h"
#include "engine/input.h"

namespace isle::app {

class ReturningIslandTest : public testing::Test {
protected:
    // `folder` names the data folder under the temporary directory; `secondIslandOpen` as for the save.
    explicit ReturningIslandTest(const std::string& folder, bool secondIslandOpen = false)
        : data(std::filesystem::temp_directory_path() / (folder + "-" + std::to_string(::getpid()))),
          secondIslandOpen_(secondIslandOpen) {}

    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> rt;
    ReturningSaveOptions saveOptions;

    void SetUp() override {
        std::filesystem::remove_all(data);
        saveOptions.secondIslandOpen = secondIslandOpen_;
        ASSERT_TRUE(MakeReturningSave(data, saveOptions));
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void Start() {
        rt.reset();  // one game at a time
        rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
    static engine::Vec2 ScreenOf(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A finger down and up at a screen point, a frame apart.
    void Tap(engine::Vec2 at) {
        const double t = rt->time().unscaledTime;
        engine::Input::Current().Press(at, t);
        rt->Step(1.0f / 60);
        engine::Input::Current().Release(at, t + 0.05);
        rt->Step(1.0f / 60);
    }

private:
    bool secondIslandOpen_;
};

}  // namespace isle::app
