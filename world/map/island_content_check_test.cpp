// The shipped island scenes and map-object templates against the design tables: every object on a
// buildable zone cell, every id in its table, a template per id, one cloud per cell. The islands carry
// the characters too, so the headless load of each lives with the map objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "isle/source_dir.h"
#include "world/map/island_fixture.h"

using namespace isle::world;
using namespace isle::world::testing;
namespace fs = std::filesystem;

namespace {

// A file that can't be read is parsed as empty text, so the file name is not reported from here.
json Read(const fs::path& p) {
    return isle::engine::ParseJsonText(isle::engine::ReadFile(p).value_or(""));
}

// The content is read from the source tree, so the checks see the files as they are edited there.
const fs::path CONTENT = fs::path(ISLE_SOURCE_DIR) / "content";

// A row without an id throws and so fails the calling test; repeated ids fall together in the set.
std::set<std::string> TableIds(const std::string& table) {
    std::set<std::string> ids;
    for (const auto& row : Read(CONTENT / "Config" / (table + ".json"))) ids.insert(row.at("id").get<std::string>());
    return ids;
}

// The cell under a world point of the default isometric layout (1 x 0.5).
Cell CellOf(const json& position) {
    // Undoes the layout, where x grows by 0.5 per cell across and y by 0.25. Point (0.5, 1.0)
    // gives u 1 and v 4, so 2.5 and 1.5, which is cell 2,1. Floor is needed for negative values:
    // -0.5 belongs to cell -1, while a plain cast would give 0.
    const double u = position[0].get<double>() / 0.5, v = position[1].get<double>() / 0.25;
    return {int32_t(std::floor((u + v) * 0.5)), int32_t(std::floor((v - u) * 0.5))};
}

// Visits the parent before its children. A return inside fn ends the work on that object alone;
// its children are still visited.
void Walk(const json& o, const std::function<void(const json&)>& fn) {
    fn(o);
    if (o.contains("children"))
        for (const auto& c : o["children"]) Walk(c, fn);
}

// Gives the first match, and an empty string when the component or the field is missing, so
// callers can't tell these cases apart. A field that is not a string throws.
std::string FieldOf(const json& o, const std::string& type, const std::string& field) {
    for (const auto& c : o.value("components", json::array()))
        if (c.at("type") == type && c.contains("fields") && c["fields"].contains(field))
            return c["fields"][field].get<std::string>();
    return {};
}

bool Has(const json& o, const std::string& type) {
    for (const auto& c : o.value("components", json::array()))
        if (c.at("type") == type) return true;
    return false;
}

// The building kinds a template or scene object may carry (content/README.md).
const std::set<std::string> BUILDING_KINDS = {
    "CookingBuilding",    "CraftingBuilding",  "SalvageBuilding",      "EnergyBuilding",        "EnergyTradeBuilding",
    "SingleRewardBuilding", "WishingBuilding", "OrderBoardBuilding",   "SkyTradeBuilding",      "FishingBuilding",
    "FishStallBuilding",  "StorageBuilding",   "NonFunctionalBuilding", "Obstacle",              "DecorBuilding"};

// The one building kind a template or scene object carries, or "" (also for two).
std::string KindOf(const json& o) {
    std::string kind;
    int n = 0;
    // Components are counted, not distinct names, so the same kind twice on one object also gives
    // an empty result.
    for (const auto& c : o.value("components", json::array()))
        if (BUILDING_KINDS.count(c.at("type").get<std::string>())) kind = c.at("type"), ++n;
    return n == 1 ? kind : "";
}

// The templates are read first to learn the kind of each id; the scene objects are then compared
// with them.
TEST(IslandContent, EveryBuildingTemplateCarriesOneKindAndTheScenesAgree) {
    std::map<std::string, std::string> kinds;
    for (const auto& id : TableIds("ConfigBuildings")) {
        if (id == "b_0_1") continue;  // the plots' template
        const json t = Read(CONTENT / "templates" / (id + ".json"));
        kinds[id] = KindOf(t);
        EXPECT_FALSE(kinds[id].empty()) << id << " carries no single building kind";
    }
    // The islands are listed by hand, here and in the scene test below; a new one has to be added
    // to both.
    for (int mapId : {0, 1, 2, 3}) {
        const json scene = Read(CONTENT / "scenes" / ("MAP_" + std::to_string(mapId) + ".json"));
        for (const auto& root : scene["objects"])
            Walk(root, [&](const json& o) {
                if (Has(o, "BuildingObject")) ADD_FAILURE() << o["name"] << " is a building without a kind";
                const std::string kind = KindOf(o);
                if (!kind.empty()) {
                    // An unknown id makes an empty entry in the map, which can't equal the kind
                    // found, so the check fails for it as well.
                    EXPECT_EQ(kind, kinds[FieldOf(o, kind, "id")]) << o["name"];
                }
            });
    }
}

TEST(IslandContent, EveryKindHasATemplateOfItsId) {
    // These two ids are required on top of those from the four tables.
    std::set<std::string> keys = {"b_0_1", "r_011"};
    for (const char* table : {"ConfigBuildings", "ConfigAnimals", "ConfigTrees", "ConfigDecorations"})
        for (const auto& id : TableIds(table)) keys.insert(id);
    for (const auto& key : keys) {
        const fs::path file = CONTENT / "templates" / (key + ".json");
        // Stops the test at the first missing template, as there would be nothing to read the name
        // from.
        ASSERT_TRUE(fs::exists(file)) << key;
        const json t = Read(file);
        EXPECT_EQ(t.at("name"), key);
    }
}

// Works in two passes per island. The first gathers the tiles and decoration areas, the second
// checks the objects against them and collects names and bridge ids, and the checks after it use
// what was collected.
TEST(IslandContent, SceneObjectsStandOnBuildableZoneCellsWithKnownIdsAndOneCloudPerCell) {
    const auto buildings = TableIds("ConfigBuildings"), resources = TableIds("ConfigResources"),
               decorations = TableIds("ConfigDecorations"), bridges = TableIds("ConfigBridges");
    const json classes = Read(CONTENT / "player_classify_data.json");
    const json clips = Read(CONTENT / "audio_clips.json");
    for (int mapId : {0, 1, 2, 3}) {
        SCOPED_TRACE("MAP_" + std::to_string(mapId));
        const json table = Read(CONTENT / ("MAPCONFIG_" + std::to_string(mapId) + ".json"));
        std::map<Cell, int> zones;
        // A cell listed in two zones keeps the later zone; the overlap itself is not reported.
        for (const auto& z : table["zones"])
            for (const auto& c : z["positionsWithin"]) zones[{c["x"].get<int>(), c["y"].get<int>()}] = z["zoneId"].get<int>();
        const json scene = Read(CONTENT / "scenes" / ("MAP_" + std::to_string(mapId) + ".json"));
        std::set<Cell> tiles, taken, cloudCells;
        std::set<std::string> bridgeIds, decorationNames;
        std::vector<json> areas;
        int clouds = 0, adMinerals = 0;
        std::string music;
        // A pass of its own, because the Buildable layer may come after objects in the file that
        // are checked against its tiles.
        for (const auto& root : scene["objects"]) {
            // Looked up on root objects alone. A manager placed deeper leaves the music name empty
            // for the clip check at the end.
            if (Has(root, "MapManager")) music = FieldOf(root, "MapManager", "musicClip");
            Walk(root, [&](const json& o) {
                if (Has(o, "DecorArea")) areas.push_back(o);
                // The tile layer must be the first component of the Buildable object.
                if (o.value("name", "") == "Buildable")
                    for (const auto& t : o["components"][0]["fields"]["tiles"]) tiles.insert({t["cell"][0], t["cell"][1]});
            });
        }
        // Checked one way: a tile may lie outside the zones, but a zone cell needs a tile.
        for (const auto& [cell, zone] : zones) EXPECT_TRUE(tiles.count(cell)) << "zone cell without a tile";
        for (const auto& root : scene["objects"])
            Walk(root, [&](const json& o) {
                if (Has(o, "Cloud")) {
                    ++clouds;
                    // The position is used as written, with no parent offset added; the other
                    // objects below are treated the same way.
                    const Cell c = CellOf(o["position"]);
                    // CloudManager indexes one cloud per cell, so of two clouds on a cell one
                    // could not be lifted.
                    EXPECT_TRUE(cloudCells.insert(c).second) << "two clouds on " << c.x << "," << c.y;
                    // Leaves before the zone and sharing checks, so a cloud may lie off the zones
                    // or over another object.
                    return;
                }
                std::string id, type;
                for (const char* t : {"Mineral", "Decoration", "Bridge", "Farm"})
                    if (Has(o, t)) type = t;
                // A building kind takes precedence over the four plain types.
                if (const std::string kind = KindOf(o); !kind.empty()) type = kind;
                // Objects of other types, such as layers and managers, have no cell to check.
                if (type.empty()) return;
                const Cell c = CellOf(o["position"]);
                EXPECT_TRUE(zones.count(c) && tiles.count(c)) << o["name"] << " stands off the buildable zone cells";
                EXPECT_TRUE(taken.insert(c).second) << o["name"] << " shares its cell";
                // A Farm gets its cell checked too, but its id is not looked up in a table.
                id = FieldOf(o, type, "id");
                if (BUILDING_KINDS.count(type)) {
                    EXPECT_TRUE(buildings.count(id)) << id;
                }
                if (type == "Mineral") {
                    EXPECT_TRUE(resources.count(id)) << id;
                }
                if (type == "Decoration") {
                    EXPECT_TRUE(decorations.count(id)) << id;
                    decorationNames.insert(o["name"].get<std::string>());
                }
                if (type == "Bridge") {
                    EXPECT_TRUE(bridges.count(id)) << id;
                    bridgeIds.insert(id);
                }
                if (const std::string ad = FieldOf(o, "MineralAds", "adsName"); !ad.empty()) {
                    ++adMinerals;
                    // The advert rules are chosen by player class, so the name must stand in the
                    // group of every class; one group without it fails.
                    for (const auto& group : classes["adsSettingsCollection"]) {
                        bool listed = false;
                        for (const auto& s : group["adsSettings"]) listed = listed || s["adsName"] == ad;
                        EXPECT_TRUE(listed) << ad << " is missing from a player class";
                    }
                }
            });
        // A scene without clouds or advert minerals would pass the loops above unnoticed.
        EXPECT_GT(clouds, 0);
        EXPECT_GT(adMinerals, 0);
        // A closed zone opens by its bridge or, without one, by its decoration area: the zone test asks
        // the area, whose gate and decorations are the scene's own.
        std::set<int> gatedZones;
        for (const json& area : areas) {
            json fields;
            for (const auto& c : area["components"])
                if (c["type"] == "DecorArea") fields = c.value("fields", json::object());
            // An area without a zone id counts as zone -1, so it opens no real zone and two such
            // areas clash.
            const int zone = fields.value("zoneId", -1);
            EXPECT_TRUE(gatedZones.insert(zone).second) << "two decoration areas for zone " << zone;
            if (fields.contains("gate")) {
                // Gate and decorations are given by scene object name, not by table id.
                EXPECT_TRUE(decorationNames.count(fields["gate"].get<std::string>())) << fields["gate"];
            }
            for (const auto& name : fields.value("decorations", json::array()))
                EXPECT_TRUE(decorationNames.count(name.get<std::string>())) << name;
        }
        std::set<int> zoneIds;
        for (const auto& [cell, zone] : zones) zoneIds.insert(zone);
        // Zone 0 needs no opening. For the others the bridge id is built from map and zone: zone 3
        // of map 1 needs br_1_3 or an area.
        for (int zone : zoneIds)
            if (zone != 0) {
                EXPECT_TRUE(bridgeIds.count("br_" + std::to_string(mapId) + "_" + std::to_string(zone)) || gatedZones.count(zone))
                    << "zone " << zone << " has neither a bridge nor a decoration area";
            }
        bool known = false;
        for (const auto& row : clips["Items"]) known = known || row["clip"] == music;
        EXPECT_TRUE(known) << "music " << music << " has no clip length";
    }
}

}  // namespace
