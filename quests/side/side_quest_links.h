// What the side quests call of the shop, not built yet: the pack button's set-up (CustomPack.SetupPack).
// Filled per runtime at start-up; tests fill a recording fake. Unset, it does nothing.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace isle::quests {

struct SideQuestLinks {
    std::function<void(engine::GameObject& button, const std::string& packName)> SetupPack;
    static SideQuestLinks& Get() { return engine::Runtime::Current().Get<SideQuestLinks>(); }
};

}  // namespace isle::quests
