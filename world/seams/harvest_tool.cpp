/*
 * Turns the bound queue entry's start and end into the bubble's visibility and countdown, measured
 * against the current Unix time.
 */
#include "world/seams/harvest_tool.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_tool.h"
#include "frame/time_manager.h"

namespace isle::world {

void HarvestTool::Hide() {
    tool_.reset();
    gameObject().SetActive(false);
}

int64_t HarvestTool::TimeComplete() const {
    if (!tool_) return frame::TimeManager::UnixTimeNow();
    return data::DataWrapperTool::EndTime(*tool_);
}

int64_t HarvestTool::GetTimeRemain() const {
    // An end 5 seconds past gives -5, clamped to 0; unbound also gives 0.
    return std::clamp<int64_t>(TimeComplete() - frame::TimeManager::UnixTimeNow(), 0, MAX_REMAIN);
}

void HarvestTool::UpdateStatus() {
    gameObject().SetActive(tool_ && tool_->timeStampCreate <= frame::TimeManager::UnixTimeNow());
}

}  // namespace isle::world
