// Test kit of the app: the whole game started headless on a data folder and stepped until its island has
// loaded.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/startup.h"
#include "engine/runtime.h"

namespace isle::app {

// A test failure, with where the game stands, when the island does not load within a minute of frames.
inline std::unique_ptr<engine::Runtime> StartToIsland(const std::filesystem::path& dataFolder) {
    engine::RuntimeOptions opts;
    opts.dataFolder = dataFolder;
    auto rt = std::make_unique<engine::Runtime>(opts);
    StartGame(*rt, StartupOptions{.acceptPrivacy = true});
    for (int i = 0; i < 60 * 60 && IslandLoadedLine().empty(); ++i) rt->Step(1.0f / 60);
    if (IslandLoadedLine().empty()) ADD_FAILURE() << StatusLine(*rt);
    else rt->StepFor(1.0f);
    return rt;
}

}  // namespace isle::app
