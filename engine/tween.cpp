// Tween cores (value, path and sequence), the per-runtime manager and the factories.
//
// Index: cores · value tweens · paths · sequences · handles · manager · factories
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"

namespace isle::engine {
namespace detail {
namespace {
// Runs a user callback and turns anything it throws into a log line. An exception that escaped
// would leave TweenManager::Update before it clears updating_, and dead tweens would then no
// longer be compacted. An empty function is skipped, so callers need not test for one.
void Call(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error("Tween", std::string(what) + " threw: " + e.what());
    } catch (...) {
        Log::Error("Tween", std::string(what) + " threw");
    }
}
}  // namespace

// ---- cores --------------------------------------------------------------------------------------

class TweenCore {
public:
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = DEFAULT_OVERSHOOT;
    bool unscaled = false;
    Ref<Object> target;
    // Needed beside the reference, because an empty Ref alone can't tell "never had a target" from
    // "the target was destroyed". Only the second ends the tween.
    bool hasTarget = false;
    std::string id;
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    bool killed = false;
    bool completed = false;
    bool started = false;
    bool paused = false;
    // Set once a sequence accepts the tween; from then on the manager leaves it alone. It is a raw
    // pointer because the sequence holds its tweens by shared_ptr, and an owning pointer back
    // would form a cycle.
    SequenceCore* owner = nullptr;
    double position = 0;  // on its own timeline, delay included

    // A sequence also counts as gone when a tween inside it lost its target.
    virtual bool TargetGone() const { return hasTarget && !target; }
    bool Infinite() const { return loops < 0; }
    virtual double LoopDuration() const { return duration; }
    // Full length with the delay counted once, not per loop: delay 1, duration 2 and 3 loops give
    // 7. Endless tweens return infinity, so no position reaches the end and they never complete.
    double Total() const {
        return Infinite() ? std::numeric_limits<double>::infinity() : delay + LoopDuration() * std::max(loops, 1);
    }
    const Object* targetPtr() const { return target.get(); }

    // Moves to `pos` of its timeline; `fire` runs the callbacks on the way.
    virtual void Goto(double pos, bool fire) = 0;
    // Back to its start values for a restarted loop of the sequence that owns it.
    virtual void Rewind() = 0;

protected:
    // Loop index and time within that loop for a timeline position past the delay.
    struct LoopPoint {
        // Counted from 0.
        int64_t loop;
        double t;  // 0..loop duration
        bool done;
    };
    // Expects a position at or past the delay. With delay 1, duration 2 and 3 loops, position 6 is
    // 5 s in, which gives loop 2 at time 1.
    LoopPoint Locate(double pos) const {
        double d = LoopDuration();
        double local = pos - delay;
        int n = std::max(loops, 1);
        // Without a length there is nothing to divide by, so the tween stands at the end of its
        // last loop at once. An endless one stays in loop 0 and is never done.
        if (d <= 0) return {Infinite() ? 0 : n - 1, d, !Infinite()};
        // The finish has to be caught before the division: with duration 1 and 2 loops, 2 s would
        // come out as loop 2 at time 0, and the value would jump back to its start instead of
        // resting at the end.
        if (!Infinite() && local >= d * n) return {n - 1, d, true};
        auto loop = static_cast<int64_t>(std::floor(local / d));
        double t = local - double(loop) * d;
        // Rounding in the subtraction must not carry the time past the loop.
        if (t > d) t = d;
        return {loop, t, false};
    }
    // Loops count from 0, so yoyo runs the second, fourth and so on in reverse. A yoyo of 2 loops
    // therefore ends on its start value.
    bool Backward(int64_t loop) const { return loopType == LoopType::Yoyo && (loop % 2) == 1; }
};

// Tweens of one value: Apply takes the eased progress 0..1.
class Tweener : public TweenCore {
public:
    // Places the tween at an absolute position, so the value depends on `pos` and not on the
    // frames before it. Within the delay only the position is stored and the object is left
    // untouched.
    void Goto(double pos, bool fire) override {
        if (killed) return;
        position = pos;
        // A backward yoyo pass of a sequence can take a finished tween back below its end;
        // clearing the flag lets it complete again on the next forward pass.
        if (pos < Total()) completed = false;
        if (pos < delay || TargetGone()) return;
        // The start value is read here, after the delay, so changes made to the object while
        // waiting are picked up.
        if (!started) {
            started = true;
            Startup();
            if (fire) Call(onStart, "OnStart");
        }
        LoopPoint p = Locate(pos);
        double d = LoopDuration();
        double frac = d <= 0 ? 1.0 : p.t / d;
        // The time is mirrored before easing, so the way back retraces the same curve.
        if (Backward(p.loop)) frac = 1 - frac;
        Apply(EaseValue(ease, static_cast<float>(frac), overshoot));
        if (fire) Call(onUpdate, "OnUpdate");
        if (p.done && !completed) {
            completed = true;
            if (fire) Call(onComplete, "OnComplete");
        }
    }
    // Writes the start value but leaves `started` set, so the next loop reuses the start value
    // read the first time and OnStart does not run again. A tween that never started has written
    // nothing and has nothing to undo.
    void Rewind() override {
        position = 0;
        completed = false;
        if (started && !TargetGone()) Apply(0);
    }

protected:
    virtual void Startup() {}
    virtual void Apply(float eased) = 0;
};

// ---- value tweens -------------------------------------------------------------------------------

inline float Mix(float a, float b, float e) { return a * (1 - e) + b * e; }  // exact at both ends
inline Vec2 Mix(Vec2 a, Vec2 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e)}; }
inline Vec3 Mix(Vec3 a, Vec3 b, float e) { return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)}; }
inline Color Mix(Color a, Color b, float e) {
    return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}
// Stops at both ends, so an ease that overshoots is cut off here, whereas the float version goes
// past them. Between the ends it rounds halves away from zero: 10 to 0 at 0.25 is 7.5 and gives 8.
// The sum is done in double because float can't hold every large int.
inline int Mix(int a, int b, float e) {
    if (e >= 1) return b;
    if (e <= 0) return a;
    return static_cast<int>(std::lround(double(a) + (double(b) - double(a)) * e));
}

// Animates one value through a setter. With a getter, `from` is overwritten when the tween starts;
// without one, the value stored by the factory stands.
template <class T>
class ValueTweener final : public Tweener {
public:
    std::function<T()> get;  // empty: the start is `from`
    std::function<void(T)> set;
    T from{}, to{};

protected:
    void Startup() override {
        if (get) from = get();
    }
    void Apply(float e) override {
        if (set) set(Mix(from, to, e));
    }
};

// ---- paths --------------------------------------------------------------------------------------

class PathTweener final : public Tweener {
public:
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    std::vector<Vec3> waypoints;
    PathType type = PathType::CatmullRom;
    int samples = 10;

protected:
    // Turns the waypoints into a polyline that begins where the object is now, plus the distance
    // from the start to each of its points. Apply then only has to look up a distance.
    void Startup() override {
        std::vector<Vec3> pts;
        pts.push_back(get ? get() : Vec3{});
        // A repeated point (a path that begins where the object already is) would make the curve loop.
        for (const Vec3& w : waypoints)
            if (Vec3::Distance(w, pts.back()) > 1e-6f) pts.push_back(w);
        line_.clear();
        line_.push_back(pts[0]);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (type == PathType::Linear) {
                line_.push_back(pts[i + 1]);
                continue;
            }
            // The ends repeat their point as the outer control point.
            Vec3 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1];
            Vec3 p3 = pts[i + 2 < pts.size() ? i + 2 : i + 1];
            for (int s = 1; s <= samples; ++s) {
                float t = float(s) / float(samples);
                // The waypoint itself is stored rather than the formula's result, so rounding
                // can't make the path miss it.
                if (s == samples) {
                    line_.push_back(p2);
                    continue;
                }
                float t2 = t * t, t3 = t2 * t;
                // The Catmull-Rom polynomial, which passes through p1 at t = 0 and p2 at t = 1 and
                // takes its direction there from the neighbours p0 and p3.
                line_.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                                 (-p0 + p1 * 3 - p2 * 3 + p3) * t3) *
                                0.5f);
            }
        }
        // lengths_[i] belongs to line_[i] and never decreases, which the binary search in Apply
        // depends on.
        lengths_.assign(1, 0.0);
        for (size_t i = 1; i < line_.size(); ++i)
            lengths_.push_back(lengths_.back() + Vec3::Distance(line_[i - 1], line_[i]));
    }
    // Progress is a share of the path's length, not of its point count, so closely spaced points
    // don't slow the object. Eases that overshoot are held at the first or last point.
    void Apply(float e) override {
        if (!set || line_.empty()) return;
        // A path of no length, with no waypoint apart from the object's own position, also ends
        // here and avoids searching for a segment.
        if (e >= 1 || lengths_.back() <= 0) {
            set(e >= 1 || lengths_.back() <= 0 ? line_.back() : line_.front());
            return;
        }
        if (e <= 0) {
            set(line_.front());
            return;
        }
        double want = lengths_.back() * e;
        // Finds the first point at or beyond the wanted distance. With lengths 0, 3, 4 and e = 0.5
        // the distance is 2, so i is 1 and the object stands two thirds along the first segment.
        // The minimum of 1 keeps i - 1 valid.
        auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
        size_t i = std::max<size_t>(1, static_cast<size_t>(it - lengths_.begin()));
        double seg = lengths_[i] - lengths_[i - 1];
        float k = seg <= 0 ? 1.0f : static_cast<float>((want - lengths_[i - 1]) / seg);
        set(Mix(line_[i - 1], line_[i], k));
    }

private:
    std::vector<Vec3> line_;
    std::vector<double> lengths_;
};

// ---- sequences ----------------------------------------------------------------------------------

class SequenceCore final : public TweenCore {
public:
    // One entry of the timeline: a tween if `tween` is set, otherwise a callback. `at` is the time
    // within one loop of the sequence.
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };
    std::vector<Item> items;
    // Start of the tween last placed by Append or Insert, where Join puts its own.
    double lastStart = 0;
    // An interval has no item of its own, so its end is kept here to lengthen the sequence.
    double intervalEnd = 0;

    SequenceCore() { ease = Ease::Linear; }

    bool TargetGone() const override {
        if (TweenCore::TargetGone()) return true;
        for (auto& it : items)
            if (it.tween && it.tween->TargetGone()) return true;
        return false;
    }

    // Worked out afresh from the items on each call, so a delay or loop count set on a tween after
    // it was added still counts. A callback adds no length beyond its own time.
    double LoopDuration() const override {
        double end = intervalEnd;
        for (auto& it : items) end = std::max(end, it.tween ? it.at + it.tween->Total() : it.at);
        return end;
    }

    // Decides whether a tween may join and, if so, takes it over at once. Refused are a dead or
    // empty handle, the sequence itself, and a tween that has started or already belongs to a
    // sequence. Callers must add the accepted tween, because the manager stops running it once
    // `owner` is set.
    bool Accept(const Tween& t, const char* op) {
        auto& c = t.core();
        if (started) return Log::Error("Sequence", std::string(op) + ": the sequence has already started"), false;
        if (!c || c->killed) return Log::Error("Sequence", std::string(op) + ": no live tween given"), false;
        if (c.get() == this || c->owner || c->started)
            return Log::Error("Sequence", std::string(op) + ": the tween is already running or nested"), false;
        // An endless tween would make the sequence's own length infinite, and nothing could be
        // appended after it.
        if (c->Infinite()) {
            Log::Warn("Sequence", std::string(op) + ": endless loops inside a sequence play once");
            c->loops = 1;
        }
        c->owner = this;
        return true;
    }
    void Add(double at, std::shared_ptr<TweenCore> c, std::function<void()> cb) {
        items.push_back({at, std::move(c), std::move(cb)});
        sorted_ = false;
    }

    void Goto(double pos, bool fire) override {
        if (killed) return;
        position = pos;
        if (pos < Total()) completed = false;
        if (pos < delay || TargetGone()) return;
        if (!started) {
            started = true;
            Sort();
            curLoop_ = 0;
            curT_ = -1;  // before the start: callbacks at 0 fire on the first move
            if (fire) Call(onStart, "OnStart");
        }
        LoopPoint p = Locate(pos);
        double d = LoopDuration();
        // Loops that ended since the last call are played out one by one, so a long frame skips
        // none of their callbacks. With a length of 2, going from 1.9 to 2.1 first moves to 2,
        // rewinds, then moves from before 0 to 0.1.
        while (curLoop_ < p.loop) {
            bool back = Backward(curLoop_);
            Move(curT_, back ? 0 : d, back, fire);
            ++curLoop_;
            if (Backward(curLoop_)) {
                curT_ = d;
            } else if (loopType == LoopType::Restart) {
                // Goes last to first, so the earliest tween of a value writes last. If one moves x
                // from 0 to 1 and the next from 1 to 2, the rewinds write 1 and then 0, the true
                // start.
                for (auto it = items.rbegin(); it != items.rend(); ++it)
                    if (it->tween) it->tween->Rewind();
                curT_ = -1;
            } else {
                // Starts at 0 and not before it, so callbacks at time 0 don't fire again when yoyo
                // turns forward.
                curT_ = 0;
            }
        }
        bool back = Backward(p.loop);
        // Mirrors the time on a backward loop: 0.5 s into a loop of length 2 is timeline time 1.5.
        double t = back ? d - p.t : p.t;
        Move(curT_, t, back, fire);
        curT_ = t;
        if (killed) return;  // a callback on the way ended the sequence
        if (fire) Call(onUpdate, "OnUpdate");
        if (p.done && !completed) {
            completed = true;
            if (fire) Call(onComplete, "OnComplete");
        }
    }
    void Rewind() override {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->tween) it->tween->Rewind();
        position = 0;
        completed = false;
        curLoop_ = 0;
        curT_ = -1;
    }

private:
    // Runs once at the start, since items can't be added later. The order lets MoveForward stop
    // early, and the stable sort keeps items of equal time in the order they were added.
    void Sort() {
        if (sorted_) return;
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
        sorted_ = true;
    }
    // From timeline time `from` to `to` within one loop. Forward, a long frame is cut at every end and
    // callback on the way, so completions and callbacks run in timeline order.
    void Move(double from, double to, bool backward, bool fire) {
        // Take a tween ending at 1 and another on the same value starting at 1, and a frame from
        // 0.9 to 1.2. Stopping at 1 lets the first write its end value before the second reads its
        // start, and the rest of the frame follows.
        if (!backward) {
            std::vector<double> stops;
            for (auto& it : items) {
                double t = it.tween ? it.at + it.tween->Total() : it.at;
                if (t > from && t < to) stops.push_back(t);
            }
            std::sort(stops.begin(), stops.end());
            stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
            stops.push_back(to);
            for (double stop : stops) {
                MoveForward(from, stop, fire);
                from = stop;
            }
            return;
        }
        // Runs last to first, so of several tweens on one value the earliest has the last word.
        // Callbacks don't fire on the way back, and tweens that never started are passed over.
        for (size_t i = items.size(); i-- > 0 && !killed;) {
            Item& it = items[i];
            if (!it.tween || it.at > from || !it.tween->started) continue;
            double total = it.tween->Total();
            double local = std::clamp(to - it.at, 0.0, total);
            // Goto applies nothing inside the delay, so stopping there would leave the value
            // partway. Held at the delay itself, the tween writes its start value.
            it.tween->Goto(std::max(local, double(it.tween->delay)), fire);
        }
    }
    void MoveForward(double from, double to, bool fire) {
        {
            for (size_t i = 0; i < items.size() && !killed; ++i) {
                Item& it = items[i];
                if (it.at > to) break;
                if (!it.tween) {
                    // The earlier end is excluded and the later one included, so a callback
                    // exactly on a stop fires in the step that reaches it and not again in the
                    // next.
                    if (from < it.at && it.at <= to && fire) Call(it.callback, "sequence callback");
                    continue;
                }
                double total = it.tween->Total();
                double local = std::min(to - it.at, total);
                // A finished tween is left alone, or it would write its end value each frame and
                // run OnUpdate long after its end.
                if (it.tween->completed && local >= total) continue;
                it.tween->Goto(local, fire);
            }
        }
    }
    bool sorted_ = false;
    int64_t curLoop_ = 0;
    double curT_ = -1;
};

}  // namespace detail

using detail::SequenceCore;
using detail::TweenCore;

// ---- handles ------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (core_) core_->ease = ease, core_->overshoot = overshoot;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (!core_) return *this;
    // The same rule as in SequenceCore::Accept, for a tween that is made endless after it was
    // added.
    if (core_->owner && loops < 0) {
        Log::Warn("Tween", "endless loops inside a sequence play once");
        loops = 1;
    }
    // Any negative count is stored as -1 and 0 is raised to 1.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) core_->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    // A null target clears the flag as well, so the tween then counts as having no target rather
    // than a lost one.
    if (core_) core_->target = Ref<Object>(target), core_->hasTarget = target != nullptr;
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (core_) core_->onKill = std::move(fn);
    return *this;
}

namespace {
// The shared way to end a tween. The jump must come before `killed` is set, because Goto ignores a
// killed tween. An endless tween has no end to jump to and is just killed. The core stays in the
// manager's list until the next Compact.
void EndCore(TweenCore& c, bool complete, bool fire) {
    if (c.killed) return;
    if (complete && !c.Infinite()) c.Goto(c.Total(), fire);
    c.killed = true;
    if (fire) detail::Call(c.onKill, "OnKill");
}
// A nested tween can't be ended alone, since its sequence sets its position; the call is logged
// and dropped.
bool Nested(const std::shared_ptr<TweenCore>& c, const char* op) {
    if (!c || !c->owner) return false;
    Log::Warn("Tween", std::string(op) + " ignored: the tween is run by a sequence");
    return true;
}
}  // namespace

void Tween::Kill(bool complete) {
    if (!core_ || Nested(core_, "Kill")) return;
    EndCore(*core_, complete, true);
}
// Goes through EndCore, so OnKill runs too, after OnComplete.
void Tween::Complete() {
    if (!core_ || core_->killed || core_->Infinite() || Nested(core_, "Complete")) return;
    EndCore(*core_, true, true);
}
void Tween::Pause() {
    if (core_) core_->paused = true;
}
void Tween::Play() {
    if (core_) core_->paused = false;
}
bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
bool Tween::IsComplete() const { return core_ && core_->completed; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->LoopDuration()) : 0; }
// Time spent paused doesn't count, because the position only moves when the tween is advanced.
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->position) : 0; }

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}
// The cast relies on the constructor, which accepts only a SequenceCore.
SequenceCore* Sequence::seq() const { return static_cast<SequenceCore*>(core_.get()); }

Sequence& Sequence::Append(Tween t) {
    if (!seq() || !seq()->Accept(t, "Append")) return *this;
    // Read before Add, or the new tween would push back its own start. After a tween of 0.5 s and
    // an interval of 0.08 s this gives 0.58.
    double at = seq()->LoopDuration();
    seq()->lastStart = at;
    seq()->Add(at, t.core(), {});
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    if (!seq() || !seq()->Accept(t, "Join")) return *this;
    // Intervals and callbacks appended in between don't move lastStart, so the tween still starts
    // alongside the last one placed.
    seq()->Add(seq()->lastStart, t.core(), {});
    return *this;
}
Sequence& Sequence::Insert(float at, Tween t) {
    if (!seq() || !seq()->Accept(t, "Insert")) return *this;
    // Later items are not shifted, so the inserted tween may overlap them.
    seq()->lastStart = std::max(0.0f, at);
    seq()->Add(std::max(0.0f, at), t.core(), {});
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (!seq() || seq()->started) return *this;
    seq()->intervalEnd = seq()->LoopDuration() + std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (!seq() || seq()->started || seconds <= 0) return *this;
    // Everything moves together, so gaps and overlaps stay as they were. A tween of 1 s at 0 with
    // 0.5 s put before it starts at 0.5, and the length becomes 1.5.
    for (auto& it : seq()->items) it.at += seconds;
    seq()->lastStart += seconds;
    seq()->intervalEnd += seconds;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (!seq() || seq()->started) return *this;
    // Fires when everything added so far has ended. Several in a row share one time and run in the
    // order they were added.
    seq()->Add(seq()->LoopDuration(), nullptr, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (!seq() || seq()->started) return *this;
    seq()->Add(std::max(0.0f, at), nullptr, std::move(fn));
    return *this;
}

// ---- manager ------------------------------------------------------------------------------------

TweenManager::~TweenManager() {
    // The subscription captures `this`, so it must not outlive the manager. Without an attached
    // runtime there is none to remove.
    if (runtime_) runtime_->earlyUpdate.Unsubscribe(hook_);
}

TweenManager& TweenManager::Current() { return Of(Runtime::Current()); }

TweenManager& TweenManager::Of(Runtime& rt) {
    auto& m = rt.Get<TweenManager>();
    // A null runtime_ marks a manager that isn't hooked in yet; a second subscription would
    // advance every tween twice per frame.
    if (!m.runtime_) m.Attach(rt);
    return m;
}

void TweenManager::Attach(Runtime& rt) {
    runtime_ = &rt;
    hook_ = rt.earlyUpdate.Subscribe([this] {
        const Time& t = runtime_->time();
        Update(t.deltaTime, t.unscaledDeltaTime);
    });
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) { active_.push_back(std::move(core)); }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    // A callback may call Update again. Only the outermost call compacts, because removing entries
    // inside would shift the indices the outer loop still uses.
    bool outer = !updating_;
    updating_ = true;
    // Tweens made during this pass (by callbacks) wait for the next frame.
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, since a callback may add tweens and so reallocate the list, and
        // the core must live until its turn is over.
        std::shared_ptr<TweenCore> c = active_[i];
        if (c->killed || c->owner) continue;
        // Tested before the pause, so a paused tween whose target is gone is dropped too.
        if (c->TargetGone()) {
            EndCore(*c, false, false);  // silently: no completion, no kill callback
            continue;
        }
        if (c->paused) continue;
        double dt = c->unscaled ? unscaledDelta : scaledDelta;
        // A negative delta counts as 0, so time never runs backwards here.
        c->Goto(c->position + std::max(0.0, dt), true);
        if (c->completed && !c->killed) EndCore(*c, false, true);
    }
    if (outer) {
        updating_ = false;
        Compact();
    }
}

void TweenManager::Compact() {
    // Nested tweens can go as well: their sequence's items keep them alive.
    std::erase_if(active_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->owner; });
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int count = 0;
    // The loop walks a copy because OnComplete and OnKill may add tweens or call Kill, which
    // changes active_. A tween already ended by such a callback is then skipped and not counted
    // twice.
    auto copy = active_;
    for (auto& c : copy)
        if (!c->killed && !c->owner && c->hasTarget && c->targetPtr() == target) {
            EndCore(*c, complete, true);
            ++count;
        }
    if (!updating_) Compact();
    return count;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    int count = 0;
    auto copy = active_;
    for (auto& c : copy)
        if (!c->killed && !c->owner && c->id == id) {
            EndCore(*c, complete, true);
            ++count;
        }
    if (!updating_) Compact();
    return count;
}

void TweenManager::KillAll(bool complete) {
    // Tweens started by the callbacks of this call aren't in the copy and live on.
    auto copy = active_;
    for (auto& c : copy)
        if (!c->owner) EndCore(*c, complete, true);
    if (!updating_) Compact();
}

// Works in rounds. If the completion of A starts B, the first round ends A, the second ends B, the
// third finds nothing and the result is 2. The cap on rounds stops a completion that keeps
// starting new tweens. Paused tweens are completed too, endless ones left running.
int TweenManager::CompleteAll() {
    int count = 0;
    // Completions may start further tweens; settle those too, within reason.
    for (int round = 0; round < 32; ++round) {
        auto copy = active_;
        int before = count;
        for (auto& c : copy) {
            if (c->killed || c->owner || c->Infinite()) continue;
            if (c->TargetGone()) {
                EndCore(*c, false, false);
                continue;
            }
            EndCore(*c, true, true);
            ++count;
        }
        if (!updating_) Compact();
        if (count == before) break;
    }
    return count;
}

int TweenManager::CountByTarget(const Object* target) const {
    int n = 0;
    for (auto& c : active_)
        if (!c->killed && !c->owner && c->hasTarget && c->targetPtr() == target) ++n;
    return n;
}

// Has to filter, since ended and nested tweens stay in the list until the next Compact.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& c : active_)
        if (!c->killed && !c->owner) ++n;
    return n;
}

// ---- factories ----------------------------------------------------------------------------------

namespace {
// The common base of the value factories. With a getter, `from` is only a filler that Startup
// replaces. The manager and the returned handle share the core, so the tween runs on even if the
// caller drops the handle.
template <class T>
Tween MakeValue(Object* target, std::function<T()> get, std::function<void(T)> set, T from, T to, float d) {
    auto c = std::make_shared<detail::ValueTweener<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->from = from;
    c->to = to;
    c->duration = std::max(0.0f, d);
    if (target) c->target = Ref<Object>(target), c->hasTarget = true;
    TweenManager::Current().Add(c);
    return Tween(c);
}
}  // namespace

Tween Tweens::To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float d) {
    return MakeValue<float>(target, std::move(get), std::move(set), 0, end, d);
}
Tween Tweens::To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float d) {
    return MakeValue<Vec2>(target, std::move(get), std::move(set), {}, end, d);
}
Tween Tweens::To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d) {
    return MakeValue<Vec3>(target, std::move(get), std::move(set), {}, end, d);
}
Tween Tweens::To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float d) {
    return MakeValue<Color>(target, std::move(get), std::move(set), {}, end, d);
}
Tween Tweens::To(Object* target, std::function<int()> get, std::function<void(int)> set, int end, float d) {
    return MakeValue<int>(target, std::move(get), std::move(set), 0, end, d);
}
// Has no target, so destroying an object that onStep uses won't end the tween; call SetTarget when
// it captures one.
Tween Tweens::Float(float from, float to, float d, std::function<void(float)> onStep) {
    return MakeValue<float>(nullptr, {}, std::move(onStep), from, to, d);
}
Tween Tweens::Int(int from, int to, float d, std::function<void(int)> onStep) {
    return MakeValue<int>(nullptr, {}, std::move(onStep), from, to, d);
}

// The transform tweens capture the object itself: a tween never applies once its target is gone.
Tween Tweens::Move(GameObject& go, Vec3 world, float d) {
    GameObject* g = &go;
    return MakeValue<Vec3>(g, [g] { return g->transform().position(); },
                           [g](Vec3 v) { g->transform().SetPosition(v); }, {}, world, d);
}
Tween Tweens::LocalMove(GameObject& go, Vec3 local, float d) {
    GameObject* g = &go;
    return MakeValue<Vec3>(g, [g] { return g->transform().localPosition; },
                           [g](Vec3 v) { g->transform().localPosition = v; }, {}, local, d);
}
// Touches x alone, so a LocalMoveY on the same object can run at the same time.
Tween Tweens::LocalMoveX(GameObject& go, float x, float d) {
    GameObject* g = &go;
    return MakeValue<float>(g, [g] { return g->transform().localPosition.x; },
                            [g](float v) { g->transform().localPosition.x = v; }, 0, x, d);
}
Tween Tweens::LocalMoveY(GameObject& go, float y, float d) {
    GameObject* g = &go;
    return MakeValue<float>(g, [g] { return g->transform().localPosition.y; },
                            [g](float v) { g->transform().localPosition.y = v; }, 0, y, d);
}
Tween Tweens::Scale(GameObject& go, Vec3 scale, float d) {
    GameObject* g = &go;
    return MakeValue<Vec3>(g, [g] { return g->transform().localScale; },
                           [g](Vec3 v) { g->transform().localScale = v; }, {}, scale, d);
}
Tween Tweens::Scale(GameObject& go, float uniform, float d) { return Scale(go, Vec3{uniform, uniform, uniform}, d); }
Tween Tweens::ScaleY(GameObject& go, float y, float d) {
    GameObject* g = &go;
    return MakeValue<float>(g, [g] { return g->transform().localScale.y; },
                            [g](float v) { g->transform().localScale.y = v; }, 0, y, d);
}
// Blends the plain numbers and doesn't seek the shorter way round: from 350 to 10 it turns back
// through 340 degrees.
Tween Tweens::RotateZ(GameObject& go, float localDegrees, float d) {
    GameObject* g = &go;
    return MakeValue<float>(g, [g] { return g->transform().localRotationZ; },
                            [g](float v) { g->transform().localRotationZ = v; }, 0, localDegrees, d);
}

Tween Tweens::Path(GameObject& go, std::vector<Vec3> waypoints, float d, PathType type, int samplesPerSegment,
                   bool local) {
    auto c = std::make_shared<detail::PathTweener>();
    GameObject* g = &go;
    if (local) {
        c->get = [g] { return g->transform().localPosition; };
        c->set = [g](Vec3 v) { g->transform().localPosition = v; };
    } else {
        c->get = [g] { return g->transform().position(); };
        c->set = [g](Vec3 v) { g->transform().SetPosition(v); };
    }
    c->waypoints = std::move(waypoints);
    c->type = type;
    // With 1 sample a curve becomes straight lines between the waypoints; with 0 its segments
    // would add no points at all.
    c->samples = std::max(1, samplesPerSegment);
    c->duration = std::max(0.0f, d);
    c->target = Ref<Object>(g);
    c->hasTarget = true;
    TweenManager::Current().Add(c);
    return Tween(c);
}

// The UI's own alpha and colour carriers, a canvas group and a graphic, fade without the interfaces.
Tween Tweens::Fade(Component& comp, float alpha, float d) {
    // The widgets' own alphas: a group's, or a picture's or text's colour.
    if (auto* g = dynamic_cast<CanvasGroup*>(&comp))
        return MakeValue<float>(&comp, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, 0, alpha, d);
    // Only the alpha channel is written, so red, green and blue stay free for other code.
    if (auto* w = dynamic_cast<Graphic*>(&comp))
        return MakeValue<float>(&comp, [w] { return w->color.a; }, [w](float v) { w->color.a = v; }, 0, alpha, d);
    auto* a = dynamic_cast<IAlphaTweenable*>(&comp);
    if (!a) {
        Log::Error("Tweens", "Fade: the component has no alpha");
        // The empty handle lets a chain of setters carry on without effect.
        return {};
    }
    return MakeValue<float>(&comp, [a] { return a->GetAlpha(); }, [a](float v) { a->SetAlpha(v); }, 0, alpha, d);
}

// Writes all four channels, alpha included, so a Fade running on the same graphic would compete
// with it.
Tween Tweens::ColorTo(Component& comp, Color color, float d) {
    if (auto* g = dynamic_cast<Graphic*>(&comp))
        return MakeValue<Color>(&comp, [g] { return g->color; }, [g](Color v) { g->color = v; }, {}, color, d);
    auto* a = dynamic_cast<IColorTweenable*>(&comp);
    if (!a) {
        Log::Error("Tweens", "ColorTo: the component has no colour");
        return {};
    }
    return MakeValue<Color>(&comp, [a] { return a->GetColor(); }, [a](Color v) { a->SetColor(v); }, {}, color, d);
}

// The sequence is registered at once and must be filled before the manager's next pass. An empty
// one has no length, so that pass would start, complete and end it, and later additions would be
// refused.
Sequence Tweens::NewSequence() {
    auto c = std::make_shared<SequenceCore>();
    TweenManager::Current().Add(c);
    return Sequence(c);
}

}  // namespace isle::engine
