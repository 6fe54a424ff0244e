// The source lives with the runtime, so a test's runtime takes it away when it ends.
#include "data/time_manager_hook.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::data {
namespace {
struct TimeSource {
    std::function<int()> now;
};
}  // namespace

int TimeManagerHook::UnixTimeNow() {
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) return 0;
    if (auto* s = rt->Find<TimeSource>(); s && s->now) return s->now();
    return static_cast<int>(rt->clock().NowSeconds());
}

void TimeManagerHook::SetUnixTimeNow(std::function<int()> source) {
    auto* rt = engine::Runtime::TryCurrent();
    if (!rt) {
        engine::Log::Error("TimeManagerHook", "no runtime to set the clock on");
        return;
    }
    rt->Get<TimeSource>().now = std::move(source);
}

}  // namespace isle::data
