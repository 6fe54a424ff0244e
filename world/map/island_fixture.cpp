// Compiled once for every test program that uses the fixture, not once per test source.
#include "world/map/island_fixture.h"

namespace isle::world::testing {

// The frame, data and world are installed first, and the test's own functions are assigned after
// them, so these are the ones left in place. They capture the fixture and must not be called once
// it is gone.
IslandFixture::IslandFixture() {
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
        // A class below zero or past the last row gets default settings, so a test may leave the
        // rows empty.
        return classify >= 0 && size_t(classify) < rows.size() ? rows[size_t(classify)] : data::AdsSettings{};
    };
    links.GetAdsCount = [this](const std::string& adsName) {
        auto it = adsWatched.find(adsName);
        // A placement not in the map counts as zero watched.
        return it == adsWatched.end() ? 0 : it->second;
    };
    data::PlayerInfoAnalytics::Get().SetUserProperty = [this](const std::string& n, const std::string& v) {
        userProperties.push_back({n, v});
    };
}

// Turns the drawn rows into zones. Row 0 is the top, so y is flipped: with 20 rows, row 0 is y 19
// and row 19 is y 0. Each digit is its own zone id, which limits a drawing to zones 0 to 9.
json IslandFixture::ZoneTable() const {
    std::map<int, json> cells;
    const int h = int(rows.size());
    for (int r = 0; r < h; ++r)
        for (int col = 0; col < int(rows[size_t(r)].size()); ++col) {
            const char ch = rows[size_t(r)][size_t(col)];
            if (ch >= '0' && ch <= '9') cells[ch - '0'].push_back({{"x", col}, {"y", h - 1 - r}});
        }
    json zonesJson = json::array();
    for (auto& [id, list] : cells) zonesJson.push_back({{"zoneId", id}, {"positionsWithin", list}});
    // Starts from the test's layout; mapId and zones are then set over whatever it holds under
    // those names.
    json table = layout;
    table["mapId"] = map->id;
    table["zones"] = zonesJson;
    return table;
}

// Builds the scene from the lists the test filled. Its row flip must match ZoneTable, or zones and
// tiles would part.
json IslandFixture::SceneDocument() const {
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
    // These values are the names of the objects built below, so a rename has to be made in both
    // places.
    json gridFields = {{"buildableTileMap", "Buildable"}, {"tempTileMap", "Temp"}, {"cloudTileMap", "Cloud"},
                       {"prefabTileMap", "Prefab"}, {"baseBuilding", "baseBuilding"}, {"buildableTile", "buildable"},
                       {"greenTile", "green"}, {"redTile", "red"}};
    json children = json::array({layer("Buildable", json::array(), {{"tiles", tiles}}), layer("Temp"),
                                 layer("Cloud", clouds), layer("Prefab", prefabs),
                                 {{"name", "baseBuilding"}, {"children", buildings}}});
    // Without the farm base the plots a test added are left out too.
    if (withFarmBase) {
        gridFields["baseFarm"] = "baseFarm";
        children.push_back({{"name", "baseFarm"}, {"children", plots}});
    }
    // Square cells of size 1 match At, which puts an object at the middle of its cell: cell 4,4
    // stands at 4.5,4.5.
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

// The current map, the zone table and the scene text must be in place before LoadScene, as
// enabling the scene's objects already reads the island.
MapManager* IslandFixture::Load() {
    frame::PlayerPrefController::SetCurrentMap(map->id);
    rt.assets().Set(data::ConfigZone::GetZoneAssetKey(map->id), ZoneTable().dump());
    rt.assets().Set(std::string("scenes/") + SCENE, SceneDocument().dump());
    // Indexes the saved states before the clouds look for theirs; otherwise a cloud would make a
    // second state for its cell.
    map->UpdateDictionary();
    // Taken before the load, so LoadedAfter includes the time of loading.
    loadedAt = rt.time().unscaledTime;
    if (!rt.scenes().LoadScene(SCENE)) return nullptr;
    return MapManager::Instance();
}

}  // namespace isle::world::testing
