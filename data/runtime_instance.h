// The `_instance` of a wrapper: the one made current on the running game's runtime, or null. Each
// runtime holds its own, so two games in one process share none; a wrapper going away clears it.
#pragma once
#include "engine/runtime.h"

namespace isle::data {

template <class Self>
class RuntimeInstance {
public:
    static Self* Instance() {
        auto* slot = SlotIfAny();
        return slot ? slot->instance : nullptr;
    }

protected:
    RuntimeInstance() = default;
    RuntimeInstance(const RuntimeInstance&) = default;
    RuntimeInstance& operator=(const RuntimeInstance&) = default;
    ~RuntimeInstance() {
        if (auto* slot = SlotIfAny(); slot && slot->instance == this) slot->instance = nullptr;
    }
    void SetInstance() { engine::Runtime::Current().Get<Slot>().instance = static_cast<Self*>(this); }

private:
    struct Slot {
        Self* instance = nullptr;
    };
    static Slot* SlotIfAny() {
        auto* rt = engine::Runtime::TryCurrent();
        return rt ? rt->Find<Slot>() : nullptr;
    }
};

}  // namespace isle::data
