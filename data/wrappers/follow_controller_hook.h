// The follow manager's visitor-mode flag, as the data layer reads it: "visiting" means the follow
// manager is registered and its flag is set. The follow manager fills the hook when it registers.
#pragma once
#include <functional>

namespace isle::data {

class FollowControllerHook {
public:
    // Empty: no follow manager is registered.
    static void SetIsVisitorMode(std::function<bool()> isVisitorMode);
    static bool IsRegistered();
    static bool IsVisitorMode();  // false when none is registered
};

}  // namespace isle::data
