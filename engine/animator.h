// State-machine animator: named states per layer played on the engine's clock. A state's clip (length,
// loop, the state after its end, events at their times) comes from the clip table under the animator's
// `controller`; triggers, booleans and integers move between states by the table's transitions. A state
// the table lacks is logged once and ends after its declared or the default length, raising the events
// its declaration names at its end. Disabled, inactive or at time scale 0 nothing advances.
#pragma once
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/animation_clips.h"
#include "engine/ui_widgets.h"

namespace isle::engine {

class Animator : public Clonable<Animator> {
public:
    struct StateInfo {
        std::string name;
        float length = AnimationClips::DEFAULT_LENGTH;  // seconds of the state's clip
        int layer = 0;
        std::vector<std::string> events;  // raised at the end when the table has no clip for the state
    };

    float speed = 1;

private:
    // What every frame reads, side by side: the time every layer has run on since it was last looked
    // at, and how far the nearest event or end of any layer is; shorter frames only add to the first.
    float pending_ = 0;
    float due_ = 0;
    bool parametersChanged_ = false;
    bool playing_ = false;  // some layer has a state

public:
    std::string controller;  // the clip table's entry
    // Design-time states. With none declared, any name plays.
    std::vector<StateInfo> states;
    // Every call, in order: "Play(Open)", "SetTrigger(Show)", "SetBool(isOn,true)", ...
    std::vector<std::string> calls;
    // Animation events (the name of the method the clip calls).
    UiEvent<std::string> onAnimationEvent;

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

    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    const StateInfo* FindState(const std::string& name, int layer) const;
    const AnimatorControllerClips* Table() const;
    AnimationClip ClipFor(const std::string& state) const;
    void Enter(int layer, const std::string& state, float normalizedTime);
    // The first transition whose condition holds from the layer's state; triggers are consumed.
    bool Transition(int layer);
    struct Layer {
        std::string state;
        ClipCursor cursor;
        unsigned generation = 0;  // bumped on every entry, so a handler's Play stops the old clip
    };
    std::vector<Layer> layers_;  // by layer index
    void Flush();
    void ComputeDue();
    std::map<std::string, int> plays_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
};

}  // namespace isle::engine
