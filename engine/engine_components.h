// Registers every engine component type that scene and template documents may name.
#pragma once

namespace isle::engine {

void RegisterEngineComponents();

}  // namespace isle::engine
