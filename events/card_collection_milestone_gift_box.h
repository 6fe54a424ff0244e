// One gift box on the album's track of global milestones: the distinct cards it asks for and its box
// in one of three looping states (opening soon, claimed, not reached).
#pragma once
#include <optional>

#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "events/card_records.h"

namespace isle::events {

class CardCollectionMilestoneGiftBox : public engine::Clonable<CardCollectionMilestoneGiftBox> {
public:
    engine::Ref<engine::SkeletonGraphic> skeletonGiftBox;
    engine::Ref<engine::Text> txtCardCount;
    std::optional<GlobalMilestoneData> milestoneData;

    void Init(const GlobalMilestoneData& milestone, bool isClaimed, bool canClaim);
    void UpdateUI(bool isClaimed, bool canClaim);
    void OnDestroy() override;
    // The looping state of a box.
    static const char* StateOf(bool isClaimed, bool canClaim);
};

}  // namespace isle::events
