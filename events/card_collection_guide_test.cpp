// The guide with a single page: its arrows have nowhere to go.
#include "events/card_collection_guide.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

namespace isle::events {
namespace {

// Sets up a guide with a single page template in a live runtime and taps both arrows. Neither tap
// may start a slide, move the page index off 0 or hide the page, so a target past either end has
// to be ignored.
TEST(CardCollectionTutorialManager, WithOnePageTheArrowsDoNothing) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Guide");
    auto* container = engine::GameObject::Create("Pages", go);
    container->AddComponent<engine::RectTransform>();
    auto* guide = go->AddComponent<CardCollectionTutorialManager>();
    guide->tutorialContainer = container;
    guide->tutorialTemplates.push_back([](engine::GameObject* parent) {
        auto* page = engine::GameObject::Create("Page", parent);
        page->AddComponent<engine::RectTransform>();
        return page;
    });
    guide->Initialize();
    ASSERT_EQ(guide->tutorialInstances.size(), 1u);
    EXPECT_TRUE(guide->tutorialInstances[0]->activeSelf());
    guide->OnClickRight();
    guide->OnClickLeft();
    // A slide started by either tap would still be running here, as no frame has passed that could
    // finish it.
    EXPECT_FALSE(guide->IsAnimating());
    EXPECT_EQ(guide->currentTutorialIndex, 0);
    EXPECT_TRUE(guide->tutorialInstances[0]->activeSelf());
}

}  // namespace
}  // namespace isle::events
