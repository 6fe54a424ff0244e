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

    IslandFixture() {
        frame::InstallFrame(rt);
        data::InstallData(rt);
        InstallWorld(rt);
        auto& links = MapManagerLinks::Get();
        links.SetMapLoaded = [this] { ++mapLoadedCalls; };
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnDoneLoadMap, &loads);
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnDecorScoreChanged,
                                                                                    &scoreJournal);
        // The ad hub: the player class's row of the advert rules, and the adverts watched per placement.
        links.GetAdsSettings = [this] {
            const auto& rows = classes.adsSettingsCollection;
            return classify >= 0 && size_t(classify) < rows.size() ? rows[size_t(classify)] : data::AdsSettings{};
        };
        links.GetAdsCount = [this](const std::string& adsName) {
            auto it = adsWatched.find(adsName);
            return it == adsWatched.end() ? 0 : it->second;
        };
        data::PlayerInfoAnalytics::Get().SetUserProperty = [this](const std::string& n, const std::string& v) {
            userProperties.push_back({n, v});
        };
    }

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

    json ZoneTable() const {
        std::map<int, json> cells;
        const int h = int(rows.size());
        for (int r = 0; r < h; ++r)
            for (int col = 0; col < int(rows[size_t(r)].size()); ++col) {
                const char ch = rows[size_t(r)][size_t(col)];
                if (ch >= '0' && ch <= '9') cells[ch - '0'].push_back({{"x", col}, {"y", h - 1 - r}});
            }
        json zonesJson = json::array();
        for (auto& [id, list] : cells) zonesJson.push_back({{"zoneId", id}, {"positionsWithin", list}});
        json table = layout;
        table["mapId"] = map->id;
        table["zones"] = zonesJson;
        return table;
    }

    json SceneDocument() const {
        json tiles = json::array();
        const int h = int(rows.size());
        for (int r = 0; r < h; ++r)
            for (int col = 0; col < int(rows[size_t(r)].size()); ++col)
                if (rows[size_t(r)][size_t(col)] != ' ') tiles.push_back({{"cell", {col, h - 1 - r}}, {"tile", "buildable"}});
        auto layer = [](const std::string& name, json children = json::array(), json fields = json::object()) {
            return json{{"name", name},
                        {"components", json::array({{{"type", "TileLayer"}, {"fields", fields}}})},
                        {"children", children}};
        };
        json gridFields = {{"buildableTileMap", "Buildable"}, {"tempTileMap", "Temp"}, {"cloudTileMap", "Cloud"},
                           {"prefabTileMap", "Prefab"}, {"baseBuilding", "baseBuilding"}, {"buildableTile", "buildable"},
                           {"greenTile", "green"}, {"redTile", "red"}};
        json children = json::array({layer("Buildable", json::array(), {{"tiles", tiles}}), layer("Temp"),
                                     layer("Cloud", clouds), layer("Prefab", prefabs),
                                     {{"name", "baseBuilding"}, {"children", buildings}}});
        if (withFarmBase) {
            gridFields["baseFarm"] = "baseFarm";
            children.push_back({{"name", "baseFarm"}, {"children", plots}});
        }
        json grid = {{"name", "Grid"},
                     {"components", json::array({{{"type", "GridLayout"}, {"fields", {{"layout", "Rectangle"}, {"cellSize", {1, 1, 1}}}}},
                                                 {{"type", "GridBuildSystem"}, {"fields", gridFields}},
                                                 {{"type", "IsometricPathFinding"}},
                                                 {{"type", "BuildingManager"}}})},
                     {"children", children}};
        json objects = json::array({grid});
        for (auto& r : roots) objects.push_back(r);
        objects.push_back({{"name", "MapManager"},
                           {"components", json::array({{{"type", "MapManager"}, {"fields", {{"musicClip", "bgm_test"}}}}})}});
        objects.push_back({{"name", "CloudManager"}, {"components", json::array({{{"type", "CloudManager"}}})}});
        return {{"objects", objects}};
    }

    // Loads the island scene; the map manager is created at once and starts on the next frame.
    MapManager* Load() {
        frame::PlayerPrefController::SetCurrentMap(map->id);
        rt.assets().Set(data::ConfigZone::GetZoneAssetKey(map->id), ZoneTable().dump());
        rt.assets().Set(std::string("scenes/") + SCENE, SceneDocument().dump());
        map->UpdateDictionary();
        loadedAt = rt.time().unscaledTime;
        if (!rt.scenes().LoadScene(SCENE)) return nullptr;
        return MapManager::Instance();
    }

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
