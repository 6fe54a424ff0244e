// Test kit of the app: a player's tap on what the screen shows, as the tap script touches. The finger
// goes down and up through the engine's input, a frame apart, at a point where the object (or a child of
// it) is the front-most hit; an object with no size, off the screen, inactive or covered is not touched,
// and the failure says why.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/tap_script.h"
#include "engine/input.h"
#include "engine/runtime.h"

namespace isle::app {

inline testing::AssertionResult FingerTap(engine::Runtime& rt, engine::GameObject* go) {
    std::string why = " is nowhere";
    const std::optional<engine::Vec2> at = go ? TouchPointOf(*go, &why) : std::nullopt;
    if (!at) return testing::AssertionFailure() << (go ? go->Path() : std::string("the target")) << why;
    const double t = rt.time().unscaledTime;
    engine::Input::Of(rt).Press(*at, t);
    rt.Step(1.0f / 60);
    engine::Input::Of(rt).Release(*at, t + 0.05);
    rt.Step(1.0f / 60);
    return testing::AssertionSuccess();
}

// By name or path of names, as the script finds its targets.
inline testing::AssertionResult FingerTap(engine::Runtime& rt, const std::string& nameOrPath) {
    engine::GameObject* go = rt.FindGameObject(nameOrPath);
    if (!go) return testing::AssertionFailure() << nameOrPath << " is nowhere on show";
    return FingerTap(rt, go);
}

}  // namespace isle::app
