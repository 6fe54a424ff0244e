// Milestone gift box.
#include "events/card_collection_milestone_gift_box.h"

#include "engine/tween.h"

namespace isle::events {

// Chooses the looping clip of a milestone box and writes its card count. Init stores the milestone
// before UpdateUI draws it, and UpdateUI does nothing until one is stored. A claimed box gets the
// claimed clip even if canClaim is still true.
const char* CardCollectionMilestoneGiftBox::StateOf(bool isClaimed, bool canClaim) {
    if (canClaim && !isClaimed) return "2_opening_soon";
    return isClaimed ? "4_idle_new" : "1_idle_old";
}

void CardCollectionMilestoneGiftBox::Init(const GlobalMilestoneData& milestone, bool isClaimed, bool canClaim) {
    milestoneData = milestone;
    UpdateUI(isClaimed, canClaim);
}

void CardCollectionMilestoneGiftBox::UpdateUI(bool isClaimed, bool canClaim) {
    if (!milestoneData) return;
    if (auto* count = txtCardCount.get()) count->SetText(std::to_string(milestoneData->cardCountRequired));
    if (auto* box = skeletonGiftBox.get()) box->SetAnimation(0, StateOf(isClaimed, canClaim), true);
}

void CardCollectionMilestoneGiftBox::OnDestroy() {
    // The skeleton may already be gone, so its reference is checked before its tweens are killed.
    if (auto* box = skeletonGiftBox.get()) engine::Tweens::Kill(&box->gameObject());
}

}  // namespace isle::events
