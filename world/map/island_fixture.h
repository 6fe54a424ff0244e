// Test fixture of an island scene: the player's data wrappers, an island drawn in ASCII whose digits
// are zone cells ('.' buildable outside every zone, ' ' no tile), the scene's objects by cell, and
// templates whose arrival the test scripts. Cells map to world points one to one (a square layout).
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/wrappers/data_wrapper_state_fixture.h"
#include "data/config/config_zone.h"
#include "data/wrappers/player_info_analytics.h"
#include "data/data_install.h"
#include "frame/frame_install.h"
#include "frame/player_pref_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/island_components.h"
#include "world/map/map_manager.h"
#include "world/map/map_manager_links.h"
#include "world/world_install.h"

namespace isle::world::testing {

using nlohmann::json;

struct IslandFixture : data::testing::StateWrapperFixture {
    static constexpr const char* SCENE = "MAP_TEST";
    std::vector<std::string> rows;
    json layout = json::object();  // zoneAdjancents, pathFinderAnchors, unbuildableZones
    bool withFarmBase = true;
    json buildings = json::array(), plots = json::array(), clouds = json::array(), prefabs = json::array(),
         roots = json::array();
    std::vector<std::pair<std::string, std::string>> userProperties;
    int mapLoadedCalls = 0;
    std::vector<int> decorScores;  // every OnDecorScoreChanged
    data::PlayerClassifyData classes;   // player_classify_data as the ad hub reads it
    std::map<std::string, int> adsWatched;
    double loadedAt = 0;  // real time at which the island scene was loaded

    IslandFixture();

    static json At(Cell c) { return json::array({c.x + 0.5, c.y + 0.5, 0}); }
    static json Object(const std::string& name, Cell c, const std::string& type, json fields) {
        return {{"name", name}, {"position", At(c)}, {"components", json::array({{{"type", type}, {"fields", fields}}})}};
    }

    void AddBuilding(const std::string& id, Cell c) { buildings.push_back(Object(id, c, "BuildingObject", {{"id", id}})); }
    void AddPlot(Cell c) { plots.push_back(Object("plot", c, "Farm", json::object())); }
    void AddCloud(const std::string& id, Cell c, bool buildable = true) {
        clouds.push_back(Object(id, c, "Cloud", {{"id", id}, {"isBuildableCloud", buildable}}));
    }
    void AddDecoration(const std::string& id, const std::string& currentID, Cell c) {
        roots.push_back(Object(currentID, c, "Decoration", {{"id", id}, {"currentID", currentID}}));
    }
    void AddDecorArea(int zone, bool unlocked, const std::string& gate = "") {
        json fields = {{"zoneId", zone}, {"isUnlocked", unlocked}};
        if (!gate.empty()) fields["gate"] = gate;
        roots.push_back({{"name", "DecorArea" + std::to_string(zone)},
                         {"components", json::array({{{"type", "DecorArea"}, {"fields", fields}}})}});
    }
    // A template of one map-object kind; `fields` go to its component.
    void Template(const std::string& key, const std::string& type, json fields = json::object()) {
        rt.scenes().RegisterTemplate(key, {{"name", key}, {"components", json::array({{{"type", type}, {"fields", fields}}})}});
    }

    json ZoneTable() const;

    json SceneDocument() const;

    // Loads the island scene; the map manager is created at once and starts on the next frame.
    MapManager* Load();

    // Real time of every OnDoneLoadMap since the scene was loaded.
    double LoadedAfter(size_t i) const { return loads.at.at(i) - loadedAt; }
    struct LoadJournal : frame::IMessageHandle {
        std::vector<double> at;
        void Handle(const frame::Message&) override { at.push_back(engine::Runtime::Current().time().unscaledTime); }
    } loads;
    struct ScoreJournal : frame::IMessageHandle {
        std::vector<int>& scores;
        explicit ScoreJournal(std::vector<int>& s) : scores(s) {}
        void Handle(const frame::Message& m) override { scores.push_back(m.GetOr<int>(0, -1)); }
    } scoreJournal{decorScores};
};

}  // namespace isle::world::testing
