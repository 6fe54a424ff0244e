// The helper actions a step document names for its events: each entry is an action's name and its
// arguments, checked against the action table when the document is read, so a misspelt action or a
// wrong argument fails the scene's load instead of doing nothing at the step.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace isle::quests {

class TutorialHelper;

struct TutorialAction {
    std::string name;
    nlohmann::json args = nlohmann::json::array();
};
using TutorialActionList = std::vector<TutorialAction>;

// fields[key] as [{"action": name, "args": [...]}, ...]; absent leaves `out` as it is. Throws
// engine::FieldError naming the entry when it is malformed, unknown or given the wrong arguments.
void ReadTutorialActions(const nlohmann::json& fields, const char* key, TutorialActionList& out);
// Why the action cannot be called as written (unknown name, argument count or kind); empty when it can.
std::string CheckTutorialAction(const TutorialAction& action);
// Why the action's target (the building, decoration, animal, plot, mineral, dialog or island it names)
// is not on the current island or in the tables; empty when it resolves or names no target.
std::string ResolveTutorialTarget(const TutorialAction& action);
void RunTutorialAction(TutorialHelper& helper, const TutorialAction& action);
// "Name(arg, ...)" as a log line writes it.
std::string DescribeTutorialAction(const TutorialAction& action);

}  // namespace isle::quests
