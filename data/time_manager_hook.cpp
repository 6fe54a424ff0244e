// One source per thread: each thread runs at most one game runtime.
#include "data/time_manager_hook.h"

namespace isle::data {
namespace {
std::function<int()>& Source() {
    thread_local std::function<int()> source;
    return source;
}
}  // namespace

int TimeManagerHook::UnixTimeNow() {
    auto& s = Source();
    return s ? s() : 0;
}

void TimeManagerHook::SetUnixTimeNow(std::function<int()> source) { Source() = std::move(source); }

}  // namespace isle::data
