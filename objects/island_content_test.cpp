// The shipped islands as the map objects see them: every placed and successor resource has its
// template, every resource row pays a set for every roll, advert minerals cost an advert of nothing,
// each island carries its characters, and each loads headless on the real tables without an error line.
#include <gtest/gtest.h>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/scene.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "isle/source_dir.h"
#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;
namespace fs = std::filesystem;

namespace {

// Holds the content directory of the source tree against what the code asks of it. The first test
// reads tables, scenes and templates as plain JSON and follows resources to their successors; the
// second runs both islands in the engine; the last compares animators and skeletons with the clip
// table. Walk, Component and Field do the JSON reading for the first and last tests. Failures
// carry the id, map or file name, so they point at the content concerned.
const fs::path CONTENT = fs::path(ISLE_SOURCE_DIR) / "content";

json Read(const fs::path& p) {
    return engine::ParseJsonText(engine::ReadFile(p).value_or(""));
}

// Depth first, the object itself before its children; an object without "children" is a leaf.
void Walk(const json& o, const std::function<void(const json&)>& fn) {
    fn(o);
    if (o.contains("children"))
        for (const auto& c : o.at("children")) Walk(c, fn);
}

// The result points into the document passed in, so that document must outlive it. With several
// components of one type the first is returned.
const json* Component(const json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const auto& c : o.at("components"))
        if (c.at("type") == type) return &c;
    return nullptr;
}

// Takes null, so it can be wrapped straight around Component; a missing component, "fields" or
// entry reads as an empty string.
std::string Field(const json* component, const char* field) {
    return component && component->contains("fields") ? component->at("fields").value(field, std::string()) : std::string();
}

}  // namespace

TEST(ShippedResources, EveryPlacedOrSuccessorResourceHasItsTemplateAndEveryRollASet) {
    std::map<std::string, data::ResourceData> rows;
    // Keyed by id: when two rows share an id, the later one replaces the earlier.
    for (const auto& row : Read(CONTENT / "Config" / "ConfigResources.json")) rows[row.at("id")] = row.get<data::ResourceData>();
    for (const auto& [id, row] : rows) {
        // Tries the rolls 0 to 99 one by one, so a gap in a row's reward sets fails with the exact
        // roll that pays nothing.
        for (int roll = 0; roll < 100; ++roll) EXPECT_NE(Mineral::RewardSetFor(row, roll), nullptr) << id << " roll " << roll;
        if (!row.spawn.empty()) {
            EXPECT_TRUE(rows.count(row.spawn)) << id << " spawns the unknown " << row.spawn;
        }
    }
    // Starts as the ids placed in the scenes and grows below by their successors. A set, since one
    // resource is usually placed many times.
    std::set<std::string> ids;
    for (int mapId : {0, 1}) {
        int characters = 0;
        const json scene = Read(CONTENT / "scenes" / ("MAP_" + std::to_string(mapId) + ".json"));
        for (const auto& root : scene["objects"])
            Walk(root, [&](const json& o) {
                if (const json* m = Component(o, "Mineral")) ids.insert(Field(m, "id"));
                // One object counts once, whichever of the two components it carries.
                if (Component(o, "Character") || Component(o, "CharacterGrayson")) ++characters;
            });
        EXPECT_GE(characters, 4) << "MAP_" << mapId;
    }
    // Follows successors wave by wave: if a spawns b and b spawns c, the waves are {a}, {b}, {c}
    // and then an empty one, which ends the loop. Ids join a new wave just when the insert adds
    // them, so resources that spawn each other in a circle do not loop for ever.
    for (std::set<std::string> next = ids; !next.empty();) {
        std::set<std::string> more;
        for (const auto& id : next)
            if (rows.count(id) && !rows[id].spawn.empty() && ids.insert(rows[id].spawn).second) more.insert(rows[id].spawn);
        next = more;
    }
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        // Ends the test at the first id without a row. The lookups with rows[id] below rely on it,
        // because operator[] would quietly create a blank row.
        ASSERT_TRUE(rows.count(id));
        const fs::path file = CONTENT / "templates" / (id + ".json");
        ASSERT_TRUE(fs::exists(file));
        const json t = Read(file);
        EXPECT_EQ(Field(Component(t, "Mineral"), "id"), id);
        const bool ads = Component(t, "MineralAds") != nullptr;
        // Compared as booleans, so it fails both ways: an advert component on a resource with
        // another cost, and an advert cost on a template without the component.
        EXPECT_EQ(ads, rows[id].cost.id == Mineral::ADS_COST);
        if (ads) {
            EXPECT_EQ(rows[id].cost.countValue, 0) << "nobody owns an advert: the reserve check compares with 0";
        }
    }
}

// Puts the shipped config tables into the fixture's table source under their asset names. The
// directory listing supplies the names, so a new config file is picked up without a change here;
// each must also be found by the runtime's assets, as the result is dereferenced.
struct ShippedIsland : HarvestFixture {
    ShippedIsland() {
        for (const auto& entry : fs::directory_iterator(CONTENT / "Config"))
            tables->assets["Config/" + entry.path().stem().string()] = *rt.assets().Get("Config/" + entry.path().stem().string());
    }
};

TEST_F(ShippedIsland, EachIslandLoadsHeadlessWithoutAnErrorLine) {
    LoadPacks();  // the bombs read theirs
    characterWrapper.Initialize(gameData);
    auto resources = std::make_unique<data::ConfigWrapperResource>();
    resources->LoadConfig(data::MakeFakeSource(tables));
    configs.push_back(std::move(resources));
    // Both islands load in the same runtime, so the second pass also runs on whatever the first
    // left behind.
    for (int mapId : {1, 0}) {
        SCOPED_TRACE(mapId);
        auto island = std::make_shared<data::MapState>();
        island->id = mapId;
        data.maps.push_back(island);
        data::testing::StateWrapperFixture::Open(island);
        frame::PlayerPrefController::SetCurrentMap(mapId);
        // Cleared for each island, so that the single load expected below is this island's own.
        loads.at.clear();
        // A fresh capture per pass, opened after the state is set up: it covers the scene load and
        // the frames stepped after it.
        engine::LogCapture log;
        // The fixture's own MAP_1 is an empty built scene: the shipped document goes by another name.
        const std::string name = "SHIPPED_MAP_" + std::to_string(mapId);
        rt.assets().Set("scenes/" + name, engine::WithoutUnregisteredObjects(*rt.assets().Get("scenes/MAP_" + std::to_string(mapId))));
        ASSERT_NE(rt.scenes().LoadScene(name), nullptr);
        // Steps 1.5 s of game time in 0.1 s frames before anything is checked, which gives work
        // put off to later frames its turn.
        rt.StepFor(1.5f, 0.1f);
        world::MapManager* m = world::MapManager::Instance();
        // Fatal, unlike most checks here, because the lines below go through the pointer.
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->HasLoadMap);
        EXPECT_EQ(loads.at.size(), 1u);
        EXPECT_FALSE(m->GetAllBuildingOnMap().empty());
        EXPECT_FALSE(m->GetAllMinerals().empty());
        EXPECT_GT(m->GetFarmCount(), 0);
        EXPECT_GT(world::CloudManager::Instance()->cloudDict.size(), 0u);
        ASSERT_NE(CharacterController::Instance(), nullptr);
        EXPECT_NE(CharacterController::Instance()->GetCharacter(CharacterName::Amelia), nullptr);
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        // Warnings fail the island just as errors do.
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    }
}

namespace {
// Every animator and skeleton the shipped scenes and templates carry names its entry of the clip table,
// and the table has a clip for every state they declare and for every animation the characters play;
// the harvest states raise "start_farm" within their clip.
TEST(ShippedClips, EveryShippedAnimatorAndSkeletonHasItsClipsAndTheHarvestStatesTheirEvent) {
    engine::Runtime rt;
    // Opened before the table is fetched, so that lines logged while it is read here are caught.
    engine::LogCapture log;
    const engine::AnimationClips& table = engine::AnimationClips::Get();
    EXPECT_FALSE(log.Contains("AnimationClips")) << "the shipped table reads whole";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(CONTENT / "templates")) files.push_back(e.path());
    for (int mapId : {0, 1}) files.push_back(CONTENT / "scenes" / ("MAP_" + std::to_string(mapId) + ".json"));
    std::set<std::string> controllers;
    for (const fs::path& file : files) {
        const json doc = Read(file);
        std::vector<json> roots;
        // A scene lists its roots under "objects"; a template is itself the one root.
        if (doc.contains("objects")) roots.assign(doc["objects"].begin(), doc["objects"].end());
        else roots.push_back(doc);
        for (const json& root : roots)
            Walk(root, [&](const json& o) {
                const std::string where = file.filename().string() + ": " + o.value("name", "?");
                if (const json* a = Component(o, "Animator")) {
                    const json fields = a->value("fields", json::object());
                    const std::string name = fields.value("controller", "");
                    const engine::AnimatorControllerClips* c = table.Controller(name);
                    // A fatal check inside the lambda leaves just the lambda: the rest of this
                    // object is skipped, while the walk goes on with the next one.
                    ASSERT_NE(c, nullptr) << where << " names no controller of the clip table";
                    controllers.insert(name);
                    // A state is written either as a bare string or as an object with a "name";
                    // both forms are accepted.
                    for (const json& s : fields.value("states", json::array()))
                        EXPECT_NE(c->Find(s.is_string() ? s.get<std::string>() : s.value("name", "")), nullptr) << where << " " << s;
                }
                for (const char* type : {"SkeletonGraphic", "SkeletonAnimation"}) {
                    if (const json* s = Component(o, type)) {
                        EXPECT_NE(table.Skeleton(s->value("fields", json::object()).value("skeleton", "")), nullptr)
                            << where << " names no skeleton of the clip table";
                    }
                }
            });
    }
    // Keeps the scan honest: had it met no animators at all, the checks above would have passed
    // without testing anything.
    EXPECT_TRUE(controllers.count("Character"));
    const engine::AnimatorControllerClips* character = table.Controller("Character");
    ASSERT_NE(character, nullptr);
    // Counts through the enum from 0 up to this last value, so an animation added after
    // FishingEndWithoutFish is covered once the bound moves with it.
    for (int i = 0; i <= int(PlayerAnimation::FishingEndWithoutFish); ++i) {
        const char* state = PlayerAnimationName(PlayerAnimation(i));
        const engine::AnimationClip* clip = character->Find(state);
        ASSERT_NE(clip, nullptr) << state;
        // Wrapped in std::string because comparing two const char* would compare addresses, not
        // text.
        const bool harvest = std::string(state) == "Mine" || std::string(state) == "Dig" || std::string(state) == "Chop" ||
                             std::string(state) == "Pick";
        // An equality, so it works both ways: the four harvest states must have "start_farm" as
        // their first event, and no other state may begin with it.
        EXPECT_EQ(!clip->events.empty() && clip->events.front().name == "start_farm", harvest) << state;
        // A looping clip can play on for ever; one that ends has to name the state that follows.
        if (!clip->loop) {
            EXPECT_NE(clip->next, "") << state << " ends in a state the character leaves";
        }
    }
}
}  // namespace
