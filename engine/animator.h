// State-machine animator: named states per layer played on the engine's clock. A state's clip (length,
// loop, the state after its end, events at their times) comes from the clip table under the animator's
// `controller`; triggers, booleans and integers move between states by the table's transitions. A state
// the table lacks is logged once and ends after its declared or the default length, raising the events
// its declaration names at its end. Disabled, inactive or at time scale 0 nothing advances.
// The runtime's AnimatorClock steps every animator once a frame, after the update phase: the timing
// it reads lies in one compact array, so a frame that crosses no event, end or change touches no
// animator.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/animation_clips.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class Animator : public Clonable<Animator> {
    // What a frame that must look reads first, right after the component's own flags.
    struct Layer {
        std::string state;
        ClipCursor cursor;
        unsigned generation = 0;  // bumped on every entry, so a handler's Play stops the old clip
    };
    int32_t slot_ = -1;  // in the runtime's clock, from the first Start; before it `local_` holds the timing
    std::vector<Layer> layers_;  // by layer index

public:
    // Animation events (the name of the method the clip calls).
    UiEvent<std::string> onAnimationEvent;

    struct StateInfo {
        std::string name;
        float length = AnimationClips::DEFAULT_LENGTH;  // seconds of the state's clip
        int layer = 0;
        std::vector<std::string> events;  // raised at the end when the table has no clip for the state
    };

    // What every frame reads of an animator: the time every layer has run on since it was last looked
    // at, and how far the nearest event or end of any layer is; shorter frames only add to the first.
    struct Timing {
        float pending = 0;
        float due = 0;
        float speed = 1;
        uint8_t flags = 0;
    };
    static constexpr uint8_t LIVE = 1;     // started and enabled
    static constexpr uint8_t PLAYING = 2;  // some layer has a state
    static constexpr uint8_t CHANGED = 4;  // a parameter or the state changed: transitions are looked at

    Animator() = default;
    Animator(const Animator& o);
    Animator& operator=(const Animator&) = delete;
    ~Animator() override;

    float speed() const { return T().speed; }
    void SetSpeed(float speed) { T().speed = speed; }

    std::string controller;  // the clip table's entry
    // Design-time states. With none declared, any name plays.
    std::vector<StateInfo> states;
    // Every call, in order: "Play(Open)", "SetTrigger(Show)", "SetBool(isOn,true)", ...
    std::vector<std::string> calls;

    void AddState(const std::string& name, float length = AnimationClips::DEFAULT_LENGTH, int layer = 0);
    bool HasState(const std::string& name, int layer = -1) const;

    // layer −1: the layer that holds the state. normalizedTime NaN: keep playing from where it is
    // when the state is current, else from the start.
    void Play(const std::string& state, int layer = -1, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    void PlayFromStart(const std::string& state) { Play(state, -1, 0); }
    // The state is the current one of its layer and the animator is active and enabled.
    bool IsStatePlaying(const std::string& state) const;
    std::string currentState(int layer = 0) const;
    // Whole loops plus the fraction of the current one; at least 1 once a clip that does not loop ended.
    float normalizedTime(int layer = 0) const;
    int playCount(const std::string& state) const;

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    // Length of the state's clip by name; 0 and a warning for an unknown one.
    float GetClipLength(const std::string& clip) const;
    // Length of the clip of the layer's current state; 0 when the layer plays nothing.
    float GetCurrentClipLength(int layer = 0) const;
    // Raises an event now, outside any clip (the engine's own tests).
    void FireEvent(const std::string& name) { onAnimationEvent.Invoke(name); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    friend class AnimatorClock;
    // A frame that crosses an event or an end, or follows a change.
    void Step(float frameDelta);
    Timing& T();
    const Timing& T() const;
    void SetFlag(uint8_t flag, bool on);
    Timing local_;
    const StateInfo* FindState(const std::string& name, int layer) const;
    const AnimatorControllerClips* Table() const;
    AnimationClip ClipFor(const std::string& state) const;
    void Enter(int layer, const std::string& state, float normalizedTime);
    // The first transition whose condition holds from the layer's state; triggers are consumed.
    bool Transition(int layer);
    void Flush();
    void ComputeDue();
    std::map<std::string, int> plays_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
};

// The timing of every started animator of one runtime, in the order they started, and the frame's pass
// over it. Slots of destroyed animators are left empty and closed up once they are many.
class AnimatorClock {
public:
    void Step(float deltaTime);
    size_t size() const { return timings_.size(); }

private:
    friend class Animator;
    bool MustLook(size_t i, float deltaTime) const;
    int32_t Add(Animator& owner, const Animator::Timing& timing);
    void Remove(int32_t slot);
    void Compact();
    std::vector<Animator::Timing> timings_;
    std::vector<Animator*> owners_;  // beside the timings, touched only when an animator must look
    size_t empty_ = 0;
};

}  // namespace isle::engine
