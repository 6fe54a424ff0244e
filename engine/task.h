// Resumable tasks: C++20 coroutines whose first step runs inside the call that starts them; later steps
// run when the runtime's scheduler finds their wait over (checked once per frame).
//
//   Task Blink(Ref<GameObject> go) {
//       while (go) { go->SetActive(!go->activeSelf()); co_await WaitSeconds{0.5f}; }
//   }
//   host.Start(Blink(obj));
//
// A Task owns its coroutine: destroying it stops the task. Hand it to a TaskHost to let it run.
// A stopped task never runs again: cancellation is checked after every step and every wait predicate,
// including the step of an awaited task that stopped its awaiter.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace isle::engine {

struct TaskState {
    bool started = false;
    bool done = false;
    bool cancelled = false;
};

class Task {
public:
    struct promise_type {
        std::shared_ptr<TaskState> state = std::make_shared<TaskState>();
        std::coroutine_handle<> continuation;
        std::shared_ptr<TaskState> continuationState;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Started by TaskHost::Start or by being awaited, so the first step always runs under the
        // scheduler's guard (a task may stop its own host inside its first step).
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().state->done = true;
                // An awaiting task stopped meanwhile (its last step stopped its host) stays stopped.
                auto& p = h.promise();
                if (!p.continuation || (p.continuationState && p.continuationState->cancelled))
                    return std::noop_coroutine();
                return p.continuation;
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.promise().state->done; }
    const std::shared_ptr<TaskState>& State() const { return h_.promise().state; }

    // co_await another task: its first step runs at once; the awaiting task resumes when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
        h_.promise().continuation = awaiting;
        h_.promise().continuationState = awaiting.promise().state;
        if (h_.promise().state->started) return std::noop_coroutine();
        h_.promise().state->started = true;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    friend class TaskHost;
    explicit Task(std::coroutine_handle<promise_type> h) : h_(h) {}
    void Release();
    // Runs the first step now (inside the caller).
    void Begin();
    std::coroutine_handle<promise_type> h_;
};

using TaskPromise = Task::promise_type;

// ---- Waits -------------------------------------------------------------------------------------

enum class WaitKind { Frames, ScaledSeconds, RealSeconds, Predicate };

namespace detail {
void RegisterWait(std::coroutine_handle<TaskPromise> h, WaitKind kind, double amount, std::function<bool()> pred);
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) const { detail::RegisterWait(h, WaitKind::Frames, 1, {}); }
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) const {
        detail::RegisterWait(h, WaitKind::Frames, frames < 1 ? 1 : frames, {});
    }
    void await_resume() const noexcept {}
};

// Scaled game time: frozen while the time scale is 0.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) const {
        detail::RegisterWait(h, WaitKind::ScaledSeconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Real time, whatever the time scale.
struct WaitRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TaskPromise> h) const {
        detail::RegisterWait(h, WaitKind::RealSeconds, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Checked as the wait begins, then once per frame, starting with the next one.
struct WaitUntil {
    // A constructor, not an aggregate: GCC 12 destroys an aggregate awaiter's members twice when a
    // task stopped while waiting on a temporary one is destroyed.
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    // Resumes at once when the predicate already holds; stays suspended for good when it stopped its
    // own task.
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> h) const {
        if (predicate && predicate()) {
            if (h.promise().state->cancelled) return std::noop_coroutine();
            return h;
        }
        detail::RegisterWait(h, WaitKind::Predicate, 0, predicate);
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

// ---- Scheduler (one per runtime) ----------------------------------------------------------------

class Scheduler {
public:
    struct FrameClock {
        int64_t frame;
        double scaled;
        double real;
    };
    void Add(std::coroutine_handle<> h, std::shared_ptr<TaskState> state, WaitKind kind, double amount,
             std::function<bool()> pred, FrameClock now);
    // Resumes every task whose wait is over. Waits registered during the tick wait for the next one.
    void Tick(FrameClock now);
    size_t Pending() const { return waits_.size(); }
    void Clear() { waits_.clear(); }

private:
    struct Entry {
        std::coroutine_handle<> h;
        std::shared_ptr<TaskState> state;
        WaitKind kind;
        int64_t registeredFrame;
        double target;
        std::function<bool()> pred;
    };
    std::vector<Entry> waits_;
};

// ---- Hosts --------------------------------------------------------------------------------------

using TaskId = uint64_t;

// Owns running tasks; stopping a task destroys its coroutine without running any more of it.
class TaskHost {
public:
    TaskHost() = default;
    TaskHost(const TaskHost&) = delete;
    TaskHost& operator=(const TaskHost&) = delete;
    ~TaskHost() { StopAll(); }

    TaskId Start(Task task);
    void Stop(TaskId id);
    void StopAll();
    bool IsRunning(TaskId id) const;
    size_t RunningCount() const;
    // Runs fn after `realSeconds` of real time; 0 or less means the next frame, never inline.
    TaskId DelayInvoke(float realSeconds, std::function<void()> fn);
    // Runs fn after `scaledSeconds` of game time (frozen at time scale 0); 0 means the next frame.
    TaskId InvokeScaled(float scaledSeconds, std::function<void()> fn);

private:
    void Prune();
    std::vector<std::pair<TaskId, Task>> tasks_;
    // Finished tasks are dropped when the list reaches this size: thousands started in one pass (an
    // island's delayed checks) cost a walk per doubling, not one per start.
    size_t pruneAt_ = 16;
    TaskId next_ = 0;
};

}  // namespace isle::engine
