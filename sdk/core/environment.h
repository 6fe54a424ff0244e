// The back-end environments a device can be sent to.
#pragma once
#include <cstdint>
#include <string>

namespace isle::sdk {

enum class Environment : int32_t { Production = 0, Development = 1 };

inline std::string EnvironmentName(Environment e) {
    switch (e) {
        case Environment::Production: return "Production";
        case Environment::Development: return "Development";
    }
    return std::to_string(static_cast<int32_t>(e));
}

}  // namespace isle::sdk
