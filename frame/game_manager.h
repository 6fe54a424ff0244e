// Base of the long-lived managers the container registers by type, and the groups it initialises.
#pragma once
#include <memory>
#include <typeindex>
#include <vector>

namespace isle::frame {

class GameManager {
public:
    virtual ~GameManager() = default;
    // Called once by the container during start-up, group by group.
    virtual void Initialize() = 0;
    // The type under which the manager is registered and found: every manager returns its own class.
    virtual std::type_index GetManagerType() const = 0;
};

struct ManagerGroup {
    std::vector<std::shared_ptr<GameManager>> managers;
};

}  // namespace isle::frame
