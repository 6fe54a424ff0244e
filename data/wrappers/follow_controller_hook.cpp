// Kept per runtime, so each test's game starts with no follow manager.
#include "data/wrappers/follow_controller_hook.h"

#include "engine/runtime.h"

namespace isle::data {
namespace {
struct FollowSeam {
    std::function<bool()> isVisitorMode;
};
FollowSeam* Seam() {
    auto* rt = engine::Runtime::TryCurrent();
    return rt ? rt->Find<FollowSeam>() : nullptr;
}
}  // namespace

void FollowControllerHook::SetIsVisitorMode(std::function<bool()> isVisitorMode) {
    engine::Runtime::Current().Get<FollowSeam>().isVisitorMode = std::move(isVisitorMode);
}

bool FollowControllerHook::IsRegistered() {
    auto* s = Seam();
    return s && s->isVisitorMode;
}

bool FollowControllerHook::IsVisitorMode() { return IsRegistered() && Seam()->isVisitorMode(); }

}  // namespace isle::data
