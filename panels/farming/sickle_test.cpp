/*
 * Checks the sickle against four resource rows: a plain energy cost, an item cost, a level lock
 * and a quest lock. The first two tests probe a world point directly; the last drives the control,
 * its icon and a held pointer through frames. The harvest link is replaced by one that records the
 * call and takes the cost, so results are read from the recorded calls and the energy left.
 */
#include "panels/farming/sickle.h"

#include "data/config/config_wrapper_resource.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/touch_input_gate.h"
#include "panels/farming/farming_links.h"
#include "panels/panel_fixture.h"
#include "world/map_objects/mineral.h"

namespace isle::panels {
namespace {

struct Sickle : testing::PanelFixture {
    Sickle() {
        tables->assets["Config/ConfigResources"] = R"([
            {"id":"r_e3","cost":{"id":"ss_000","count":"3"}},
            {"id":"r_item","cost":{"id":"m_01","count":"1"}},
            {"id":"r_lvl","cost":{"id":"ss_000","count":"1"},"unlockLevel":9},
            {"id":"r_quest","cost":{"id":"ss_000","count":"1"},"unlockQuest":"q_9"}])";
    }
    bool locked = false;
    void SetUp() override {
        PanelFixture::SetUp();
        auto& f = FarmingLinks::Get();
        f.IsZoneUnlock = [this](world::Cell) { return !locked; };
        // The mineral stays in place after its cost is taken, so a later check can harvest the
        // same one again.
        f.CompleteHarvestResource = [this](world::Mineral& m, bool withCharacter) {
            calls.push_back("Harvest " + m.id + (withCharacter ? " walk" : ""));
            data::DataWrapperItem::RemoveItem(m.Data->cost.id, m.Data->cost.countValue);
        };
    }
    // A mineral at the origin with `colliders` boxes over it.
    world::Mineral* Mineral(const std::string& id, int colliders = 1) {
        auto* go = engine::GameObject::Create("Mineral_" + id);
        auto* m = go->AddComponent<world::Mineral>();
        m->id = id;
        m->Data = data::ConfigWrapperResource::GetResourceData(id);
        // Each 2 x 2 box covers the mineral's own point; with two of them one point meets the same
        // mineral twice.
        for (int i = 0; i < colliders; ++i)
            engine::GameObject::Create("Collider", go)->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
        return m;
    }
};

// The first two rows sit on either side of the price: 2 energy does not buy a harvest that costs
// 3, while exactly 3 does.
TEST_F(Sickle, HarvestsOnlyEnergyCostingMineralsThePlayerMayAndCanPayFor) {
    struct Case {
        const char* mineral;
        int energy;
        bool harvested;
    } cases[] = {{"r_e3", 2, false}, {"r_e3", 3, true}, {"r_item", 9, false}, {"r_lvl", 9, false}, {"r_quest", 9, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.mineral) + " with " + std::to_string(c.energy));
        auto* m = Mineral(c.mineral);
        Own("ss_000", c.energy);
        Own("m_01", 9);
        Take();
        EXPECT_EQ(SickleHarvestAt({0, 0}), c.harvested ? 1 : 0);
        EXPECT_EQ(Has("Harvest " + std::string(c.mineral)), c.harvested);
        // Each case puts its mineral at the same point, so the last one has to be gone before the
        // next check.
        engine::GameObject::Destroy(&m->gameObject());
        Frames(DT);
    }
    // The last case starts with 9 energy, and its refused harvest leaves them untouched.
    EXPECT_EQ(Owned("ss_000"), 9);
}

TEST_F(Sickle, OneCheckHarvestsAMineralOnceAndNothingInALockedZoneOrOnAVisit) {
    Mineral("r_e3", 2);
    Own("ss_000", 9);
    EXPECT_EQ(SickleHarvestAt({0, 0}), 1);
    // Two boxes but one payment: 9 - 3 = 6.
    EXPECT_EQ(Owned("ss_000"), 6);
    locked = true;
    EXPECT_EQ(SickleHarvestAt({0, 0}), 0);
    locked = false;
    PanelSocialLinks::Get().isVisitorMode = [] { return true; };
    EXPECT_EQ(SickleHarvestAt({0, 0}), 0);
    EXPECT_EQ(Owned("ss_000"), 6);
}

TEST_F(Sickle, TheIconRestsOffCentreBlocksTheMapWhileDraggedAndChecksOneFrameInSix) {
    auto* host = engine::GameObject::Create("SickleControl", uiRoot);
    auto* control = host->AddComponent<SickleController>();
    control->highlight = engine::GameObject::Create("Highlight", host);
    control->OnClickSickle();
    auto* icon = control->sickleIcon.get();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(Shown(control->highlight));
    EXPECT_FLOAT_EQ(icon->restPoint.x, 1080 / 2 + 150);
    EXPECT_FLOAT_EQ(icon->restPoint.y, 1920 / 2 + 150);

    Mineral("r_e3");
    Own("ss_000", 30);
    auto& input = engine::Input::Of(rt);
    input.Press({0, 0});
    icon->OnDown();
    icon->OnExit();
    EXPECT_TRUE(icon->isActive);
    Take();
    Frames(12 * DT);
    // Two harvests at 3 take 6 of the 30 energy, so the count is limited by the frames and not by
    // the price.
    EXPECT_EQ(Count("Harvest r_e3"), 2u);  // frames 1 and 7
    input.Release({0, 0});
    Frames(DT);
    EXPECT_FALSE(icon->isActive);
    Frames(0.6f);
    EXPECT_FLOAT_EQ(icon->transform().position().x, icon->restPoint.x);
    control->OnClickSickle();
    EXPECT_FALSE(Shown(control->sickleIcon));
}

}  // namespace
}  // namespace isle::panels
