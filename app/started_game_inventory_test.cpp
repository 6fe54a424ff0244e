// What the game's code looks up, read against the started game on each shipped island: every field of
// every hook struct, every popup kind's template, every controller reached through Instance(), every
// seam of no-op defaults, every component type the scene and template documents name. Anything missing must stand on not_built.txt
// under the unbuilt part that will provide it; an entry the game does provide fails as well.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "app/returning_island_fixture.h"
#include "app/started_island.h"
#include "app/startup.h"
#include "app/tap_script.h"
#include "engine/scene.h"
#include "frame/popup/base_popup.h"
#include "started_game_lookups.inc"

namespace isle::app {
namespace {

namespace fs = std::filesystem;

// A hook is filled when it can be called or points somewhere; other fields are state, not lookups.
template <class F>
std::optional<bool> Filled(const std::function<F>& f) {
    return static_cast<bool>(f);
}
template <class T>
std::optional<bool> Filled(const std::unique_ptr<T>& p) {
    return p != nullptr;
}
template <class T>
std::optional<bool> Filled(const std::shared_ptr<T>& p) {
    return p != nullptr;
}
template <class T>
std::optional<bool> Filled(T* p) {
    return p != nullptr;
}
template <class T>
std::optional<bool> Filled(const T&) {
    return std::nullopt;
}

const std::set<std::string> SUBSYSTEMS = {"shop", "events", "cloud", "social", "analytics", "store"};

// name -> subsystem; a malformed line is a failure of its own.
std::map<std::string, std::string> NotBuiltList() {
    std::ifstream in(fs::path(ISLE_APP_SOURCE) / "not_built.txt");
    EXPECT_TRUE(in) << "app/not_built.txt is missing";
    std::map<std::string, std::string> list;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string subsystem, name, word;
        if (!(words >> subsystem)) continue;
        while (words >> word) name += (name.empty() ? "" : " ") + word;
        if (name.empty() || !SUBSYSTEMS.count(subsystem)) {
            ADD_FAILURE() << "not_built.txt line " << number << " is not '<shop|events|cloud|social|analytics|store> <name>': "
                          << line;
            continue;
        }
        EXPECT_TRUE(list.emplace(name, subsystem).second) << "not_built.txt lists " << name << " twice";
    }
    return list;
}

void ComponentTypes(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        if (auto c = node.find("components"); c != node.end() && c->is_array())
            for (const auto& component : *c)
                if (component.is_object() && component.contains("type") && component["type"].is_string())
                    out.insert(component["type"].get<std::string>());
        for (const auto& [key, value] : node.items()) ComponentTypes(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) ComponentTypes(value, out);
    }
}

// Every name the code or the documents look up, and whether the started game provides it.
std::map<std::string, bool> Inventory() {
    std::map<std::string, bool> seen;
#define ISLE_HOOK(name, field)                                          \
    if (auto filled = Filled(field)) seen[name] = *filled;
    ISLE_HOOK_FIELDS(ISLE_HOOK)
#undef ISLE_HOOK
    auto& templates = frame::PopupRegistry::Get().templates;
#define ISLE_POPUP(name, type) \
    seen["template " name] = templates.count(typeid(type)) && type::Instance() != nullptr;
    ISLE_POPUPS(ISLE_POPUP)
#undef ISLE_POPUP
#define ISLE_INSTANCE(name, type) seen["instance " name] = type::Instance() != nullptr;
    ISLE_INSTANCES(ISLE_INSTANCE)
#undef ISLE_INSTANCE
    // A seam still holding its no-op default is one nobody filled.
#define ISLE_SEAM(name, type) seen["seam " name] = typeid(type::Get()) != typeid(type);
    ISLE_SEAMS(ISLE_SEAM)
#undef ISLE_SEAM
    std::set<std::string> types;
    const fs::path content = fs::path(ISLE_APP_SOURCE) / ".." / "content";
    for (const char* folder : {"scenes", "templates"})
        for (const auto& file : fs::directory_iterator(content / folder)) {
            ComponentTypes(engine::ParseJsonText(engine::ReadFile(file.path()).value_or(""), false), types);
        }
    for (const auto& type : types) seen["component " + type] = engine::ComponentRegistry::Has(type);
    return seen;
}

// The failures of one started island against the list: missing and unlisted, listed but provided.
std::vector<std::string> Mismatches(const std::map<std::string, bool>& seen,
                                    const std::map<std::string, std::string>& list) {
    std::vector<std::string> out;
    for (const auto& [name, provided] : seen) {
        bool listed = list.count(name) > 0;
        if (!provided && !listed) out.push_back(name + " is missing from the started game");
        if (provided && listed) out.push_back(name + " is provided now: take it off not_built.txt");
    }
    for (const auto& [name, subsystem] : list)
        if (!seen.count(name)) out.push_back(name + " (" + subsystem + ") on not_built.txt is looked up nowhere");
    return out;
}

struct StartedGameInventory : ReturningIslandTest {
    StartedGameInventory() : ReturningIslandTest("isle-inventory", true) {}
};

TEST_F(StartedGameInventory, EveryLookupOnEachShippedIslandIsProvidedOrWaitsOnTheNotBuiltList) {
    const auto list = NotBuiltList();
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int island : {0, 1}) {
        SCOPED_TRACE("island " + std::to_string(island));
        if (island != 0) {
            std::string error;
            auto travel = TapScript::Parse("travel " + std::to_string(island) + "\n", error);
            ASSERT_NE(travel, nullptr) << error;
            bool done = false;
            for (int i = 0; i < 60 * 120 && !done; ++i) {
                done = travel->Step(*rt);
                if (!done) rt->Step(1.0f / 60);
            }
            ASSERT_TRUE(done && !travel->failed()) << StatusLine(*rt);
            rt->StepFor(1.0f);
        }
        std::string report;
        for (const auto& line : Mismatches(Inventory(), list)) report += "\n  " + line;
        EXPECT_TRUE(report.empty()) << report;
    }
}

}  // namespace
}  // namespace isle::app
