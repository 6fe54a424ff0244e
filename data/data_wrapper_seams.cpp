// The hooks live with the runtime, so a test's fakes go away with its runtime.
#include "data/data_wrapper_seams.h"

#include "data/config_source.h"
#include "data/time_manager_hook.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::data {

DataWrapperLinks& DataWrapperLinks::Get() { return engine::Runtime::Current().Get<DataWrapperLinks>(); }

namespace wrapper {

// Answers null when there is no runtime or no hook, so it can be called before start-up.
std::shared_ptr<MapState> CurrentMapShared() {
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return nullptr;
    auto& links = rt->Get<DataWrapperLinks>();
    return links.CurrentMap ? links.CurrentMap() : nullptr;
}

// The temporary shared pointer is gone on return, so the result stays valid only while someone
// else owns the map. Hold CurrentMapShared to keep it alive.
MapState* CurrentMap() { return CurrentMapShared().get(); }

// Falls back to level 1 without a runtime or a hook.
int Level() {
    auto* rt = engine::Runtime::TryCurrent();
    if (rt) {
        auto& links = rt->Get<DataWrapperLinks>();
        if (links.Level) return links.Level();
    }
    return 1;
}

void NotifyShow(const std::string& text) {
    auto& links = DataWrapperLinks::Get();
    if (links.NotifyShow) links.NotifyShow(text);
    else engine::Log::Info("Notify", text);
}

// Takes the message by value and moves it on; without a bus it is dropped, not queued.
void Send(frame::Message message) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(message));
}

int Now() { return TimeManagerHook::UnixTimeNow(); }

}  // namespace wrapper
}  // namespace isle::data
