// Animator: which state each layer plays, how far it is, and what moves it on.
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "Animator";
// Closing up the clock's empty slots pays once they are this many and half of all.
constexpr size_t COMPACT_AT = 64;
}  // namespace

// ---- the timing and its place in the clock ------------------------------------------------------

// A copy takes the timing, not the place in the clock: it is stepped once it starts itself.
Animator::Animator(const Animator& o)
    : Clonable(o),
      layers_(o.layers_),
      onAnimationEvent(o.onAnimationEvent),
      controller(o.controller),
      states(o.states),
      calls(o.calls),
      local_(o.T()),
      plays_(o.plays_),
      floats_(o.floats_),
      bools_(o.bools_),
      ints_(o.ints_),
      triggers_(o.triggers_) {
    // PLAYING, CHANGED, pending and due belong to the copied layers, so the copy resumes mid-clip.
    // LIVE would claim a Start this object has not had.
    local_.flags &= uint8_t(~LIVE);
}

Animator::~Animator() {
    if (slot_ >= 0)
        if (Runtime* rt = Runtime::TryCurrent()) rt->animators().Remove(slot_);
}

// Once started, the reference points into the clock's vector. Another animator's Start can
// reallocate that vector and Compact moves entries, so fetch it again after anything that may run
// listeners.
Animator::Timing& Animator::T() { return slot_ < 0 ? local_ : Runtime::Current().animators().timings_[size_t(slot_)]; }
const Animator::Timing& Animator::T() const {
    return slot_ < 0 ? local_ : Runtime::Current().animators().timings_[size_t(slot_)];
}

void Animator::SetFlag(uint8_t flag, bool on) {
    Timing& t = T();
    t.flags = on ? uint8_t(t.flags | flag) : uint8_t(t.flags & ~flag);
}

void Animator::Start() {
    // Add copies local_ into the clock; from here T() reads the slot and local_ goes stale. slot_
    // is assigned before SetFlag so that LIVE lands in the clock's entry. A second Start keeps the
    // slot.
    if (slot_ < 0) slot_ = Runtime::Current().animators().Add(*this, local_);
    SetFlag(LIVE, true);
}

void Animator::OnEnable() {
    if (started()) SetFlag(LIVE, true);
}

// Only the flag goes: pending, due and the cursors stand still, so enabling again resumes at the
// same point in the clip.
void Animator::OnDisable() { SetFlag(LIVE, false); }

int32_t AnimatorClock::Add(Animator& owner, const Animator::Timing& timing) {
    timings_.push_back(timing);
    owners_.push_back(&owner);
    return int32_t(timings_.size() - 1);
}

void AnimatorClock::Remove(int32_t slot) {
    if (slot < 0 || size_t(slot) >= owners_.size() || !owners_[size_t(slot)]) return;
    owners_[size_t(slot)] = nullptr;
    // Without flags the pass skips this slot before it reads the owner, which is now null. The
    // slot is not erased, as that would shift the indices other animators hold.
    timings_[size_t(slot)].flags = 0;
    ++empty_;
}

// Slides the live entries down in order and rewrites each owner's slot_. w never passes i, so
// nothing is overwritten unread: owners {a, null, b} become {a, b}, and b's slot goes from 2 to 1.
void AnimatorClock::Compact() {
    size_t w = 0;
    for (size_t i = 0; i < owners_.size(); ++i) {
        if (!owners_[i]) continue;
        timings_[w] = timings_[i];
        owners_[w] = owners_[i];
        owners_[w]->slot_ = int32_t(w);
        ++w;
    }
    timings_.resize(w);
    owners_.resize(w);
    empty_ = 0;
}

// Most frames cross no event and no end: only the timing moves. Animators started meanwhile wait for
// the next frame, as they would in the update phase.
namespace {
constexpr uint8_t RUNNING = Animator::LIVE | Animator::PLAYING;
// Whether the frame only moves the timing on.
bool OnlyTime(const Animator::Timing& t, float dt) { return !(t.flags & Animator::CHANGED) && dt > 0 && dt < t.due; }
// The animators that must look lie all over the heap: the clock asks for one this many entries ahead,
// and for its layers and object half as many ahead, once the animator itself has come in.
constexpr size_t PREFETCH_AHEAD = 64;
// The component's flags, the clock's slot, the layers and the event's listeners, laid out first.
constexpr size_t HOT_BYTES = sizeof(Component) + 128;
void PrefetchLines(const void* p, size_t bytes) {
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(static_cast<const char*>(p) + at);
}
}  // namespace

// An entry with both RUNNING flags has an owner, so Step may dereference it to prefetch. A dt of
// zero or less also counts as having to look.
bool AnimatorClock::MustLook(size_t i, float deltaTime) const {
    const Animator::Timing& t = timings_[i];
    return (t.flags & RUNNING) == RUNNING && !OnlyTime(t, deltaTime * t.speed);
}

void AnimatorClock::Step(float deltaTime) {
    // Slots move only here, before the pass holds any index. With 100 empty of 102 the table
    // shrinks; with 64 empty of 200 it waits, since 128 is below 200.
    if (empty_ >= COMPACT_AT && empty_ * 2 >= timings_.size()) Compact();
    const size_t n = timings_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + PREFETCH_AHEAD < n && MustLook(i + PREFETCH_AHEAD, deltaTime))
            PrefetchLines(owners_[i + PREFETCH_AHEAD], HOT_BYTES);
        if (i + PREFETCH_AHEAD / 2 < n && MustLook(i + PREFETCH_AHEAD / 2, deltaTime)) {
            const Animator* a = owners_[i + PREFETCH_AHEAD / 2];
            PrefetchLines(a->layers_.data(), a->layers_.size() * sizeof(Animator::Layer));
            PrefetchLines(&a->gameObject(), 64);
            PrefetchLines(a->Liveness().get(), 1);  // the handle its first event takes
        }
        Animator::Timing& t = timings_[i];
        if ((t.flags & RUNNING) != RUNNING) continue;
        const float dt = deltaTime * t.speed;
        // With due 0.175 and dt 0.125, this frame leaves due 0.05 and pending 0.125; the next
        // 0.125 is more than 0.05 and takes the full step. Equal values take it too, so an event
        // exactly on a frame is not late.
        if (OnlyTime(t, dt)) {
            t.due -= dt;
            t.pending += dt;
            continue;
        }
        Animator* a = owners_[i];
        if (!Runtime::Live(*a)) continue;
        // A listener run in here may start animators and reallocate timings_, so t must not be
        // used after this call.
        GuardedCall("Runtime", [a] { return a->gameObject().Path() + ": Animator.Update"; }, [a, deltaTime] { a->Step(deltaTime); });
    }
}

// ---- states ------------------------------------------------------------------------------------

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

// Returns a copy for the cursor to own, so reloading the table leaves a playing clip as it is. The
// table wins over a declaration; with neither, the clip gets the default length and no events.
AnimationClip Animator::ClipFor(const std::string& state) const {
    if (const AnimatorControllerClips* table = Table())
        if (const AnimationClip* clip = table->Find(state)) return *clip;
    AnimationClip clip;
    clip.name = state;
    const StateInfo* declared = FindState(state, -1);
    if (declared) {
        clip.length = declared->length > 0 ? declared->length : AnimationClips::DEFAULT_LENGTH;
        // Declared events carry no time, so all of them sit at the clip's end, in declaration
        // order.
        for (const std::string& e : declared->events) clip.events.push_back({e, clip.length});
    }
    AnimationClips::Get().ReportMissing(CLS, (controller.empty() ? gameObject().Path() : controller), state);
    return clip;
}

void Animator::Enter(int layer, const std::string& state, float normalizedTime) {
    // pending is time that has already passed for the old cursors. Left unflushed, it would later
    // be credited to the new clip, which had not begun.
    Flush();
    T().due = 0;  // the next frame looks at the layers again
    if (layer >= int(layers_.size())) layers_.resize(size_t(layer) + 1);
    Layer& l = layers_[size_t(layer)];
    SetFlag(PLAYING, true);
    const bool same = l.state == state;
    if (!same || !std::isnan(normalizedTime)) {
        l.state = state;
        l.cursor = ClipCursor{ClipFor(state)};
        const float nt = std::isnan(normalizedTime) ? 0.f : std::max(0.f, normalizedTime);
        // 0.3 into a 2 s clip starts at 0.6 s. Only a start at 0 is fresh and raises an event at
        // 0; a jump does not raise the event it lands on.
        l.cursor.time = std::min(nt, 1.f) * l.cursor.clip.length;
        l.cursor.fresh = nt == 0;
        ++l.generation;
        SetFlag(CHANGED, true);  // a transition may leave the new state
    }
    ++plays_[state];
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    calls.push_back("Play(" + state + ")");
    int target = layer < 0 ? 0 : layer;
    // With states declared, an undeclared name plays only if the table has it and the layer is 0
    // or negative; a declared one plays on its own layer. With none declared, any name passes.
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
        // Skipping rows that lead to the current state keeps a condition that stays true from
        // restarting it, and leaves such a row's trigger unconsumed.
        if ((!t.from.empty() && t.from != from) || t.to == from) continue;
        bool holds = false;
        switch (t.kind) {
            case AnimatorTransition::Kind::Trigger:
                // Consumed before entering, so the trigger serves one transition and later layers
                // no longer see it.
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

// One sum serves all layers because each running one gains the same time. It skips no event, as
// pending stays below the distance to the nearest one; ended cursors keep their time.
void Animator::Flush() {
    Timing& t = T();
    if (t.pending == 0) return;
    for (Layer& l : layers_)
        if (!l.state.empty() && !l.cursor.ended) l.cursor.time += t.pending;
    t.pending = 0;
}

// Takes the smallest distance over the layers to the next event or the clip's end. Events are
// sorted, so the first one ahead decides: at 0.125 s, an event at 0.3 gives 0.175. Once every
// layer has ended the result is infinite, and frames stay cheap until Enter or a parameter change.
void Animator::ComputeDue() {
    float due = std::numeric_limits<float>::infinity();
    for (const Layer& l : layers_) {
        if (l.state.empty() || l.cursor.ended) continue;
        const ClipCursor& c = l.cursor;
        float next = c.clip.length;
        for (const AnimationEventKey& e : c.clip.events)
            if (e.time > c.time || (e.time == c.time && c.fresh)) {
                next = std::min(next, e.time);
                break;
            }
        due = std::min(due, next - c.time);
    }
    T().due = due;
}

void Animator::Step(float frameDelta) {
    const float dt = frameDelta * T().speed;
    Flush();
    if (T().flags & CHANGED) {
        // Cleared before the loop because Enter sets it again: a state reached now has its own
        // transitions tried on the next frame.
        SetFlag(CHANGED, false);
        for (size_t i = 0; i < layers_.size(); ++i)
            if (!layers_[i].state.empty()) Transition(int(i));
    }
    // Transitions run even in a frame without time. due still fits without recomputing: it shrank
    // along with the pending time just flushed, or Enter set it to 0.
    if (dt <= 0) return;
    std::optional<Ref<Animator>> self;  // taken at the first event: its listeners may destroy the object
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].state.empty()) continue;
        const unsigned generation = layers_[i].generation;
        // Growing layers_ can reallocate the very cursor Advance is running on, hence the size
        // check. *self is tested first because the other tests read members of an animator that
        // may be gone.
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
                // Copied because Enter overwrites the cursor holding it. Leftover time is dropped:
                // a 0.5 s clip at 0.4 s given 0.125 s ends, and the follow-up starts at 0, not
                // 0.025.
                const std::string next = layers_[i].cursor.clip.next;
                if (!next.empty()) Enter(int(i), next, 0);
                return false;
            });
        if (self && !*self) return;
    }
    // Overwrites the 0 an Enter in this step left in due; the CHANGED flag set on entering a new
    // state still brings the next frame here.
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
    // Time not yet flushed is added here, so the value is current between full steps without
    // moving the cursor.
    return layer >= 0 && layer < int(layers_.size()) && !layers_[size_t(layer)].state.empty()
               ? layers_[size_t(layer)].cursor.normalizedTime() +
                     (layers_[size_t(layer)].cursor.ended ? 0 : T().pending / layers_[size_t(layer)].cursor.clip.length)
               : 0;
}

int Animator::playCount(const std::string& state) const {
    auto it = plays_.find(state);
    return it == plays_.end() ? 0 : it->second;
}

// Leaves CHANGED alone, since no transition kind compares a float.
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
    SetFlag(CHANGED, true);
}
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetInteger(const std::string& n, int v) {
    calls.push_back("SetInteger(" + n + "," + std::to_string(v) + ")");
    ints_[n] = v;
    SetFlag(CHANGED, true);
}
int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
// Stays set until a transition consumes it or ResetTrigger clears it. If no row fits now, it is
// tried again after the next change, such as entering another state.
void Animator::SetTrigger(const std::string& n) {
    calls.push_back("SetTrigger(" + n + ")");
    triggers_[n] = true;
    SetFlag(CHANGED, true);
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
    float speed = T().speed;
    ReadField(f, "speed", speed);
    // SetSpeed writes wherever the timing lives, local_ or the clock. Time already pending was
    // scaled at the old speed and is kept.
    SetSpeed(speed);
    auto it = f.find("states");
    if (it == f.end()) return;
    if (!it->is_array()) throw FieldError("'states' must be an array");
    for (auto& s : *it) {
        // A bare string keeps these defaults: length 1, layer 0, no events. Rows are appended to
        // the states already present.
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
