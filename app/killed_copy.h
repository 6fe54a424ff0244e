// Test kit of the app: the data folder as a kill of the game at this moment leaves it (a copy of its
// files, the island writer's requests on disk first), and the reward popup of a purchase the store still
// held, claimed with a player's tap.
#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/started_island.h"
#include "data/save/data_controller.h"
#include "frame/popup/popup_gift.h"

namespace isle::app {

inline std::filesystem::path TestFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("isle-" + name + "-" + std::to_string(::getpid()));
}

inline std::filesystem::path KilledCopy(const std::filesystem::path& data, const std::string& name) {
    if (auto* saves = data::DataController::Self()) saves->WaitForIslandWrites();
    const std::filesystem::path copy = TestFolder(name);
    std::filesystem::remove_all(copy);
    std::filesystem::copy(data, copy, std::filesystem::copy_options::recursive);
    return copy;
}

// True when a reward popup was open at the start and has been claimed.
inline bool ClaimIfShown(engine::Runtime& rt) {
    rt.StepFor(2.0f);
    auto popups = rt.FindAll<frame::PopupGift>(true);
    if (popups.empty() || !popups.front()->IsOpen()) return false;
    std::string error;
    auto claim = TapScript::Parse("seconds 1\ntap PopupGift\nseconds 1\n", error);
    return claim && RunScript(rt, *claim, 20);
}

}  // namespace isle::app
