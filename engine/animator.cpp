// Animator: which state each layer plays, how far it is, and what moves it on.
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "Animator";
}

void Animator::AddState(const std::string& name, float length, int layer) { states.push_back({name, length, layer, {}}); }

const Animator::StateInfo* Animator::FindState(const std::string& name, int layer) const {
    for (auto& s : states)
        if (s.name == name && (layer < 0 || s.layer == layer)) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name, int layer) const {
    if (FindState(name, layer)) return true;
    const AnimatorControllerClips* table = layer > 0 ? nullptr : Table();
    return table && table->Find(name);
}

const AnimatorControllerClips* Animator::Table() const {
    return controller.empty() ? nullptr : AnimationClips::Get().Controller(controller);
}

AnimationClip Animator::ClipFor(const std::string& state) const {
    if (const AnimatorControllerClips* table = Table())
        if (const AnimationClip* clip = table->Find(state)) return *clip;
    AnimationClip clip;
    clip.name = state;
    const StateInfo* declared = FindState(state, -1);
    if (declared) {
        clip.length = declared->length > 0 ? declared->length : AnimationClips::DEFAULT_LENGTH;
        for (const std::string& e : declared->events) clip.events.push_back({e, clip.length});
    }
    AnimationClips::Get().ReportMissing(CLS, (controller.empty() ? gameObject().Path() : controller), state);
    return clip;
}

void Animator::Enter(int layer, const std::string& state, float normalizedTime) {
    Flush();
    due_ = 0;  // the next frame looks at the layers again
    if (layer >= int(layers_.size())) layers_.resize(size_t(layer) + 1);
    Layer& l = layers_[size_t(layer)];
    playing_ = true;
    const bool same = l.state == state;
    if (!same || !std::isnan(normalizedTime)) {
        l.state = state;
        l.cursor = ClipCursor{ClipFor(state)};
        const float nt = std::isnan(normalizedTime) ? 0.f : std::max(0.f, normalizedTime);
        l.cursor.time = std::min(nt, 1.f) * l.cursor.clip.length;
        l.cursor.fresh = nt == 0;
        ++l.generation;
        parametersChanged_ = true;  // a transition may leave the new state
    }
    ++plays_[state];
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    calls.push_back("Play(" + state + ")");
    int target = layer < 0 ? 0 : layer;
    if (!states.empty()) {
        const StateInfo* s = FindState(state, layer);
        const AnimatorControllerClips* table = s ? nullptr : Table();
        if (!s && !(table && table->Find(state) && layer <= 0)) {
            Log::Warn(CLS, gameObject().Path() + ": state '" + state + "' could not be found");
            return;
        }
        if (s) target = s->layer;
    }
    Enter(target, state, normalizedTime);
}

bool Animator::Transition(int layer) {
    const AnimatorControllerClips* table = Table();
    if (!table || table->transitions.empty()) return false;
    const std::string& from = layers_[size_t(layer)].state;
    for (const AnimatorTransition& t : table->transitions) {
        if ((!t.from.empty() && t.from != from) || t.to == from) continue;
        bool holds = false;
        switch (t.kind) {
            case AnimatorTransition::Kind::Trigger:
                if ((holds = GetTrigger(t.parameter))) triggers_[t.parameter] = false;
                break;
            case AnimatorTransition::Kind::Bool: holds = GetBool(t.parameter) == (t.value != 0); break;
            case AnimatorTransition::Kind::Int: holds = GetInteger(t.parameter) == t.value; break;
        }
        if (holds) {
            Enter(layer, t.to, 0);
            return true;
        }
    }
    return false;
}

void Animator::Flush() {
    if (pending_ == 0) return;
    for (Layer& l : layers_)
        if (!l.state.empty() && !l.cursor.ended) l.cursor.time += pending_;
    pending_ = 0;
}

void Animator::ComputeDue() {
    due_ = std::numeric_limits<float>::infinity();
    for (const Layer& l : layers_) {
        if (l.state.empty() || l.cursor.ended) continue;
        const ClipCursor& c = l.cursor;
        float next = c.clip.length;
        for (const AnimationEventKey& e : c.clip.events)
            if (e.time > c.time || (e.time == c.time && c.fresh)) {
                next = std::min(next, e.time);
                break;
            }
        due_ = std::min(due_, next - c.time);
    }
}

void Animator::Update() {
    if (!playing_) return;
    const float dt = Runtime::Current().time().deltaTime * speed;
    // Most frames cross no event and no end: only the time moves, without touching the layers.
    if (!parametersChanged_ && dt > 0 && dt < due_) {
        due_ -= dt;
        pending_ += dt;
        return;
    }
    Flush();
    if (parametersChanged_) {
        parametersChanged_ = false;
        for (size_t i = 0; i < layers_.size(); ++i)
            if (!layers_[i].state.empty()) Transition(int(i));
    }
    if (dt <= 0) return;
    std::optional<Ref<Animator>> self;  // taken at the first event: its listeners may destroy the object
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state.empty()) continue;
        const unsigned generation = layers_[i].generation;
        const size_t count = layers_.size();
        // Listeners may play another state (or grow the layers), disable the animator or destroy it.
        auto still = [&] { return *self && isActiveAndEnabled() && layers_.size() == count && layers_[i].generation == generation; };
        layers_[i].cursor.Advance(
            dt,
            [&](const std::string& name) {
                if (!self) self.emplace(this);
                onAnimationEvent.Invoke(name);
                return still();
            },
            [&] {
                if (layers_[i].cursor.clip.loop) return true;
                const std::string next = layers_[i].cursor.clip.next;
                if (!next.empty()) Enter(int(i), next, 0);
                return false;
            });
        if (self && !*self) return;
    }
    ComputeDue();
}

std::string Animator::currentState(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) ? layers_[size_t(layer)].state : std::string();
}

bool Animator::IsStatePlaying(const std::string& state) const {
    if (!isActiveAndEnabled()) return false;
    for (const Layer& l : layers_)
        if (l.state == state) return true;
    return false;
}

float Animator::normalizedTime(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) && !layers_[size_t(layer)].state.empty()
               ? layers_[size_t(layer)].cursor.normalizedTime() +
                     (layers_[size_t(layer)].cursor.ended ? 0 : pending_ / layers_[size_t(layer)].cursor.clip.length)
               : 0;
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
    parametersChanged_ = true;
}
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetInteger(const std::string& n, int v) {
    calls.push_back("SetInteger(" + n + "," + std::to_string(v) + ")");
    ints_[n] = v;
    parametersChanged_ = true;
}
int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetTrigger(const std::string& n) {
    calls.push_back("SetTrigger(" + n + ")");
    triggers_[n] = true;
    parametersChanged_ = true;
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
    if (const AnimatorControllerClips* table = Table())
        if (const AnimationClip* c = table->Find(clip)) return c->length;
    if (const StateInfo* s = FindState(clip, -1)) return s->length;
    Log::Warn(CLS, gameObject().Path() + ": no clip named '" + clip + "'");
    return 0;
}

float Animator::GetCurrentClipLength(int layer) const {
    return layer >= 0 && layer < int(layers_.size()) && !layers_[size_t(layer)].state.empty()
               ? layers_[size_t(layer)].cursor.clip.length
               : 0;
}

void Animator::ReadFields(const nlohmann::json& f) {
    ReadField(f, "controller", controller);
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
            ReadField(s, "events", info.events);
        } else {
            throw FieldError("a state is a name or {name, length, layer, events}");
        }
        if (info.name.empty()) throw FieldError("a state needs a name");
        states.push_back(info);
    }
}

}  // namespace isle::engine
