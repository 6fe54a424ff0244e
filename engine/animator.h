// State-machine animator as a recording state holder: named states per layer, play by name, parameters,
// speed, clip lengths and animation events that tests fire. No animation runs.
#pragma once
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"

namespace isle::engine {

class Animator : public Clonable<Animator> {
public:
    struct StateInfo {
        std::string name;
        float length = 1;  // seconds of the state's clip
        int layer = 0;
    };

    float speed = 1;
    // Design-time states. With none declared any name plays (a bare recording animator).
    std::vector<StateInfo> states;
    // Every call, in order: "Play(Open)", "SetTrigger(Show)", "SetBool(isOn,true)", ...
    std::vector<std::string> calls;
    // Animation events (the name of the method the clip calls), raised by FireEvent.
    UiEvent<std::string> onAnimationEvent;

    void AddState(const std::string& name, float length = 1, int layer = 0);
    bool HasState(const std::string& name, int layer = -1) const;

    // layer −1: the layer that holds the state. normalizedTime NaN: keep playing from where it is
    // when the state is current, else from the start.
    void Play(const std::string& state, int layer = -1, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
    void PlayFromStart(const std::string& state) { Play(state, -1, 0); }
    // The state is the current one of its layer and the animator is active and enabled.
    bool IsStatePlaying(const std::string& state) const;
    std::string currentState(int layer = 0) const;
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
    void FireEvent(const std::string& name) { onAnimationEvent.Invoke(name); }

    void ReadFields(const nlohmann::json& f) override;

private:
    const StateInfo* FindState(const std::string& name, int layer) const;
    struct Layer {
        std::string state;
        float normalizedTime = 0;
    };
    std::map<int, Layer> layers_;
    std::map<std::string, int> plays_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> triggers_;
};

}  // namespace isle::engine
