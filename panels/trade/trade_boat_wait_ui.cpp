// Trade boat early return.
#include "panels/trade/trade_boat_wait_ui.h"

#include <cmath>

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_order.h"
#include "engine/tween.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {

// Dividing as double keeps the fraction for ceil: 301 seconds cost 2 gems, where integer division
// would give 1.
int TradeBoatReturnPrice(int remaining) {
    return remaining > 0 ? static_cast<int>(std::ceil(static_cast<double>(remaining) / 300.0)) : 0;
}

TradeBoatWaitUI* TradeBoatWaitUI::Existing() { return ExistingPopup<TradeBoatWaitUI>(); }

void TradeBoatWaitUI::Show(std::function<void()> endTime) {
    gameObject().SetActive(true);
    if (auto* body = popup.get()) {
        // A closing tween may still be running, and its completion would hide the popup just
        // shown.
        engine::Tweens::Kill(body);
        body->transform().localScale = engine::Vec3{};
        engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    onEndTime = std::move(endTime);
    // Only one countdown may run, or the price would fall too fast.
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDown());
}

engine::Task TradeBoatWaitUI::CountDown() {
    auto source = data::DataWrapperOrder::GetOrderSource(data::DataWrapperOrder::TRADE_BOAT_ID);
    // The clock is read once; afterwards each waited second takes one off. Without a source the
    // popup closes at once.
    int remaining = source ? source->timeCompleted - data::wrapper::Now() : 0;
    while (true) {
        if (remaining <= 0) {
            // Cleared first so that OnClickClose does not stop the coroutine it is called from.
            countDown_ = 0;
            OnClickClose();
            co_return;
        }
        // Counting down before pricing means that 21601 seconds left show 72 gems, not 73.
        --remaining;
        price_ = TradeBoatReturnPrice(remaining);
        SetText(textGem, std::to_string(price_));
        co_await engine::WaitRealtime{1};
    }
}

void TradeBoatWaitUI::OnClickEnd() {
    // Too few gems leave the popup and its callback in place for another try.
    if (data::DataWrapperItem::Gem() < price_) {
        auto& hud = PanelHudLinks::Get();
        if (hud.OnClickAddGem) hud.OnClickAddGem();
        return;
    }
    if (price_ > 0) data::DataWrapperItem::RemoveItem("ss_001", price_);
    // Taken out before it runs, so a callback that shows this popup again can store a new one.
    auto endTime = std::move(onEndTime);
    onEndTime = nullptr;
    OnClickClose();
    if (endTime) endTime();
    // Saving last includes what the callback changed.
    SaveData(true);
}

void TradeBoatWaitUI::OnClickClose() {
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = 0;
    auto* body = popup.get();
    if (!body) {
        gameObject().SetActive(false);
        return;
    }
    // The Ref lets the tween's end notice a popup destroyed meanwhile.
    engine::Ref<TradeBoatWaitUI> self(this);
    engine::Tweens::Scale(*body, 0, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
    });
}

engine::GameObject* TradeBoatWaitUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "TradeBoatWaitUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<TradeBoatWaitUI>();
    auto* body = MakeNode(root, "Popup", {700, 500});
    ui->popup = body;
    ui->textGem = MakeText(body, "TextGem");
    return root;
}

}  // namespace isle::panels
