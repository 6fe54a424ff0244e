// Test kit of the construction panels: the panels' fixture with upgradable buildings and bridges, a
// building object on the map for each, and the construction hooks recorded into the call list.
#pragma once
#include "data/config/config_wrapper_bridge.h"
#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "panels/construction/construction_links.h"
#include "panels/panel_fixture.h"
#include "world/map_objects/building_object.h"

namespace isle::panels::testing {

// A building object of no particular kind.
class PlainBuilding : public world::BuildingObject {
public:
    void OpenFunctionPanel(std::optional<std::string>) override {}
};

// The constructor only edits the in-memory tables; SetUp then loads configs from them. Table
// changes therefore belong in a constructor, because an edit made after SetUp would not reach a
// wrapper that has already read its rows.
struct ConstructionFixture : PanelFixture {
    ConstructionFixture() {
        auto& a = tables->assets;
        // b_h1: one requirement, b_h2: two, b_h3: three, b_h4: four; level 2 of b_h3 opens at level 9.
        std::string rows = a["Config/ConfigBuildings"];
        // Drops the last character, the closing bracket of the base JSON array, so that the text
        // appended next can continue the array. That text starts with a comma and brings its own
        // bracket. This relies on the base table being non-empty and ending exactly with the
        // bracket.
        rows.pop_back();
        rows += R"(,
            {"id":"b_h1","level":0},{"id":"b_h1","level":1,"requirements":[{"id":"m_01","count":"3"}]},
            {"id":"b_h2","level":0},{"id":"b_h2","level":1,"requirements":[{"id":"m_01","count":"1"},{"id":"m_02","count":"1"}]},
            {"id":"b_h3","level":0},
            {"id":"b_h3","level":1,"requirements":[{"id":"m_01","count":"1"},{"id":"m_02","count":"1"},{"id":"m_24","count":"1"}]},
            {"id":"b_h3","level":2,"unlockLevel":9,"requirements":[{"id":"m_01","count":"1"}]},
            {"id":"b_0_1","level":0,"cost":50},{"id":"b_0_1","level":1,"cost":50},
            {"id":"b_q","level":0,"unlockLevel":2,"unlockQuest":["q_1"],"cost":10},
            {"id":"b_late","level":0,"unlockLevel":5},{"id":"b_fixed","level":0,"buildable":false},
            {"id":"b_h4","level":0},
            {"id":"b_h4","level":1,"requirements":[{"id":"m_01","count":"1"},{"id":"m_02","count":"1"},
             {"id":"m_24","count":"1"},{"id":"m_novalue","count":"1"}]}])";
        // `rows` is a copy of the table, so the extended text has to be written back to take
        // effect.
        a["Config/ConfigBuildings"] = rows;
        // Unlike the buildings, this table is replaced outright, as are the ones below. Any rows
        // the base fixture had under these names are gone.
        a["Config/ConfigDecorations"] = R"([{"id":"d_1","level":1,"unlockLevel":1},{"id":"d_1","level":2,"unlockLevel":1,
             "requirements":[{"id":"m_01","count":"1"},{"id":"m_02","count":"1"},{"id":"m_24","count":"1"}]},
            {"id":"d_1","level":3,"unlockLevel":1,"requirements":[{"id":"m_01","count":"1"}]},
            {"id":"d_5","level":1,"unlockLevel":5}])";
        a["Config/ConfigAnimals"] = R"([{"id":"a_cow","unlockLevel":1},{"id":"a_pig","unlockLevel":4}])";
        a["Config/ConfigTrees"] = R"([{"id":"tr_1","level":1,"unlockLevel":2},{"id":"tr_9","level":1,"unlockLevel":9}])";
        // Gives the `unlockQuest` of b_q a quest to refer to.
        a["Config/ConfigQuests_0"] = R"([{"id":"q_1"}])";
        a["Config/ConfigBridges"] = R"([
            {"id":"br_0_1","requirements":[{"id":"m_01","count":"1"},{"id":"m_02","count":"1"},{"id":"m_24","count":"1"}]},
            {"id":"br_0_2","requirements":[{"id":"m_01","count":"2"}]}])";
    }
    // The base set-up runs first, since the hook and the message manager below are looked up from
    // the running environment. `configs` owns both added wrappers, and `back()` is the one just
    // pushed.
    void SetUp() override {
        PanelFixture::SetUp();
        configs.push_back(std::make_unique<data::ConfigWrapperBridge>());
        configs.back()->LoadConfig(data::MakeFakeSource(tables));
        configs.push_back(std::make_unique<data::ConfigWrapperTree>());
        configs.back()->LoadConfig(data::MakeFakeSource(tables));
        // Records an opened dialog as one string, so a dialog "x" appears in `calls` as "Dialog
        // x".
        ConstructionLinks::Get().DialogControllerShow = [this](const std::string& d) { calls.push_back("Dialog " + d); };
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        mm->AddSubscriber(frame::QenMessageType::OnBuildHouse, this);
        mm->AddSubscriber(frame::QenMessageType::OnBuildDecoration, this);
    }
    // A building on the map with its object, at a level.
    world::BuildingObject* AddHouse(const std::string& id, int level, bool needPath = false) {
        // Must run before the next line, which takes the last entry of `buildings` as the one just
        // added.
        AddBuilding(id, BuildingKind::Other, level);
        // The object lives on the building's drawing, which owns it; the returned pointer is just
        // for the test to look at.
        auto* b = buildings.back().drawing->AddComponent<PlainBuilding>();
        b->id = id;
        b->needPathExist = needPath;
        return b;
    }
    std::shared_ptr<data::BuildingState> State(const std::string& id) { return data::DataWrapperBuilding::GetBuildingState(id); }
    engine::Preferences& Prefs() { return rt.prefs(); }
    // Answers -1 for a key that was not written, which tells it apart from a stored 0.
    int Pref(const std::string& key) { return rt.prefs().GetInt(key, -1); }
    int Built(const std::string& id) {
        // Reads the achievement counter kept for this id, not the number of objects standing on
        // the map.
        return data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, id)->count;
    }
};

}  // namespace isle::panels::testing
