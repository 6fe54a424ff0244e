// What the fishing panel calls of code not in this library yet: the fishing character and the fishing
// analytics. Per runtime; an unset hook is skipped.
#pragma once
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/runtime.h"

namespace isle::panels {

struct FishingLinks {
    // Character.SetFlip, PlayAnimation (clip) and MoveTo (cell, no completion action) of the named character.
    std::function<void(const std::string& character, bool flip)> SetFlip;
    std::function<void(const std::string& character, const std::string& animation)> PlayAnimation;
    std::function<void(const std::string& character, engine::Vec2Int cell)> MoveTo;
    // Analytics: LogFishingStart, LogFishingComplete (fishId), LogFishingMiss.
    std::function<void()> LogFishingStart;
    std::function<void(const std::string& fishId)> LogFishingComplete;
    std::function<void()> LogFishingMiss;

    static FishingLinks& Get() { return engine::Runtime::Current().Get<FishingLinks>(); }
    void Animate(const std::string& character, const std::string& animation) const {
        if (PlayAnimation) PlayAnimation(character, animation);
    }
};

}  // namespace isle::panels
