// Test kit of the app: a returning player's save in a data folder of the test's own, the game started on
// it to its island, and short tap scripts played in it. The folder goes with the fixture.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/returning_save.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "data/save/data_controller.h"

namespace isle::app {

struct IslandGame {
    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> rt;
    // `save` as MakeReturningSave takes it; `beforeStart` as StartToIsland does.
    explicit IslandGame(const char* name, const ReturningSaveOptions& save = {},
                        const std::function<void(engine::Runtime&)>& beforeStart = {},
                        std::function<int64_t()> serverClockUnixMs = {}) {
        data = std::filesystem::temp_directory_path() / ("isle-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        EXPECT_TRUE(MakeReturningSave(data, save));
        rt = StartToIsland(data, beforeStart, std::move(serverClockUnixMs));
    }
    ~IslandGame() {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    const data::GameData& Player() const { return *data::DataController::Self()->gameData; }
    std::string Run(const std::string& text, int seconds = 30) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        EXPECT_NE(script, nullptr) << error;
        return script ? RunScriptToEnd(*rt, *script, seconds) : std::string();
    }
    bool Shown(const std::string& name) {
        auto* go = rt->FindGameObject(name);
        return go && go->activeInHierarchy();
    }
};

}  // namespace isle::app
