// Reading the clip table: a bad row is logged and skipped, the rest of the table stands.
#include "engine/bounded_json.h"
#include "engine/animation_clips.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
// Turns the clip table's JSON into controllers and skeletons, each a name with clips and
// transitions. Get loads the asset on first use in a runtime; Load replaces the whole table and
// passes both sections to ReadSection. ReadClip and ReadTransition refuse a bad row by throwing,
// and ReadSection catches that next to the row, so its neighbours are kept. Lookups give null for
// an unknown name.
constexpr const char* CLS = "AnimationClips";
using nlohmann::json;

// The fallback stands in only for a missing key. A value of the wrong type, null included, makes
// get throw, and the row is then skipped.
template <class T>
T Value(const json& row, const char* key, T fallback) {
    auto it = row.find(key);
    if (it == row.end()) return fallback;
    return it->get<T>();
}

AnimationClip ReadClip(const json& row) {
    AnimationClip clip;
    clip.name = Value<std::string>(row, "name", "");
    clip.length = Value<float>(row, "length", AnimationClips::DEFAULT_LENGTH);
    clip.loop = Value<bool>(row, "loop", false);
    clip.next = Value<std::string>(row, "next", "");
    if (clip.name.empty()) throw std::runtime_error("a clip needs a name");
    if (!(clip.length > 0)) throw std::runtime_error(clip.name + ": the length must be above 0");
    if (auto it = row.find("events"); it != row.end())
        for (const json& e : *it) {
            // An event without a time falls at the clip's end. For a length of 2, times 0 and 2
            // are both allowed. One bad event discards the whole clip.
            AnimationEventKey key{Value<std::string>(e, "name", ""), Value<float>(e, "time", clip.length)};
            if (key.name.empty() || key.time < 0 || key.time > clip.length)
                throw std::runtime_error(clip.name + ": an event needs a name and a time within the clip");
            clip.events.push_back(key);
        }
    // Events with equal times keep the order of the table.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return clip;
}

AnimatorTransition ReadTransition(const json& row) {
    AnimatorTransition t;
    t.from = Value<std::string>(row, "from", "");
    t.to = Value<std::string>(row, "to", "");
    // The first key found of trigger, bool and int decides; a row with none of them leaves
    // parameter empty and is refused below. A bool without a value gets 1.
    if (row.contains("trigger")) {
        t.parameter = row.at("trigger").get<std::string>();
    } else if (row.contains("bool")) {
        t.kind = AnimatorTransition::Kind::Bool;
        t.parameter = row.at("bool").get<std::string>();
        t.value = Value<bool>(row, "value", true) ? 1 : 0;
    } else if (row.contains("int")) {
        t.kind = AnimatorTransition::Kind::Int;
        t.parameter = row.at("int").get<std::string>();
        t.value = Value<int>(row, "value", 0);
    }
    if (t.parameter.empty() || t.to.empty()) throw std::runtime_error("a transition needs a parameter and a target state");
    return t;
}

void ReadSection(const json& doc, const char* section, const char* clipsKey, std::vector<AnimatorControllerClips>& out) {
    auto it = doc.find(section);
    if (it == doc.end()) return;
    if (!it->is_array()) return Log::Error(CLS, std::string("'") + section + "' must be an array");
    for (const json& row : *it) {
        AnimatorControllerClips c;
        try {
            c.name = row.at("name").get<std::string>();
            for (const json& s : row.value(clipsKey, json::array())) {
                try {
                    c.states.push_back(ReadClip(s));
                } catch (const std::exception& e) {
                    Log::Error(CLS, c.name + ": a clip is skipped: " + e.what());
                }
            }
            for (const json& t : row.value("transitions", json::array())) {
                try {
                    c.transitions.push_back(ReadTransition(t));
                } catch (const std::exception& e) {
                    Log::Error(CLS, c.name + ": a transition is skipped: " + e.what());
                }
            }
        } catch (const std::exception& e) {
            // Only a fault outside the single clips and transitions, such as a missing name, drops
            // the whole row.
            Log::Error(CLS, std::string("a row of '") + section + "' is skipped: " + e.what());
            continue;
        }
        out.push_back(std::move(c));
    }
}
}  // namespace

// The first of two clips with one name wins. The pointer leads into states, so it must not outlive
// them.
const AnimationClip* AnimatorControllerClips::Find(const std::string& state) const {
    for (const AnimationClip& c : states)
        if (c.name == state) return &c;
    return nullptr;
}

AnimationClips& AnimationClips::Get() {
    Runtime& rt = Runtime::Current();
    AnimationClips& table = rt.Get<AnimationClips>();
    if (!table.loaded_) {
        // Set before the asset is read, so a missing one is logged once and not on every call.
        // Load sets it too, so a table loaded directly is not replaced by the asset.
        table.loaded_ = true;
        if (auto text = rt.assets().Get(ASSET)) table.Load(*text);
        else Log::Error(CLS, std::string("no ") + ASSET + " asset; every clip plays for its default length");
    }
    return table;
}

bool AnimationClips::Load(const std::string& text) {
    loaded_ = true;
    // The old table goes before the text is parsed, so a failed Load leaves an empty one. Clearing
    // missing_ lets absent clips be reported again for the new table.
    controllers_.clear();
    skeletons_.clear();
    missing_.clear();
    const json doc = engine::ParseJsonText(text, false);
    if (!doc.is_object()) {
        Log::Error(CLS, "the clip table is not a JSON object; every clip plays for its default length");
        return false;
    }
    ReadSection(doc, "controllers", "states", controllers_);
    ReadSection(doc, "skeletons", "animations", skeletons_);
    return true;
}

const AnimatorControllerClips* AnimationClips::Controller(const std::string& name) const {
    for (const auto& c : controllers_)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimatorControllerClips* AnimationClips::Skeleton(const std::string& name) const {
    for (const auto& c : skeletons_)
        if (c.name == name) return &c;
    return nullptr;
}

void AnimationClips::ReportMissing(const char* cls, const std::string& owner, const std::string& clip) {
    // Each pair is warned about once. The line break keeps apart pairs that would otherwise join
    // to the same text, such as ab with c and a with bc.
    if (!missing_.insert(owner + "\n" + clip).second) return;
    Log::Warn(cls, owner + " has no clip '" + clip + "' in the clip table; it ends after " +
                       std::to_string(DEFAULT_LENGTH).substr(0, 4) + " s");
}

}  // namespace isle::engine
