// The milestone gift box's looping state and its count.
#include "events/card_collection_milestone_gift_box.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace isle::events {
namespace {

// Drives the gift box through the four combinations of its two flags and checks the clip sent to
// the skeleton and the count label. The skeleton's call log serves as the record, so its last
// entry is the one made by the latest Init.
TEST(CardCollectionMilestoneGiftBox, TheBoxLoopsTheStateOfItsClaim) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("GiftBox");
    auto* box = go->AddComponent<CardCollectionMilestoneGiftBox>();
    box->skeletonGiftBox = engine::GameObject::Create("Skeleton", go)->AddComponent<engine::SkeletonGraphic>();
    box->skeletonGiftBox->animations = {"1_idle_old", "2_opening_soon", "4_idle_new"};
    box->txtCardCount = engine::GameObject::Create("Count", go)->AddComponent<engine::Text>();
    box->UpdateUI(false, true);
    EXPECT_TRUE(box->skeletonGiftBox->calls.empty()) << "nothing without a milestone";
    struct Case {
        bool claimed, canClaim;
        const char* state;
    };
    // The pair true, true shows that claimed wins over canClaim: the box must loop 4_idle_new, not
    // 2_opening_soon.
    for (const Case& c : {Case{false, true, "2_opening_soon"}, Case{true, false, "4_idle_new"},
                          Case{true, true, "4_idle_new"}, Case{false, false, "1_idle_old"}}) {
        box->Init(GlobalMilestoneData{12, {}}, c.claimed, c.canClaim);
        EXPECT_EQ(box->skeletonGiftBox->calls.back(), std::string("SetAnimation(0,") + c.state + ",true)");
        EXPECT_EQ(box->txtCardCount->text, "12");
    }
}

}  // namespace
}  // namespace isle::events
