// The bridge between two zones of a small island: what a tap on the locked bridge says or opens, the
// build it hears about, and the path that characters walk afterwards and that comes back at a reload.
#include "objects/bridge/bridge.h"

#include "data/config/config_wrapper_bridge.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/input.h"
#include "objects/bus.h"
#include "objects/harvest_fixture.h"

namespace isle::objects {
namespace {

using nlohmann::json;
using testing::HarvestFixture;

constexpr const char* BRIDGE = "br_0_1";

struct BridgeTest : HarvestFixture {
    std::vector<std::string> popups;

    BridgeTest() {
        // Zone 0 on the left, zone 1 on the right; the bridge spans the two empty columns between.
        rows = {"00000000  111111", "00000000  111111", "00000000  111111", "00000000  111111",
                "00000000  111111", "00000000  111111", "00000000  111111", "00000000  111111"};
        layout["zoneAdjancents"] = json::array({{{"zoneId", 0}, {"adjancentZones", json::array({1})}},
                                                {{"zoneId", 1}, {"adjancentZones", json::array({0})}}});
        AddCharacter(CharacterName::Amelia, {1, 3});
        tables->assets["Config/ConfigBridges"] =
            R"([{"mapId":0,"id":"br_0_1","unlockLevel":4,"unlockQuest":""},
                {"mapId":0,"id":"br_0_2","unlockLevel":1,"unlockQuest":"q_gate"}])";
        ObjectsLinks::Get().UpgradeBridgeUIInit = [this](const std::string& id, bool animate) {
            popups.push_back(id + (animate ? " animated" : ""));
        };
    }

    void AddBridge(const std::string& id, Cell anchor, std::vector<Cell> path) {
        // Children stand where their cells are, relative to the bridge on (8, 3).
        auto local = [](Cell c) { return json::array({c.x - 8, c.y - 3, 0}); };
        json steps = json::array();
        for (Cell c : path) steps.push_back({{"name", "step"}, {"position", local(c)}});
        json o = Object(id, {8, 3}, "Bridge", {{"id", id}});
        o["children"] = json::array({{{"name", "unlockedSprite"}},
                                     {{"name", "lockedSprite"}},
                                     {{"name", "pathFinderAnchorHolder"},
                                      {"children", json::array({{{"name", "anchor"}, {"position", local(anchor)}}})}},
                                     {{"name", "pathWay"}, {"children", steps}}});
        prefabs.push_back(o);
    }
    void OpenIsland() {
        Start();
        started_ = true;
        auto bridges = std::make_unique<data::ConfigWrapperBridge>();
        bridges->LoadConfig(data::MakeFakeSource(tables));
        configs.push_back(std::move(bridges));
        Open();
    }
    Bridge* Find(const std::string& id) {
        for (Bridge* b : rt.FindAll<Bridge>(true))
            if (b->id == id) return b;
        return nullptr;
    }
    // A clean tap: pressed and released on the spot, the bridge told while the release is this frame's.
    void Tap(Bridge* b) {
        const double t = rt.time().unscaledTime + 1;
        engine::Input::Current().Press({540, 960}, t);
        rt.Step(0.02f);
        engine::Input::Current().Release({540, 960}, t + 0.05);
        rt.Step(0.02f);
        b->OnClick();
    }
    bool Walkable(Cell from, Cell to) { return !world::IsometricPathFinding::Instance()->FindIsometricPath(from, to).empty(); }
    void Build(const std::string& id) {
        data::DataWrapperBridge::UnlockBridge(id);
        Send(frame::Message(frame::QenMessageType::OnBuildHouse, id));
    }
};

TEST_F(BridgeTest, ATapOnTheLockedBridgeSaysWhatIsMissingOrOpensItsPopup) {
    AddBridge(BRIDGE, {7, 3}, {{8, 3}, {9, 3}});
    AddBridge("br_0_2", {7, 5}, {{8, 5}});
    OpenIsland();
    Bridge* bridge = Find(BRIDGE);
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->unlockedSprite->activeSelf());
    EXPECT_TRUE(bridge->lockedSprite->activeSelf());

    data::DataWrapperInfo::SetLevel(3);
    Tap(bridge);
    EXPECT_NE(Toast().find("4"), std::string::npos) << Toast();  // the level it needs
    EXPECT_TRUE(popups.empty());

    data::DataWrapperInfo::SetLevel(4);  // equal is enough; the empty quest asks nothing
    Tap(bridge);
    EXPECT_EQ(popups, (std::vector<std::string>{"br_0_1 animated"}));
    rt.Step(0.02f);
    bridge->OnClick();  // no release this frame: a drag or a hold, not a tap
    EXPECT_EQ(popups.size(), 1u);

    DismissToast();
    Tap(Find("br_0_2"));  // its quest is not done
    EXPECT_NE(Toast(), "");
    EXPECT_EQ(popups.size(), 1u);
}

TEST_F(BridgeTest, NoReachableAnchorIsToldAndABuiltBridgeIgnoresTaps) {
    AddBridge(BRIDGE, {12, 3}, {{8, 3}, {9, 3}});  // the anchor is across the water
    OpenIsland();
    data::DataWrapperInfo::SetLevel(5);
    Tap(Find(BRIDGE));
    EXPECT_TRUE(popups.empty());
    EXPECT_NE(Toast(), "");
    Build(BRIDGE);
    DismissToast();
    Tap(Find(BRIDGE));
    EXPECT_EQ(Toast(), "");
    EXPECT_TRUE(popups.empty());
}

TEST_F(BridgeTest, OnlyItsOwnBuildLaysThePathThatCharactersThenWalkAndAReloadLaysItAgain) {
    AddBridge(BRIDGE, {7, 3}, {{8, 3}, {9, 3}});
    OpenIsland();
    world::MapManager* map = world::MapManager::Instance();
    EXPECT_FALSE(Walkable({1, 3}, {12, 3}));

    Send(frame::Message(frame::QenMessageType::OnBuildHouse, std::string("b_smith")));
    Send(frame::Message(frame::QenMessageType::OnBuildHouse, std::string("br_0_2")));
    EXPECT_FALSE(Walkable({1, 3}, {12, 3}));

    Build(BRIDGE);
    Bridge* bridge = Find(BRIDGE);
    EXPECT_TRUE(bridge->unlockedSprite->activeSelf());
    EXPECT_FALSE(bridge->lockedSprite->activeSelf());
    EXPECT_TRUE(Walkable({1, 3}, {12, 3}));
    EXPECT_EQ(map->GetZone({8, 3}), 1);
    EXPECT_TRUE(map->IsZoneUnlock({9, 3}));
    // The squash: down to 0.8 after half a second, and back.
    rt.StepFor(0.75f, 0.05f);
    EXPECT_NEAR(bridge->unlockedSprite->transform().localScale.y, 0.8f, 0.02f);
    rt.StepFor(0.3f, 0.05f);
    EXPECT_NEAR(bridge->unlockedSprite->transform().localScale.y, 1, 0.02f);

    Open();  // the island again, on the saved state
    EXPECT_TRUE(Walkable({1, 3}, {12, 3}));
    EXPECT_TRUE(Find(BRIDGE)->unlockedSprite->activeSelf());
}

}  // namespace
}  // namespace isle::objects
