// The SDK's per-runtime state.
#include "sdk/core/tovi_statics.h"

#include "engine/runtime.h"
#include "engine/thread_pool.h"

namespace isle::sdk {
namespace {
constexpr size_t POOL_WORKERS = 4;
}

ToviStatics::ToviStatics() : webClient(std::make_shared<EngineWebClient>()) {}
ToviStatics::~ToviStatics() = default;

engine::ThreadPool& ToviStatics::pool() {
    if (!pool_) pool_ = std::make_unique<engine::ThreadPool>(engine::Runtime::Current().mainThread(), POOL_WORKERS);
    return *pool_;
}

ToviStatics& ToviStatics::Current() { return engine::Runtime::Current().Get<ToviStatics>(); }

ToviStatics* ToviStatics::TryCurrent() {
    auto* rt = engine::Runtime::TryCurrent();
    return rt ? &rt->Get<ToviStatics>() : nullptr;
}

}  // namespace isle::sdk
