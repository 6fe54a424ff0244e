/*
 * Turns the action names and JSON arguments of a step document into calls on TutorialHelper. TABLE
 * is the single source: a row gives a name, the kinds of its arguments, what its target is and the
 * call to make. Find picks the row whose name and kinds both fit, and checking, resolving and
 * running all go through it, so they agree on what is callable. ReadTutorialActions checks the
 * form while reading, ResolveTutorialTarget compares the named target with the loaded island and
 * the config tables, and RunTutorialAction makes the call. Adding an action means adding a row.
 */
#include "quests/tutorial/tutorial_action_list.h"

#include "data/config/config_wrapper_dialog.h"
#include "data/config/config_wrapper_map.h"
#include "engine/scene.h"
#include "quests/tutorial/tutorial_helper.h"
#include "world/map/map_manager.h"

namespace isle::quests {
namespace {
using nlohmann::json;

// Argument kinds, one letter each: s text, i whole number, f number, b switch, c grid cell [x, y],
// p world position [x, y] or [x, y, z].
bool IsKind(const json& v, char kind) {
    // Accepts an array of lo to hi numbers; with integral set, each of them must also be a whole
    // number.
    const auto numbers = [&](size_t lo, size_t hi, bool integral) {
        if (!v.is_array() || v.size() < lo || v.size() > hi) return false;
        for (const auto& n : v)
            if (integral ? !n.is_number_integer() : !n.is_number()) return false;
        return true;
    };
    switch (kind) {
        case 's': return v.is_string();
        // The JSON type decides, not the value: 3 is a whole number, but 3.0 is stored as a float
        // and is refused here. Kind f takes both.
        case 'i': return v.is_number_integer();
        case 'f': return v.is_number();
        case 'b': return v.is_boolean();
        // [3, 4] is a cell; [3.0, 4] and [3, 4, 0] are not.
        case 'c': return numbers(2, 2, true);
        case 'p': return numbers(2, 3, false);
    }
    // An unknown letter fits no value, so a row with a mistyped kind could never be found.
    return false;
}

// Cell and Position index without a check, and a const json does not guard against a missing
// element. They rely on IsKind having passed the value as c or p.
engine::Vec2Int Cell(const json& v) { return {v[0].get<int>(), v[1].get<int>()}; }
engine::Vec3 Position(const json& v) {
    // A two-number position gets z = 0: [1, 2] becomes (1, 2, 0).
    return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
}

// What an action names, checked against the island and the tables by the content check.
enum class Target { None, MapObject, Plot, Mineral, Dialog, Island };

// kinds holds one letter per argument, so its length is also the argument count, and an empty
// string means none. run reads its arguments unchecked and may be called only with a list that
// Matches has accepted.
struct Entry {
    const char* name;
    const char* kinds;
    Target target;
    void (*run)(TutorialHelper&, const json&);
};

using H = TutorialHelper;
// A name may have several rows when their kinds differ: FocusCamera takes a text id or a position,
// and the argument's type picks the row. If two rows of one name fitted the same arguments, the
// earlier one would win. The target must suit the kinds, because ResolveTutorialTarget reads the
// first argument by it: text for MapObject and Dialog, a cell for Mineral, a whole number for
// Island.
constexpr Entry TABLE[] = {
    {"FocusCamera", "s", Target::MapObject, [](H& h, const json& a) { h.FocusCamera(a[0].get<std::string>()); }},
    {"FocusCamera", "p", Target::None, [](H& h, const json& a) { h.FocusCameraAt(Position(a[0])); }},
    {"FocusFarmByIndex", "i", Target::Plot, [](H& h, const json& a) { h.FocusFarmByIndex(a[0].get<int>()); }},
    {"ZoomCamera", "f", Target::None, [](H& h, const json& a) { h.ZoomCamera(a[0].get<float>()); }},
    {"SetCameraPos", "p", Target::None, [](H& h, const json& a) { h.SetCameraPosAt(Position(a[0])); }},
    {"SetDialogActive", "b", Target::None, [](H& h, const json& a) { h.SetDialogActive(a[0].get<bool>()); }},
    {"ShowDialog", "s", Target::Dialog, [](H& h, const json& a) { h.ShowDialog(a[0].get<std::string>()); }},
    {"SetCompleteDialog", "s", Target::Dialog,
     [](H& h, const json& a) { h.SetCompleteDialog(a[0].get<std::string>()); }},
    {"SetUIActive", "b", Target::None, [](H& h, const json& a) { h.SetUIActive(a[0].get<bool>()); }},
    {"ShowUI", "", Target::None, [](H& h, const json&) { h.ShowUI(); }},
    {"ClickOutside", "", Target::None, [](H& h, const json&) { h.ClickOutside(); }},
    {"BlockScreen", "b", Target::None, [](H& h, const json& a) { h.BlockScreen(a[0].get<bool>()); }},
    {"ClickWhale", "", Target::None, [](H& h, const json&) { h.ClickWhale(); }},
    {"ClickMineral", "c", Target::Mineral, [](H& h, const json& a) { h.ClickMineralAt(Cell(a[0])); }},
    {"ClickBuilding", "s", Target::MapObject, [](H& h, const json& a) { h.ClickBuilding(a[0].get<std::string>()); }},
    {"ClickDecoration", "s", Target::MapObject,
     [](H& h, const json& a) { h.ClickDecoration(a[0].get<std::string>()); }},
    {"CompleteToolCraft", "s", Target::None,
     [](H& h, const json& a) { h.CompleteToolCraft(a[0].get<std::string>()); }},
    {"ReduceToolTimeRemain", "s", Target::None,
     [](H& h, const json& a) { h.ReduceToolTimeRemain(a[0].get<std::string>()); }},
    {"GoToMap", "i", Target::Island, [](H& h, const json& a) { h.GoToMap(a[0].get<int>()); }},
    {"MoveCharacter", "b", Target::None, [](H& h, const json& a) { h.MoveCharacter(a[0].get<bool>()); }},
    {"MoveCharacterWithDialog", "b", Target::None, [](H& h, const json& a) { h.MoveCharacterWithDialog(a[0].get<bool>()); }},
    {"SetPositionCharacter", "", Target::None, [](H& h, const json&) { h.SetPositionCharacter(); }},
    {"SetContentToFreeEnergyPos", "", Target::None, [](H& h, const json&) { h.SetContentToFreeEnergyPos(); }},
    {"SetContentToQuest", "", Target::None, [](H& h, const json&) { h.SetContentToQuest(); }},
    {"SetContentToHookPos", "", Target::None, [](H& h, const json&) { h.SetContentToHookPos(); }},
    {"SetContentToProgressFishing", "", Target::None, [](H& h, const json&) { h.SetContentToProgressFishing(); }},
    {"SetContentToGoldenPassPos", "", Target::None, [](H& h, const json&) { h.SetContentToGoldenPassPos(); }},
    {"OnClickFeedAnimal", "", Target::None, [](H& h, const json&) { h.OnClickFeedAnimal(); }},
    {"OnClickCollectEgg", "", Target::None, [](H& h, const json&) { h.OnClickCollectEgg(); }},
    {"OnClickUseProtein", "", Target::None, [](H& h, const json&) { h.OnClickUseProtein(); }},
    {"OnClickAddEnergy", "", Target::None, [](H& h, const json&) { h.OnClickAddEnergy(); }},
    {"OnClickMapPopup", "", Target::None, [](H& h, const json&) { h.OnClickMapPopup(); }},
    {"OnClickFreeEnergy", "", Target::None, [](H& h, const json&) { h.OnClickFreeEnergy(); }},
    {"OnClickQuest", "", Target::None, [](H& h, const json&) { h.OnClickQuest(); }},
    {"OnClickVisitRandom", "", Target::None, [](H& h, const json&) { h.OnClickVisitRandom(); }},
    {"OnClickBuildingIcon", "", Target::None, [](H& h, const json&) { h.OnClickBuildingIcon(); }},
    {"OnClickAnimalIcon", "", Target::None, [](H& h, const json&) { h.OnClickAnimalIcon(); }},
    {"OnClickYesMoveOBject", "", Target::None, [](H& h, const json&) { h.OnClickYesMoveOBject(); }},
    {"ClickSelectBait", "", Target::None, [](H& h, const json&) { h.ClickSelectBait(); }},
    {"ClickFishing", "", Target::None, [](H& h, const json&) { h.ClickFishing(); }},
    {"ClickStartFishing", "", Target::None, [](H& h, const json&) { h.ClickStartFishing(); }},
    {"ClickStartFishingTut", "", Target::None, [](H& h, const json&) { h.ClickStartFishingTut(); }},
    {"OnCompleteFishingTut", "", Target::None, [](H& h, const json&) { h.OnCompleteFishingTut(); }},
    {"OnClickTradeBoat", "", Target::None, [](H& h, const json&) { h.OnClickTradeBoat(); }},
    {"OnClickCompleteOrderTradeBoat", "", Target::None, [](H& h, const json&) { h.OnClickCompleteOrderTradeBoat(); }},
    {"OnClickSendTradeBoat", "", Target::None, [](H& h, const json&) { h.OnClickSendTradeBoat(); }},
    {"OnClickCompleteOrder", "", Target::None, [](H& h, const json&) { h.OnClickCompleteOrder(); }},
    {"OnClickCompleteTool", "", Target::None, [](H& h, const json&) { h.OnClickCompleteTool(); }},
    {"OnClickCompleteSalvage", "", Target::None, [](H& h, const json&) { h.OnClickCompleteSalvage(); }},
    {"OnClickEventPass", "", Target::None, [](H& h, const json&) { h.OnClickEventPass(); }},
    {"OnClickBuyPackEventPass", "", Target::None, [](H& h, const json&) { h.OnClickBuyPackEventPass(); }},
    {"SetContentToMapPos", "i", Target::None, [](H& h, const json& a) { h.SetContentToMapPos(a[0].get<int>()); }},
    {"SetContentToFishingPos", "i", Target::None, [](H& h, const json& a) { h.SetContentToFishingPos(a[0].get<int>()); }},
    {"SetContentToCookingPos", "i", Target::None, [](H& h, const json& a) { h.SetContentToCookingPos(a[0].get<int>()); }},
    {"OnClickUseFertilizer", "i", Target::None, [](H& h, const json& a) { h.OnClickUseFertilizer(a[0].get<int>()); }},
    {"ClickUpgrade", "i", Target::None, [](H& h, const json& a) { h.ClickUpgrade(a[0].get<int>()); }},
    {"ClickUpgradeDecoration", "i", Target::None, [](H& h, const json& a) { h.ClickUpgradeDecoration(a[0].get<int>()); }},
    {"OnClickOrderTradeBoat", "i", Target::None, [](H& h, const json& a) { h.OnClickOrderTradeBoat(a[0].get<int>()); }},
    {"OnClickCooking", "i", Target::None, [](H& h, const json& a) { h.OnClickCooking(a[0].get<int>()); }},
    {"MoveCharacterAndShơDialogID", "s", Target::Dialog, [](H& h, const json& a) { h.MoveCharacterAndShơDialogID(a[0].get<std::string>()); }},
    {"ReduceEnergyTime", "s", Target::MapObject, [](H& h, const json& a) { h.ReduceEnergyTime(a[0].get<std::string>()); }},
    {"ClickBuildHouse", "s", Target::None, [](H& h, const json& a) { h.ClickBuildHouse(a[0].get<std::string>()); }},
    {"OnClickSpawnBuilding", "s", Target::None, [](H& h, const json& a) { h.OnClickSpawnBuilding(a[0].get<std::string>()); }},
    {"OnClickSpawnAnimal", "s", Target::None, [](H& h, const json& a) { h.OnClickSpawnAnimal(a[0].get<std::string>()); }},
    {"CollectTool", "s", Target::MapObject, [](H& h, const json& a) { h.CollectTool(a[0].get<std::string>()); }},
    {"ActivateMineral", "c", Target::Mineral, [](H& h, const json& a) { h.ActivateMineralAt(Cell(a[0])); }},
};

// The count must be exact, so surplus arguments are refused as well: for kinds "b", [true] fits,
// while [] and [true, 1] do not.
bool Matches(const Entry& e, const json& args) {
    const std::string kinds = e.kinds;
    if (!args.is_array() || args.size() != kinds.size()) return false;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (!IsKind(args[i], kinds[i])) return false;
    return true;
}

// Returns a row of the static table, which stays valid for the whole run, or null when the name is
// unknown or no row of that name fits the arguments.
const Entry* Find(const TutorialAction& action) {
    for (const auto& e : TABLE)
        if (action.name == e.name && Matches(e, action.args)) return &e;
    return nullptr;
}

// Searching backwards from position 0 can match only at position 0, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// Arguments are written as JSON, so text keeps its quotes: ShowDialog("tt_a"),
// ClickMineral([3,4]). Arguments that are not a list are left out, giving empty brackets.
std::string DescribeTutorialAction(const TutorialAction& action) {
    std::string out = action.name + "(";
    if (action.args.is_array())
        for (size_t i = 0; i < action.args.size(); ++i) out += (i ? ", " : "") + action.args[i].dump();
    return out + ")";
}

std::string CheckTutorialAction(const TutorialAction& action) {
    if (Find(action)) return {};
    std::string forms;
    // Collects the forms the name does accept. FocusCamera with the argument 5 is reported as not
    // matching "(s) or (p)".
    for (const auto& e : TABLE)
        if (action.name == e.name) forms += std::string(forms.empty() ? "" : " or ") + "(" + e.kinds + ")";
    // No forms means no row has this name: even an action without arguments would have added "()".
    if (forms.empty()) return "unknown tutorial action " + action.name;
    return DescribeTutorialAction(action) + " does not match its arguments " + forms +
           " (s text, i whole number, f number, b switch, c cell, p position)";
}

void ReadTutorialActions(const json& fields, const char* key, TutorialActionList& out) {
    if (!fields.is_object()) throw engine::FieldError("fields must be an object");
    auto it = fields.find(key);
    if (it == fields.end()) return;
    if (!it->is_array()) throw engine::FieldError(std::string("field '") + key + "' must be a list of actions");
    // The actions gather in a local list and reach out only once all have passed, so a throw
    // leaves out as it was. A list that is present replaces the old one, and an empty one clears
    // it.
    TutorialActionList list;
    for (const auto& entry : *it) {
        // The order of the tests matters: reading a missing key from a const json is undefined, so
        // contains has to come first.
        if (!entry.is_object() || !entry.contains("action") || !entry["action"].is_string())
            throw engine::FieldError(std::string("field '") + key + "': an entry needs an \"action\" name: " + entry.dump());
        // Without "args" the action gets an empty list, which fits the rows that take no
        // arguments. A value that is not a list is passed on and refused by the check below.
        TutorialAction action{entry["action"].get<std::string>(), entry.value("args", json::array())};
        if (std::string why = CheckTutorialAction(action); !why.empty())
            throw engine::FieldError(std::string("field '") + key + "': " + why);
        list.push_back(std::move(action));
    }
    out = std::move(list);
}

std::string ResolveTutorialTarget(const TutorialAction& action) {
    const Entry* e = Find(action);
    // An action that cannot be called has no target to look up, so the reason from the form check
    // is returned instead.
    if (!e) return CheckTutorialAction(action);
    const json& a = action.args;
    auto* map = world::MapManager::Instance();
    const auto onIsland = [&](bool found) { return found ? std::string() : DescribeTutorialAction(action) + ": not on this island"; };
    switch (e->target) {
        case Target::None: return {};
        case Target::MapObject: {
            const std::string id = a[0].get<std::string>();
            if (!map) return "no island";
            // This id is compared before the prefixes, so it asks for a farm whatever letters it
            // starts with; one farm on the island is enough.
            if (id == TutorialHelper::FIRST_FARM) return onIsland(map->GetFarmCount() > 0);
            if (StartsWith(id, "a_")) return onIsland(!map->GetAllAnimalById(id).empty());
            if (StartsWith(id, "b_")) return onIsland(map->GetBuildingById(id) != nullptr);
            if (StartsWith(id, "d_")) return onIsland(map->GetDecorationByCurrentId(id) != nullptr);
            // Reached by ids with none of the three prefixes. A bridge id such as br_0_1 ends here
            // too, since "br" is not "b_".
            return DescribeTutorialAction(action) + ": names no animal, building or decoration";
        }
        case Target::Plot: return onIsland(map && map->GetFarmCount() > 0);
        case Target::Mineral: return onIsland(map && map->GetMineral(Cell(a[0])) != nullptr);
        // Dialogs and islands are looked up in the config tables, so these two cases give an
        // answer even when no map is loaded.
        case Target::Dialog:
            return data::ConfigWrapperDialog::HasDialog(a[0].get<std::string>())
                       ? std::string()
                       : DescribeTutorialAction(action) + ": no such dialog";
        case Target::Island:
            return data::ConfigWrapperMap::GetMapDataById(a[0].get<int>())
                       ? std::string()
                       : DescribeTutorialAction(action) + ": no such island";
    }
    return {};
}

// An action that fits no row is passed over silently. Those that came through ReadTutorialActions
// have already been found once by the same search.
void RunTutorialAction(TutorialHelper& helper, const TutorialAction& action) {
    if (const Entry* e = Find(action)) e->run(helper, action.args);
}

}  // namespace isle::quests
