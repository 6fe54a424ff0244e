// The clip table (content/animation_clips.json): per animator controller its states (length, loop, the
// state that follows the end, events at their times) and parameter transitions, per skeleton its
// animations. Read once per runtime; a state or animation the table lacks is logged once.
#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace isle::engine {

struct AnimationEventKey {
    std::string name;
    float time = 0;  // seconds into the clip
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::string next;  // played when a clip that does not loop ends; empty: holds its last pose
    std::vector<AnimationEventKey> events;  // sorted by time
};

// A transition on a parameter: a trigger (consumed), a boolean or an integer equal to `value`.
struct AnimatorTransition {
    enum class Kind { Trigger, Bool, Int };
    std::string from;  // empty: from any state
    Kind kind = Kind::Trigger;
    std::string parameter;
    int value = 1;
    std::string to;
};

struct AnimatorControllerClips {
    std::string name;
    std::vector<AnimationClip> states;
    std::vector<AnimatorTransition> transitions;
    const AnimationClip* Find(const std::string& state) const;
};

class AnimationClips {
public:
    static constexpr float DEFAULT_LENGTH = 1;
    static constexpr const char* ASSET = "animation_clips";

    // The current runtime's table, read from the asset on first use.
    static AnimationClips& Get();
    // Replaces the table by `text` (bad rows are logged and skipped); false when nothing could be read.
    bool Load(const std::string& text);

    const AnimatorControllerClips* Controller(const std::string& name) const;
    const AnimatorControllerClips* Skeleton(const std::string& name) const;
    // Logs "<cls>: <owner> has no clip '<clip>' in the clip table ..." the first time for that pair.
    void ReportMissing(const char* cls, const std::string& owner, const std::string& clip);

private:
    bool loaded_ = false;
    std::vector<AnimatorControllerClips> controllers_;
    std::vector<AnimatorControllerClips> skeletons_;  // `states` are the skeleton's animations
    std::set<std::string> missing_;
};

// A clip's events with prev < time <= cur (prev <= time when `fromStart`), in order; `raise` returns
// false to stop (the owner changed state, was disabled or destroyed).
template <class F>
bool RaiseClipEvents(const AnimationClip& clip, float prev, float cur, bool fromStart, F&& raise) {
    for (const AnimationEventKey& e : clip.events) {
        if (e.time > cur) break;
        if (e.time < prev || (e.time == prev && !fromStart)) continue;
        const std::string name = e.name;  // a handler may replace the clip
        if (!raise(name)) return false;
    }
    return true;
}

// Plays one clip over time: advances by `dt`, raising events and completions through the callbacks
// (each returns false to stop). Used by the animator's layers and the skeleton's tracks.
struct ClipCursor {
    AnimationClip clip;
    float time = 0;
    int loops = 0;
    bool fresh = true;  // nothing raised yet: an event at 0 is still due
    bool ended = false;

    float normalizedTime() const { return loops + (clip.length > 0 ? time / clip.length : 1.f); }
    // onEvent(name) and onEnd() return false when the owner should stop looking at this cursor.
    template <class OnEvent, class OnEnd>
    void Advance(float dt, OnEvent&& onEvent, OnEnd&& onEnd) {
        if (ended || dt <= 0) return;
        const float length = clip.length > 0.0001f ? clip.length : 0.0001f;
        float prev = time, cur = time + dt;
        // A long frame over a short loop raises each cycle's events; a stall of many cycles is capped.
        for (int cycles = 0; cycles < 16; ++cycles) {
            const float end = cur < length ? cur : length;
            const bool fromStart = fresh;
            fresh = false;
            if (!RaiseClipEvents(clip, prev, end, fromStart, onEvent)) return;
            if (cur < length) {
                time = cur;
                return;
            }
            if (!clip.loop) {
                time = length;
                ended = true;
                onEnd();
                return;
            }
            ++loops;
            time = 0;
            fresh = true;
            if (!onEnd()) return;
            prev = 0;
            cur -= length;
        }
        time = 0;
    }
};

}  // namespace isle::engine
