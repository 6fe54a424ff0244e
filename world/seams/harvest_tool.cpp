#include "world/seams/harvest_tool.h"

#include <algorithm>

#include "data/config/config_wrapper_item.h"
#include "frame/time_manager.h"

namespace isle::world {

void HarvestTool::Hide() {
    tool_.reset();
    gameObject().SetActive(false);
}

int64_t HarvestTool::GetTimeRemain() const {
    if (!tool_) return 0;
    const data::ToolData* row = data::ConfigWrapperItem::GetToolData(tool_->id);
    const int64_t end = int64_t(tool_->timeStampCreate) + (row ? row->craftTime : 0) * 60;
    return std::clamp<int64_t>(end - frame::TimeManager::UnixTimeNow(), 0, MAX_REMAIN);
}

void HarvestTool::UpdateStatus() {
    gameObject().SetActive(tool_ && tool_->timeStampCreate <= frame::TimeManager::UnixTimeNow());
}

}  // namespace isle::world
