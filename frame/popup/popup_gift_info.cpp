// Reward-preview tooltip.
#include "frame/popup/popup_gift_info.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/manager_container.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::frame {

// Fills the preview's icon and amount slots from a reward list, keeps it hidden until the
// requested icons have answered, and scales it away on a press. Init starts a new generation and
// requests a sprite per used slot; answers count only while their generation is current, and the
// last one shows the tooltip. Update starts the closing scale, whose end hides the object.
void PopupGiftInfo::Init(const std::vector<GiftReward>& rewards) {
    engine::GameObject& go = gameObject();
    // A closing scale from Update may still be running, and its completion would hide the tooltip
    // being refilled.
    engine::Tweens::Kill(&go);
    go.transform().localScale = engine::Vec3{0, 0, 0};
    engine::Tweens::Scale(go, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);

    // A slot needs both an icon and a text: 3 images and 2 texts make 2 slots.
    size_t slots = std::min(imageGift.size(), textGiftQuantity.size());
    if (rewards.size() > slots)
        engine::Log::Error("PopupGiftInfo", "a preview of " + std::to_string(rewards.size()) + " rewards has only " +
                                                std::to_string(slots) + " slots; the rest is not shown");
    expected_ = std::min(rewards.size(), slots);
    loaded_ = 0;
    int generation = ++generation_;
    // Hidden while the icons arrive.
    go.SetActive(expected_ == 0);

    auto* sprites = ManagerContainer::GetManager<SpriteController>();
    engine::Ref<PopupGiftInfo> self(this);
    // Going to the longer list also hides parts without a partner.
    for (size_t j = 0; j < std::max(imageGift.size(), textGiftQuantity.size()); ++j) {
        bool used = j < expected_;
        if (j < imageGift.size() && imageGift[j]) imageGift[j]->gameObject().SetActive(used);
        if (j < textGiftQuantity.size() && textGiftQuantity[j]) {
            textGiftQuantity[j]->gameObject().SetActive(used);
            if (used) textGiftQuantity[j]->SetText(std::to_string(rewards[j].amount));
        }
        if (!used || !sprites) continue;
        sprites->GetIconSprite(rewards[j].id, [self, generation, j](std::optional<engine::Sprite> s) {
            PopupGiftInfo* info = self.get();
            if (!info || info->generation_ != generation) return;
            if (auto* img = info->imageGift[j].get()) img->SetSprite(std::move(s));
            // An answer without a sprite counts too, so one absent icon does not keep the tooltip
            // hidden.
            if (++info->loaded_ == info->expected_) info->gameObject().SetActive(true);
        });
    }
}

void PopupGiftInfo::Update() {
    if (!engine::Input::Current().GetPointerDown()) return;
    engine::GameObject& go = gameObject();
    engine::Ref<engine::GameObject> self(&go);
    engine::Tweens::Scale(go, 0.0f, 0.25f).SetEase(engine::Ease::InBack).OnComplete([self] {
        if (auto* g = self.get()) g->SetActive(false);
    });
}

}  // namespace isle::frame
