// The map objects' UI hooks filled with the real bubble: a tap opens it over the mineral, a tap on it
// asks for the harvest once, and reopening it binds nothing twice.
#include "panels/object_ui_links.h"

#include <gtest/gtest.h>

#include "objects/harvest_fixture.h"
#include "ui/harvest/harvest_mineral_ui.h"

namespace isle::panels {
namespace {

using objects::CharacterName;
using objects::Mineral;

struct ObjectUiLinks : objects::testing::HarvestFixture {
    static constexpr world::Cell AMELIA{1, 1};
    static constexpr world::Cell STONE{6, 4};
    ObjectUiLinks() { InstallObjectUiLinks(); }
    static ui::HarvestMineralUI* BubbleOf(Mineral& m) {
        return m.gameObject().GetComponentInChildren<ui::HarvestMineralUI>(true);
    }
};

TEST_F(ObjectUiLinks, ATapOnTheMineralsBubbleAsksForTheHarvestOnce) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", STONE, {{"harvestAnimation", "Mine"}});
    ASSERT_NE(Open(), nullptr);
    Own("ss_000", 10);
    Mineral* stone = MineralAt(STONE);
    ASSERT_NE(stone, nullptr);
    auto& links = objects::ObjectsLinks::Get();
    EXPECT_FALSE(links.BubbleOpen(stone->gameObject()));
    links.HarvestMineralUIOnClick(stone->gameObject());  // no bubble yet: nothing, and none is made
    links.HarvestMineralUIDeactivate(stone->gameObject());
    EXPECT_EQ(BubbleOf(*stone), nullptr);

    stone->OnClick();
    rt.Step(0.02f);
    ui::HarvestMineralUI* bubble = BubbleOf(*stone);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(links.BubbleOpen(stone->gameObject()));
    ASSERT_TRUE(bubble->cost().has_value());
    EXPECT_EQ(bubble->cost()->id, "ss_000");

    // The router's tap and the bubble's own release in one frame confirm once.
    stone->OnClick();
    bubble->OnMouseUpAsButton();
    EXPECT_TRUE(stone->isHarvesting);
    rt.Step(0.02f);
    EXPECT_FALSE(links.BubbleOpen(stone->gameObject()));
    EXPECT_EQ(bubble->onClick.Count(), 1u);
}

TEST_F(ObjectUiLinks, AReopenedBubbleIsTheSameAndStaysBoundOnce) {
    AddCharacter(CharacterName::Amelia, AMELIA);
    AddMineral("r_stone", STONE);
    ASSERT_NE(Open(), nullptr);
    Mineral* stone = MineralAt(STONE);
    ASSERT_NE(stone, nullptr);
    auto& links = objects::ObjectsLinks::Get();
    for (int i = 0; i < 3; ++i) {
        links.HarvestMineralUIShow(stone->gameObject(), true, data::CountObject("ss_000", 5), 1);
        EXPECT_TRUE(links.BubbleOpen(stone->gameObject()));
        links.HarvestMineralUIDeactivate(stone->gameObject());
        EXPECT_FALSE(links.BubbleOpen(stone->gameObject()));
    }
    size_t bubbles = 0;
    for (size_t i = 0; i < stone->gameObject().childCount(); ++i) {
        bubbles += stone->gameObject().GetChild(i)->GetComponent<ui::HarvestMineralUI>() != nullptr;
    }
    EXPECT_EQ(bubbles, 1u);
    EXPECT_EQ(BubbleOf(*stone)->onClick.Count(), 1u);
    EXPECT_FALSE(stone->isHarvesting);
}

}  // namespace
}  // namespace isle::panels
