// The reward-preview tooltip of the panels: one icon and amount per reward, shown once every icon has
// arrived, and put away by any press.
#pragma once
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/popup/popup_gift_services.h"

namespace isle::frame {

class PopupGiftInfo : public engine::Clonable<PopupGiftInfo> {
public:
    std::vector<engine::Ref<engine::Image>> imageGift;
    std::vector<engine::Ref<engine::Text>> textGiftQuantity;

    void Init(const std::vector<GiftReward>& rewards);
    void Update() override;

private:
    int generation_ = 0;  // answers of an earlier Init are not counted
    size_t expected_ = 0;
    size_t loaded_ = 0;
};

}  // namespace isle::frame
