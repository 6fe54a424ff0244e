// Tweens: values animated over time with an ease, delays, loops (restart or yoyo), sequences and
// callbacks. One TweenManager per runtime advances every tween at the start of each frame (before
// Update), by scaled time or, when asked, real time. A tween whose target has been destroyed ends
// silently; killing a tween does not run its completion unless asked to.
//
//   Tweens::Scale(*go, 1.2f, 0.25f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
//   auto s = Tweens::NewSequence();
//   s.Append(Tweens::LocalMove(*icon, p, 0.5f)).AppendInterval(0.08f).AppendCallback([] { ... });
//
// Index: Tween handle · Sequence · TweenManager · Tweens (factories)
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace isle::engine {

class Runtime;
enum class LoopType { Restart, Yoyo };
enum class PathType { Linear, CatmullRom };

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// ---- Tween handle ------------------------------------------------------------------------------

// A shared handle; it stays safe to use after the tween ended (it then reads as inactive and every
// setter does nothing). Setters are meant to be called right after creation, before the first frame.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
    Tween& SetDelay(float seconds);
    // loops -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, unaffected by the time scale.
    Tween& SetUpdate(bool unscaledTime);
    // Kill(target) finds the tween by it; a destroyed target ends the tween silently.
    Tween& SetTarget(Object* target);
    Tween& SetId(std::string id);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    // Ends the tween; with `complete` it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    // Jumps to the end and runs the completion (not for endless loops).
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop, without the delay.
    float Duration() const;
    // Seconds elapsed since the tween was created, delay included.
    float Elapsed() const;
    bool Valid() const { return static_cast<bool>(core_); }
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<detail::TweenCore> core_;
};

// ---- Sequence ------------------------------------------------------------------------------------

// Tweens and callbacks on one timeline. A tween added to a sequence is run by it (not on its own);
// its start value is taken when the sequence reaches it.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    Sequence& Append(Tween t);            // after everything so far
    Sequence& Join(Tween t);              // at the start of the last appended item
    Sequence& Insert(float at, Tween t);  // at a time of the timeline
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    detail::SequenceCore* seq() const;
};

// ---- TweenManager --------------------------------------------------------------------------------

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current runtime's manager, hooked into its frames on first use.
    static TweenManager& Current();
    static TweenManager& Of(Runtime& rt);

    // Advances every running tween (the runtime calls it once per frame).
    void Update(float scaledDelta, float unscaledDelta);
    void Add(std::shared_ptr<detail::TweenCore> core);

    // Top-level tweens whose target is `target`; returns how many were ended.
    int Kill(const Object* target, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    void KillAll(bool complete = false);
    // Runs every finite tween to its end now, including tweens their completions start (tests).
    int CompleteAll();
    // Running tweens (not those inside sequences) on `target`.
    int CountByTarget(const Object* target) const;
    size_t ActiveCount() const;

private:
    void Attach(Runtime& rt);
    void Compact();
    Runtime* runtime_ = nullptr;
    uint64_t hook_ = 0;
    bool updating_ = false;
    std::vector<std::shared_ptr<detail::TweenCore>> active_;
};

// ---- Tweens (factories) ----------------------------------------------------------------------------

// Interfaces a widget implements so Fade/ColorTo can drive it.
struct IAlphaTweenable {
    virtual ~IAlphaTweenable() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};
struct IColorTweenable {
    virtual ~IColorTweenable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

class Tweens {
public:
    // Generic value tweens; the start value is read when the tween starts (after its delay).
    static Tween To(Object* target, std::function<float()> get, std::function<void(float)> set, float end, float d);
    static Tween To(Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float d);
    static Tween To(Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d);
    static Tween To(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float d);
    static Tween To(Object* target, std::function<int()> get, std::function<void(int)> set, int end, float d);
    // A value from `from` to `to`, handed to `onStep` every frame (ints rounded to nearest).
    static Tween Float(float from, float to, float d, std::function<void(float)> onStep);
    static Tween Int(int from, int to, float d, std::function<void(int)> onStep);

    // Transform tweens; their target is the object.
    static Tween Move(GameObject& go, Vec3 world, float d);
    static Tween LocalMove(GameObject& go, Vec3 local, float d);
    static Tween LocalMoveX(GameObject& go, float x, float d);
    static Tween LocalMoveY(GameObject& go, float y, float d);
    static Tween Scale(GameObject& go, Vec3 scale, float d);
    static Tween Scale(GameObject& go, float uniform, float d);
    static Tween ScaleY(GameObject& go, float y, float d);
    static Tween RotateZ(GameObject& go, float localDegrees, float d);
    // Through the waypoints, starting where the object is; constant speed along the curve.
    // A Catmull-Rom curve is sampled `samplesPerSegment` times between two waypoints.
    static Tween Path(GameObject& go, std::vector<Vec3> waypoints, float d, PathType type = PathType::CatmullRom,
                      int samplesPerSegment = 10, bool local = false);

    // Alpha and colour of a component implementing the interfaces above; the target is the component.
    static Tween Fade(Component& c, float alpha, float d);
    static Tween ColorTo(Component& c, Color color, float d);

    static Sequence NewSequence();

    static int Kill(const Object* target, bool complete = false) { return TweenManager::Current().Kill(target, complete); }
    static int CompleteAll() { return TweenManager::Current().CompleteAll(); }
    static void KillAll(bool complete = false) { TweenManager::Current().KillAll(complete); }
};

}  // namespace isle::engine
