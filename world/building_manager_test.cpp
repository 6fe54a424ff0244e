// Build state: entering placing and moving, the bus message, and the per-kind parents.
#include "world/building_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "world/grid_build_system.h"

namespace isle::world {
namespace {

// Drives BuildingManager against a real message bus and build grid. BuildScene assembles both and
// subscribes a Recorder, so each test can compare the manager's state with the messages that were
// delivered. Tree and Farm supply just the TYPE_NAME that the templated parent lookup reads.
struct Tree { static constexpr const char* TYPE_NAME = "Tree"; };
struct Farm { static constexpr const char* TYPE_NAME = "Farm"; };

// The overrides do nothing, so placing or moving a Crate exercises the manager alone.
class Crate : public MoveableObject {
public:
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
    void UpdatePosition() override {}
    void CreateGridObject() override {}
};

struct Sent {
    int32_t type;
    engine::Ref<engine::GameObject> object;
};

struct Recorder : frame::IMessageHandle {
    std::vector<Sent> sent;
    void Handle(const frame::Message& m) override {
        // A message without the expected payload is still recorded, with an empty reference, so it
        // shows up in the count.
        const auto* o = m.Get<engine::Ref<engine::GameObject>>(0);
        sent.push_back({int32_t(m.type), o ? *o : engine::Ref<engine::GameObject>()});
    }
};

struct BuildScene {
    engine::Runtime rt;
    Recorder recorder;
    // An alias into the recorder, which must be declared first because members initialize in
    // declaration order.
    std::vector<Sent>& sent = recorder.sent;
    GridBuildSystem* grid = nullptr;
    BuildingManager* manager = nullptr;
    BuildScene() {
        rt.scenes().RegisterBuilder("MAP_1", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_1");
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{std::make_shared<frame::MessageManager>()}}};
        // The step comes between adding the container and fetching the bus, whose pointer the next
        // line uses directly.
        rt.StepFor(0.1f);
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnEnterMovingState, &recorder);
        engine::GameObject* go = engine::GameObject::Create("GridBuildSystem");
        // An offset grid tells local from world placement: a parent put at the world origin would
        // have local position (-3, -4, 0), not (0, 0, 0).
        go->transform().localPosition = {3, 4, 0};
        grid = go->AddComponent<GridBuildSystem>();
        manager = engine::GameObject::Create("BuildingManager")->AddComponent<BuildingManager>();
    }
};

TEST(BuildingManager, PlacingAndMovingAnnounceTheObjectStoppingDoesNot) {
    BuildScene scene;
    BuildingManager& m = *scene.manager;
    EXPECT_EQ(m.State, BuildState::Idle);
    EXPECT_FALSE(m.IsMovingState());
    Crate* bought = engine::GameObject::Create("d_crate")->AddComponent<Crate>();
    Crate* placed = engine::GameObject::Create("d_crate_2")->AddComponent<Crate>();

    m.OnEnterBuildingState(bought);
    EXPECT_EQ(m.State, BuildState::Building);
    EXPECT_TRUE(m.IsMovingState());
    EXPECT_EQ(m.CurrentObject(), bought);

    m.StopMoving();
    EXPECT_EQ(m.State, BuildState::Idle);
    EXPECT_EQ(m.CurrentObject(), nullptr);

    m.OnEnterMovingState(placed);
    EXPECT_EQ(m.State, BuildState::Moving);
    EXPECT_TRUE(m.IsMovingState());
    EXPECT_EQ(m.CurrentObject(), placed);

    // One message for each entry; a third would mean StopMoving had sent one. No step ran in
    // between, so delivery happens within the send.
    ASSERT_EQ(scene.sent.size(), 2u);
    EXPECT_EQ(scene.sent[0].type, 8);
    EXPECT_EQ(scene.sent[0].object.get(), &bought->gameObject());
    // Same type as the first message: subscribers get OnEnterMovingState for building as well as
    // for moving.
    EXPECT_EQ(scene.sent[1].type, 8);
    EXPECT_EQ(scene.sent[1].object.get(), &placed->gameObject());

    // A destroyed current object counts as none.
    engine::GameObject::Destroy(&placed->gameObject());
    // The check follows a step after Destroy. StopMoving is not called here, so the null comes
    // from the reference itself while State stays Moving.
    scene.rt.Step(0.02f);
    EXPECT_EQ(m.CurrentObject(), nullptr);
}

TEST(BuildingManager, EachKindGetsOneParentUnderTheBuildGrid) {
    BuildScene scene;
    BuildingManager& m = *scene.manager;
    engine::GameObject* trees = m.GetGridObjectParent<Tree>();
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->name, "Tree");
    EXPECT_EQ(trees->parent(), &scene.grid->gameObject());
    EXPECT_EQ(trees->transform().localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(m.GetGridObjectParent<Tree>(), trees);
    // This call also creates the Farm parent, which makes the child count below 2 even though Tree
    // was requested twice.
    EXPECT_NE(m.GetGridObjectParent<Farm>(), trees);
    EXPECT_EQ(scene.grid->gameObject().childCount(), 2u);
    EXPECT_EQ(BuildingManager::GetDirectChild(&scene.grid->gameObject(), "Farm"), m.GetGridObjectParent<Farm>());
    // GetDirectChild only searches, so an unknown name gives null and adds no child.
    EXPECT_EQ(BuildingManager::GetDirectChild(&scene.grid->gameObject(), "Animal"), nullptr);
}

}  // namespace
}  // namespace isle::world
