// The wrappers' shorthands.
#include "data/wrappers/data_wrapper_seams.h"

#include "data/config/config_source.h"
#include "data/save/time_manager_hook.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::data {

namespace wrapper {

// Forwards the wrappers' common requests to the player info, hooks, bus and clock, with fallbacks
// where a runtime or toast hook is absent.
std::shared_ptr<MapState> CurrentMapShared() {
    if (!engine::Runtime::TryCurrent()) return nullptr;
    return DataWrapperInfo::CurrentMap();
}

// Gives no ownership: the pointer is valid only while something else holds the island.
MapState* CurrentMap() { return CurrentMapShared().get(); }

int Level() { return DataWrapperInfo::Level(); }

void NotifyShow(const std::string& text) {
    auto& links = DataLinks::Get();
    if (links.NotifyShow) links.NotifyShow(text);
    else engine::Log::Info("Notify", text);
}

void Send(frame::Message message) { BaseDataWrapper::SendMessage(std::move(message)); }

int Now() { return TimeManagerHook::UnixTimeNow(); }

}  // namespace wrapper
}  // namespace isle::data
