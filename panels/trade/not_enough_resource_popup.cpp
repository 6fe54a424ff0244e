// Missing-resource purchase popup of the order board.
#include "panels/trade/not_enough_resource_popup.h"

#include <algorithm>

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/tween.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/trade/missing_items.h"

namespace isle::panels {
namespace {
// Serves both the find button and, handed to PayGems, the gem shortage.
void CloseBoardWithoutHud() {
    auto& board = PanelOrderBoardLinks::Get();
    if (board.Close) board.Close(false);
}
}  // namespace

// Turns the row on itself, because the popup hides all rows before it fills the short ones.
void ResourceRequirement::Init(const data::CountObject& item) {
    gameObject().SetActive(true);
    idItem = item.id;
    SetText(textQuantity, std::to_string(item.countValue));
    PanelFrameLinks::Get().LoadIcon(item.id, icon.get());
}

// The search starts from the id kept by Init; then the popup and the board both close.
void ResourceRequirement::Find() {
    auto& map = PanelMapLinks::Get();
    if (map.FindSource) map.FindSource(idItem, true);
    if (auto* p = NotEnoughResourcePopup::Existing()) p->Close();
    CloseBoardWithoutHud();
}

NotEnoughResourcePopup* NotEnoughResourcePopup::Existing() { return ExistingPopup<NotEnoughResourcePopup>(); }

void NotEnoughResourcePopup::Init(const std::vector<data::CountObject>& orderRequirement) {
    PanelFrameLinks::Get().Play(appearClip);
    order_ = orderRequirement;
    gameObject().SetActive(true);
    if (auto* body = popup.get()) {
        // A popup reopened while its closing tween still runs would go on shrinking, so that tween
        // is stopped before the new one starts from zero.
        engine::Tweens::Kill(body);
        body->transform().localScale = {};
        engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    // Rows of covered lines are never filled, so without this they would still show the previous
    // order.
    for (auto& r : requirements) SetShown(r, false);
    if (order_.size() > requirements.size())
        engine::Log::Warn("NotEnoughResourcePopup", "the order has " + std::to_string(order_.size()) +
                                                        " lines and the popup only " + std::to_string(requirements.size()) + " rows");
    for (size_t j = 0; j < order_.size() && j < requirements.size(); ++j) {
        int missing = order_[j].countValue - data::DataWrapperItem::GetItem(order_[j].id);
        if (missing > 0)
            if (auto* row = requirements[j].get()) row->Init(data::CountObject(order_[j].id, missing));
    }
    // The price covers the whole order, including short lines for which there is no row.
    price_ = MissingItemsPrice(order_);
    SetText(textGem, std::to_string(price_));
}

// Charges the price shown, then fills each short line up to its needed amount. With too few gems
// PayGems has already closed the board and opened the shop, so only the popup is left to close.
void NotEnoughResourcePopup::OnClickBuy() {
    if (!PayGems(price_, "buy_item", "buy_item_order_board", "NotEnoughResourcePopup", CloseBoardWithoutHud)) {
        Close();
        return;
    }
    for (auto& line : order_) {
        // Stock is read again for each line, so a line sees what an earlier one added. A need of 5
        // with 3 owned adds 2.
        int have = data::DataWrapperItem::GetItem(line.id);
        if (have >= line.countValue) continue;
        data::DataWrapperItem::AddItem(line.id, std::max(0, line.countValue - have));
        data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, line.id)->count += 1;
        data::DataWrapperQuest::GetAchievement(data::AchievementType::ReceiveItem, line.id)->count += 1;
        data::wrapper::Send(frame::Message(frame::QenMessageType::OnStartCrafting, line.id, line.countValue));
    }
    auto& board = PanelOrderBoardLinks::Get();
    // The board is refreshed after all lines are filled, so it shows the new stock.
    if (board.UpdatePopupInfo) board.UpdatePopupInfo();
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
    SaveData(true);
    PanelFrameLinks::Get().Play(useGemClip);
    Close();
}

void NotEnoughResourcePopup::Close() {
    PanelFrameLinks::Get().Play(disappearClip);
    auto* body = popup.get();
    // Without a body there is nothing to animate, so the popup goes off at once.
    if (!body) {
        gameObject().SetActive(false);
        return;
    }
    engine::Ref<NotEnoughResourcePopup> self(this);
    // The popup stays active for the 0.49 s of shrinking and is turned off at the end, if it still
    // exists.
    engine::Tweens::Scale(*body, 0, 0.49f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
    });
}

engine::GameObject* NotEnoughResourcePopup::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "NotEnoughResourcePopup", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<NotEnoughResourcePopup>();
    auto* body = MakeNode(root, "Popup", {800, 600});
    ui->popup = body;
    // Three rows are built, so an order of four lines sets off the warning in Init and its last
    // line is not displayed.
    for (int j = 0; j < 3; ++j) {
        auto* go = MakeNode(body, "Requirement" + std::to_string(j));
        auto* r = go->AddComponent<ResourceRequirement>();
        r->textQuantity = MakeText(go, "TextQuantity");
        r->icon = MakeImage(go, "Icon");
        ui->requirements.emplace_back(r);
    }
    ui->textGem = MakeText(body, "TextGem");
    return root;
}

}  // namespace isle::panels
