// Animator bookkeeping: which state each layer shows and what was asked of it.
#include "engine/animator.h"

#include <cmath>

#include "engine/log.h"

namespace isle::engine {

void Animator::AddState(const std::string& name, float length, int layer) { states.push_back({name, length, layer}); }

const Animator::StateInfo* Animator::FindState(const std::string& name, int layer) const {
    for (auto& s : states)
        if (s.name == name && (layer < 0 || s.layer == layer)) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name, int layer) const { return FindState(name, layer) != nullptr; }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    calls.push_back("Play(" + state + ")");
    int target = layer < 0 ? 0 : layer;
    if (!states.empty()) {
        const StateInfo* s = FindState(state, layer);
        if (!s) {
            Log::Warn("Animator", gameObject().Path() + ": state '" + state + "' could not be found");
            return;
        }
        target = s->layer;
    }
    Layer& l = layers_[target];
    bool same = l.state == state;
    l.state = state;
    if (!std::isnan(normalizedTime)) l.normalizedTime = normalizedTime;
    else if (!same) l.normalizedTime = 0;
    ++plays_[state];
}

bool Animator::IsStatePlaying(const std::string& state) const {
    if (!isActiveAndEnabled()) return false;
    for (auto& [i, l] : layers_)
        if (l.state == state) return true;
    return false;
}

std::string Animator::currentState(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? std::string() : it->second.state;
}

float Animator::normalizedTime(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? 0 : it->second.normalizedTime;
}

int Animator::playCount(const std::string& state) const {
    auto it = plays_.find(state);
    return it == plays_.end() ? 0 : it->second;
}

void Animator::SetFloat(const std::string& n, float v) {
    calls.push_back("SetFloat(" + n + "," + std::to_string(v) + ")");
    floats_[n] = v;
}
float Animator::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0 : it->second;
}
void Animator::SetBool(const std::string& n, bool v) {
    calls.push_back("SetBool(" + n + "," + (v ? "true" : "false") + ")");
    bools_[n] = v;
}
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetInteger(const std::string& n, int v) {
    calls.push_back("SetInteger(" + n + "," + std::to_string(v) + ")");
    ints_[n] = v;
}
int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetTrigger(const std::string& n) {
    calls.push_back("SetTrigger(" + n + ")");
    triggers_[n] = true;
}
void Animator::ResetTrigger(const std::string& n) {
    calls.push_back("ResetTrigger(" + n + ")");
    triggers_[n] = false;
}
bool Animator::GetTrigger(const std::string& n) const {
    auto it = triggers_.find(n);
    return it != triggers_.end() && it->second;
}

float Animator::GetClipLength(const std::string& clip) const {
    if (const StateInfo* s = FindState(clip, -1)) return s->length;
    Log::Warn("Animator", gameObject().Path() + ": no clip named '" + clip + "'");
    return 0;
}

float Animator::GetCurrentClipLength(int layer) const {
    std::string s = currentState(layer);
    if (s.empty()) return 0;
    const StateInfo* info = FindState(s, layer);
    return info ? info->length : 0;
}

void Animator::ReadFields(const nlohmann::json& f) {
    ReadField(f, "speed", speed);
    auto it = f.find("states");
    if (it == f.end()) return;
    if (!it->is_array()) throw FieldError("'states' must be an array");
    for (auto& s : *it) {
        StateInfo info;
        if (s.is_string()) {
            info.name = s.get<std::string>();
        } else if (s.is_object()) {
            ReadField(s, "name", info.name);
            ReadField(s, "length", info.length);
            ReadField(s, "layer", info.layer);
        } else {
            throw FieldError("a state is a name or {name, length, layer}");
        }
        if (info.name.empty()) throw FieldError("a state needs a name");
        states.push_back(info);
    }
}

}  // namespace isle::engine
