/*
 * Holds the key bindings of the current runtime in one list: Bind appends to it, and Press runs
 * the matches in the order they were bound.
 */
#include "sdk/samples/sample_keys.h"

#include <algorithm>

#include "engine/runtime.h"

namespace isle::sdk::samples {

SampleKeys& SampleKeys::Current() { return engine::Runtime::Current().Get<SampleKeys>(); }

void SampleKeys::Bind(engine::Component& owner, const std::string& key, std::function<void()> action) {
    bindings_.push_back({engine::Ref<engine::Component>(&owner), key, std::move(action)});
}

bool SampleKeys::Press(const std::string& key) {
    // Bindings of gone owners are dropped only here, so they stay in the list until the next press
    // of any key.
    std::erase_if(bindings_, [](const Binding& b) { return !b.owner; });
    // A copy: an action may load a scene or bind more keys.
    auto due = bindings_;
    bool any = false;
    for (auto& b : due) {
        // The owner is tested again because an earlier action in this loop may have destroyed it,
        // and the samples' actions use their owner.
        if (b.key != key || !b.owner) continue;
        any = true;
        b.action();
    }
    return any;
}

}  // namespace isle::sdk::samples
