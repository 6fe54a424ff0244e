// The samples' keys: the engine has no keyboard, so a sample binds plain methods to key names and
// the sample runner presses them from its script.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace isle::engine {
class Component;
}

namespace isle::sdk::samples {

class SampleKeys {
public:
    static SampleKeys& Current();

    // The binding lasts while its owner lives.
    void Bind(engine::Component& owner, const std::string& key, std::function<void()> action);
    // Runs every live binding of the key; false when none is bound.
    bool Press(const std::string& key);

private:
    struct Binding {
        engine::Ref<engine::Component> owner;
        std::string key;
        std::function<void()> action;
    };
    std::vector<Binding> bindings_;
};

}  // namespace isle::sdk::samples
