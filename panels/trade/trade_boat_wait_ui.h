// The popup over the away trade boat: the gem price of calling it back at once, falling as its return
// nears; it closes by itself when the boat is due.
#pragma once
#include <functional>

#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

// ceil(r / 300); no free threshold.
int TradeBoatReturnPrice(int remaining);

class TradeBoatWaitUI : public frame::BasePopup<TradeBoatWaitUI> {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textGem;
    std::function<void()> onEndTime;

    void Show(std::function<void()> endTime);
    void OnClickEnd();
    void OnClickClose();
    // The price shown and charged.
    int price() const { return price_; }

    static TradeBoatWaitUI* Existing();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    engine::Task CountDown();
    engine::TaskId countDown_ = 0;
    int price_ = 0;
};

}  // namespace isle::panels
