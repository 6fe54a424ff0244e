// The energy action on real energy buildings: the cooldown of the named building ends, whichever of
// the two kinds it is, and no other building's.
#include <gtest/gtest.h>

#include "quests/tutorial/tutorial_helper.h"
#include "world/buildings/building_kind_fixture.h"
#include "world/buildings/energy_building.h"

namespace isle::quests {
namespace {

struct EnergyActions : world::testing::BuildingKindFixture {
    EnergyActions() {
        tables->assets["Config/ConfigBuildings"] = R"([
            {"id":"b_0_3","level":1,"reward":{"id":"ss_000","count":"20"}},
            {"id":"b_0_4","level":1,"reward":{"id":"ss_000","count":"5"}}])";
    }
    template <class T>
    T* Cooling(const std::string& id, world::Cell cell) {
        T* b = Make<T>(id, 1);
        data::DataWrapperBuilding::GetBuildingState(id)->timeStampCollect = int(now);  // just collected
        b->Init(cell);
        m->SubscribeBuilding(b);
        return b;
    }
};

TEST_F(EnergyActions, TheNamedBuildingsCooldownEndsAndNoOther) {
    auto* energy = Cooling<world::EnergyBuilding>("b_0_3", {1, 1});
    auto* trade = Cooling<world::EnergyTradeBuilding>("b_0_4", {4, 4});
    ASSERT_TRUE(energy->IsCountingDown() && trade->IsCountingDown());
    auto* helper = engine::GameObject::Create("Step")->AddComponent<TutorialHelper>();

    helper->ReduceEnergyTime("b_9");  // no such building
    helper->ReduceEnergyTime("b_0_4");
    EXPECT_FALSE(trade->IsCountingDown());
    EXPECT_EQ(data::DataWrapperBuilding::GetBuildingState("b_0_4")->timeStampCollect, 0);
    EXPECT_TRUE(energy->IsCountingDown());
    helper->ReduceEnergyTime("b_0_3");
    EXPECT_FALSE(energy->IsCountingDown());
}

}  // namespace
}  // namespace isle::quests
