// The per-runtime holder of a seam: the runtime's installed side, or a default no-op one until a later
// subsystem (or a test's recording fake) installs its own.
#pragma once
#include <memory>

#include "engine/runtime.h"

namespace isle::world {

template <class T>
struct RuntimeServiceSlot {
    std::shared_ptr<T> service = std::make_shared<T>();
};

template <class T>
T& RuntimeService() {
    return *engine::Runtime::Current().Get<RuntimeServiceSlot<T>>().service;
}

// None puts the no-op side back.
template <class T>
void SetRuntimeService(std::shared_ptr<T> service) {
    engine::Runtime::Current().Get<RuntimeServiceSlot<T>>().service = service ? std::move(service) : std::make_shared<T>();
}

}  // namespace isle::world
