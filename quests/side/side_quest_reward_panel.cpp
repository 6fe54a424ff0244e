/*
 * Shows a list of rewards as tiles in a pop-up and plays them out when it closes. BindParts looks
 * up the child objects by name on waking; Show then copies a template per reward and stores a
 * closure that spawns the flying items. OnClickClose uses that closure up, then shrinks the pop-up
 * before hiding the panel.
 */
#include "quests/side/side_quest_reward_panel.h"

#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "quests/quest_links.h"
#include "quests/side/side_quest_parts.h"
#include "ui/fly/item_prop.h"

namespace isle::quests {

using namespace side_parts;

void SideQuestRewardPanel::Show(const std::vector<SideQuestGrant>& rewards, int mapId) {
    // With nothing to list the panel is not even activated.
    if (rewards.empty()) return;
    gameObject().SetActive(true);
    using frame::GameUtils;
    if (titleText)
        titleText->SetText(GameUtils::GetTranslateText("Rewards") + " " + GameUtils::GetTranslateText("name_island_" + std::to_string(mapId)));
    PlayClip(appearClip);
    if (popup) {
        // Starts from zero so that the tween grows the pop-up to full size; the scroll moves only
        // once that has finished.
        popup->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*popup, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetTarget(popup.get()).OnComplete([s = scroll] {
            if (s) s->SetHorizontalNormalizedPosition(1);
        });
    }
    auto& scenes = engine::Runtime::Current().scenes();
    for (const auto& r : rewards) {
        const auto& tpl = r.premium ? premiumElementTemplate : normalElementTemplate;
        // Without a template the copy stays null and the reward gets no tile; without a holder the
        // tile goes under the panel itself.
        auto* copy = tpl ? scenes.Instantiate(*tpl, rewardHolder ? rewardHolder.get() : &gameObject()) : nullptr;
        auto* tile = copy ? copy->GetComponent<frame::PopupGiftElement>() : nullptr;
        if (!tile) continue;
        copy->SetActive(true);
        tile->Init(r.id, r.quantity);
        elements.emplace_back(tile);
    }
    // Both lists are captured by value: the caller's vector may be gone by the time the player
    // closes the panel.
    onClickClose = [tiles = elements, rewards] {
        for (size_t i = 0; i < rewards.size() && i < tiles.size(); ++i)
            if (tiles[i]) ui::ItemProp::Spawn(rewards[i].id, rewards[i].quantity, tiles[i]->gameObject(), true);
    };
}

void SideQuestRewardPanel::OnClickClose() {
    // The member is emptied before the closure runs, so a second tap during the closing half
    // second spawns nothing more.
    if (onClickClose) std::exchange(onClickClose, nullptr)();
    PlayClip(disappearClip);
    // The tween ends after this call has returned, so its callback holds a reference it can check
    // instead of a bare this.
    engine::Ref<engine::GameObject> self(&gameObject());
    if (!popup) {
        gameObject().SetActive(false);
        return;
    }
    engine::Tweens::Scale(*popup, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetTarget(popup.get()).OnComplete([self] {
        if (self) self->SetActive(false);
    });
}

void SideQuestRewardPanel::BindParts() {
    const auto& go = gameObject();
    popup = PartObject(go, "Popup");
    normalElementTemplate = PartObject(go, "NormalElement");
    premiumElementTemplate = PartObject(go, "PremiumElement");
    rewardHolder = PartObject(go, "RewardHolder");
    scroll = Part<engine::ScrollRect>(go, "Scroll");
    titleText = Part<engine::Text>(go, "TitleText");
    if (auto close = Part<engine::Button>(go, "BtnClose"))
        close->onClick.AddListener([self = engine::Ref<SideQuestRewardPanel>(this)] {
            if (self) self->OnClickClose();
        });
}

}  // namespace isle::quests
