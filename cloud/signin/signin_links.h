// What the first sign-in decision calls of the social layer, which fills it once it exists.
#pragma once
#include <functional>

#include "engine/runtime.h"

namespace isle::cloud {

struct SignInLinks {
    // The new player's follows document.
    std::function<void()> CreateInitialFollowsDocument;

    static SignInLinks& Get() { return engine::Runtime::Current().Get<SignInLinks>(); }
};

}  // namespace isle::cloud
