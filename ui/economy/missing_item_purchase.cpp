/*
 * Fetches item icons asynchronously into an image, and books bought items as both stock and
 * crafting progress.
 */
#include "ui/economy/missing_item_purchase.h"

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::ui {

void LoadItemIcon(const engine::Ref<engine::Image>& icon, const std::string& id) {
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    if (!sprites || !icon) return;
    sprites->GetIconSprite(id, [img = icon](std::optional<engine::Sprite> s) {
        if (img) img->SetSprite(std::move(s));
    });
}

void GrantBoughtItem(const std::string& id, int count) {
    data::DataWrapperItem::AddItem(id, count);
    // The counter goes up before the message is sent, so a quest reading it on OnStartCrafting
    // sees the purchase: 3 crafted and 2 bought read 5.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, id)->count += count;
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnStartCrafting, id, count));
}

}  // namespace isle::ui
