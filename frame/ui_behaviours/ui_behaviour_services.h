// What the UI behaviours call of later subsystems (the sound manager, the player-class manager). The game
// fills these per-runtime hooks at start-up; tests fill them with recording fakes. An unset hook is skipped.
#pragma once
#include <functional>
#include <string>

#include "engine/runtime.h"

namespace isle::frame {

struct UiBehaviourServices {
    // AudioManager::PlaySfx(clip).
    std::function<void(const std::string& clip)> PlaySfx;
    // PlayerClassifyController::GetPlayerClassifyLevel(): 0 to 6.
    std::function<int()> GetPlayerClassifyLevel;

    static UiBehaviourServices& Get() { return engine::Runtime::Current().Get<UiBehaviourServices>(); }
};

}  // namespace isle::frame
