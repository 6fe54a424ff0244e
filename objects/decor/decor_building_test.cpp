/*
 * Opens a small map from design rows and saved states set up by the fixture, then checks decor
 * buildings and the gate of a decor area on it. Types, rows, buildings and states have to be in
 * place before Open runs. The area test keeps its saved state through a shared pointer, so it
 * changes the level in place and asks the area again without reopening the map.
 */
#include "objects/objects_install.h"
#include "objects/decor/decor_building.h"

#include <gtest/gtest.h>

#include "frame/animation/mecanim_animation_controller.h"
#include "frame/dev/confirmed_tester.h"
#include "frame/player_pref_controller.h"
#include "objects/object_components.h"
#include "world/map_objects/building_fixture.h"
#include "world/map_objects/decor_area.h"

using namespace isle;
using world::Cell;

namespace {

struct DecorBuildingFixture : world::testing::BuildingFixture {
    DecorBuildingFixture() {
        objects::InstallObjects(rt);
        // Two rows make 2 the highest level of d_gate, so a gate saved at level 1 is one short.
        tables->assets["Config/ConfigDecorations"] = R"([{"id":"d_gate","level":1},{"id":"d_gate","level":2}])";
        buildingType = objects::DecorBuilding::TYPE_NAME;
    }
    // Skins that can play: an animator under each controller.
    void DecorBuilding(const std::string& id, Cell c, int level) {
        Building(id, c, 2, 2, level);
        for (auto& skin : buildings.back()["children"][0]["children"])
            skin["components"].insert(skin["components"].begin(), nlohmann::json{{"type", "Animator"}});
    }
    static bool Working(world::BuildingObject* b) {
        frame::MecanimAnimationController* skin = b ? b->CurrentSpine.get() : nullptr;
        return skin && skin->IsPlayingAnimation(world::BuildingObject::WORKING);
    }
};

TEST_F(DecorBuildingFixture, WorksFromItsFirstLevelAndBlocksItsWholeFootprint) {
    DecorBuilding("b_statue", {2, 2}, 0);
    DecorBuilding("b_fountain", {6, 2}, 1);
    Open();
    EXPECT_FALSE(Working(Get("b_statue")));
    EXPECT_TRUE(Working(Get("b_fountain")));
    // A 2 by 2 footprint at (6, 2) covers x 6 to 7 and y 2 to 3; the two cells are its opposite
    // corners.
    for (Cell c : {Cell{6, 2}, Cell{7, 3}}) EXPECT_FALSE(world::IsometricPathFinding::Instance()->IsTileMoveable(c));
}

TEST_F(DecorBuildingFixture, AnAreaOpensWithItsGateAtTheHighestLevelOrWithTutorialsSkipped) {
    roots.push_back(Object("gate", {10, 2}, "Decoration", {{"id", "d_gate"}, {"currentID", "d_gate_001"}}));
    map->decoration.push_back(std::make_shared<data::DecorationState>("d_gate", data::Vector2IntSerializable(10, 2),
                                                                      "d_gate_001", false, 1));
    AddDecorArea(3, true, "gate");
    Open();
    world::DecorArea* area = world::MapManager::Instance()->GetDecorAreaByZoneId(3);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->IsUnlock());  // one level short
    map->decoration.back()->level = 2;
    EXPECT_TRUE(area->IsUnlock());
    // Back at level 0 the gate cannot open the area, so the last check passes through the tester's
    // skip setting alone.
    map->decoration.back()->level = 0;
    frame::BecomeConfirmedTester();
    frame::PlayerPrefController::SetSkipTutorial(true);
    EXPECT_TRUE(area->IsUnlock());
}

}  // namespace
