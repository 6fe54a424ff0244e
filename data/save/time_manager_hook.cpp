// Stamps are saved as 32-bit ints; the clock's seconds fit until 2038.
#include "data/save/time_manager_hook.h"

#include "engine/runtime.h"
#include "frame/time_manager.h"

namespace isle::data {

int TimeManagerHook::UnixTimeNow() {
    if (!engine::Runtime::TryCurrent()) return 0;
    return static_cast<int>(frame::TimeManager::UnixTimeNow());
}

}  // namespace isle::data
