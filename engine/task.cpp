// Coroutine tasks, their scheduler and hosts.
#include "engine/task.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/guard.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
// Depth of scheduler resumes on this thread: a task stopped while any task code runs is destroyed
// only once that code has returned, so no coroutine frame is freed under its own feet.
thread_local int g_resumeDepth = 0;
// Handles of released tasks whose frames wait for g_resumeDepth to return to 0.
thread_local std::vector<std::coroutine_handle<>> g_deferred;

void FlushDeferred() {
    while (!g_deferred.empty()) {
        // Destroying a frame runs the destructors of its locals, which may release or start other
        // tasks. Taking the batch out first keeps this loop's vector unchanged meanwhile; the
        // outer loop picks up whatever was added.
        auto batch = std::move(g_deferred);
        g_deferred.clear();
        for (auto h : batch) h.destroy();
    }
}
}  // namespace

void Task::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Swallowing it here keeps an error in a task's body from
        // leaving resume(), so Begin and Tick still reach the line that lowers g_resumeDepth.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Task", std::string("task ended by an error: ") + e.what());
    } catch (...) {
        Log::Error("Task", "task ended by an unknown error");
    }
}

void Task::Release() {
    if (!h_) return;
    // Cleared first, so a repeated Release finds nothing and the frame is destroyed once.
    auto h = std::exchange(h_, nullptr);
    auto& st = h.promise().state;
    // Must come before the frame goes: the scheduler may still hold the raw handle, and this flag
    // in the shared state tells it not to resume.
    if (!st->done) st->cancelled = true;
    if (g_resumeDepth > 0)
        g_deferred.push_back(h);
    else
        h.destroy();
}

void detail::RegisterWait(std::coroutine_handle<TaskPromise> h, WaitKind kind, double amount, std::function<bool()> pred) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) throw std::logic_error("a task waited with no runtime on this thread");
    // The wait is measured from the clocks at this moment, so its target does not depend on when
    // the scheduler next ticks.
    const Time& t = rt->time();
    rt->scheduler().Add(h, h.promise().state, kind, amount, std::move(pred), {t.frameCount, t.time, t.unscaledTime});
}

void Scheduler::Add(std::coroutine_handle<> h, std::shared_ptr<TaskState> state, WaitKind kind, double amount,
                    std::function<bool()> pred, FrameClock now) {
    // Targets are absolute: a 2-frame wait made in frame 10 is due at 12, and 0.5 s from a clock
    // at 3.0 is due at 3.5. Predicates have no target.
    double target = 0;
    switch (kind) {
        case WaitKind::Frames: target = static_cast<double>(now.frame) + amount; break;
        case WaitKind::ScaledSeconds: target = now.scaled + amount; break;
        case WaitKind::RealSeconds: target = now.real + amount; break;
        case WaitKind::Predicate: break;
    }
    waits_.push_back({h, std::move(state), kind, now.frame, target, std::move(pred)});
}

void Scheduler::Tick(FrameClock now) {
    std::vector<Entry> current;
    // Waits added by tasks resumed below go into the emptied waits_, so they neither disturb this
    // loop nor run in this tick.
    current.swap(waits_);
    std::vector<Entry> kept;
    kept.reserve(current.size());
    for (size_t i = 0; i < current.size(); ++i) {
        Entry& e = current[i];
        // Checked through the shared state, not the handle, whose frame may already be gone. The
        // entry is simply dropped.
        if (e.state->cancelled) continue;
        bool ready = false;
        // Inside the predicate the task may stop itself: its frame is freed only once the tick is clear.
        ++g_resumeDepth;
        // A wait is not looked at in the frame that registered it, so even 0 seconds or a true
        // predicate takes until a later frame.
        if (now.frame > e.registeredFrame) {
            switch (e.kind) {
                case WaitKind::Frames: ready = static_cast<double>(now.frame) >= e.target; break;
                case WaitKind::ScaledSeconds: ready = now.scaled >= e.target; break;
                case WaitKind::RealSeconds: ready = now.real >= e.target; break;
                case WaitKind::Predicate:
                    // A missing predicate counts as met. If the guarded call reports failure, the
                    // task is resumed instead of waiting forever.
                    if (!GuardedCall("Task", [] { return "wait predicate"; }, [&] { ready = !e.pred || e.pred(); }))
                        ready = true;
                    break;
            }
        }
        // Asked again because the predicate may have stopped the task. The raised depth has kept
        // its frame alive until here.
        if (!e.state->cancelled) {
            if (ready)
                e.h.resume();
            else
                kept.push_back(std::move(e));
        }
        --g_resumeDepth;
        // Only the outermost level frees frames; a nested Begin or Tick leaves them to the code
        // still running above it.
        if (g_resumeDepth == 0) FlushDeferred();
    }
    // Waits added while resuming landed in waits_; they follow the ones kept, in order.
    for (auto& e : waits_) kept.push_back(std::move(e));
    waits_ = std::move(kept);
}

void Task::Begin() {
    if (!h_ || h_.promise().state->started) return;
    h_.promise().state->started = true;
    // A local copy, because the first step may stop this task or make the host's list grow and
    // move it. Nothing after resume() touches the members.
    auto h = h_;
    ++g_resumeDepth;
    h.resume();
    --g_resumeDepth;
    if (g_resumeDepth == 0) FlushDeferred();
}

TaskId TaskHost::Start(Task task) {
    Prune();
    // Given out even for an invalid or finished task; such an id is not stored, and IsRunning
    // answers false for it.
    TaskId id = ++next_;
    // Held by the host before its first step, so that step can find and stop it.
    if (task.Valid() && !task.Done() && !task.State()->started) {
        tasks_.emplace_back(id, std::move(task));
        tasks_.back().second.Begin();
        return id;
    }
    // A task begun elsewhere is only held here, not stepped again.
    if (task.Valid() && !task.Done()) tasks_.emplace_back(id, std::move(task));
    return id;
}

void TaskHost::Stop(TaskId id) {
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->first == id) {
            // Taken out before the erase, so the frame's destructors do not run while the vector
            // is being changed and may call this host again.
            Task t = std::move(it->second);
            tasks_.erase(it);
            return;  // t is released here, after the host's list is consistent
        }
    }
}

void TaskHost::StopAll() {
    // Same order as in Stop: the member list is emptied before any task is released.
    auto all = std::move(tasks_);
    tasks_.clear();
    all.clear();
}

bool TaskHost::IsRunning(TaskId id) const {
    for (auto& [tid, t] : tasks_)
        if (tid == id) return !t.Done();
    return false;
}

size_t TaskHost::RunningCount() const {
    size_t n = 0;
    for (auto& [tid, t] : tasks_)
        if (!t.Done()) ++n;
    return n;
}

void TaskHost::Prune() {
    // Finished tasks stay in the list until it reaches the threshold, so most starts cost no scan.
    // With 20 left the next scan comes at 40; with 3 left, at 16.
    if (tasks_.size() < pruneAt_) return;
    std::erase_if(tasks_, [](const auto& p) { return p.second.Done(); });
    pruneAt_ = std::max<size_t>(16, tasks_.size() * 2);
}

namespace {
Task DelayedCall(WaitKind kind, float seconds, std::function<void()> fn) {
    // Zero or negative delays still wait for a frame, so fn does not run inside the call that
    // scheduled it. The parameters are taken by value because they must live in the coroutine
    // frame until then.
    if (seconds <= 0)
        co_await NextFrame{};
    else if (kind == WaitKind::RealSeconds)
        co_await WaitRealtime{seconds};
    else
        co_await WaitSeconds{seconds};
    // Runs as part of the task, so an exception from fn ends in unhandled_exception and is logged
    // there.
    fn();
}
}  // namespace

TaskId TaskHost::DelayInvoke(float realSeconds, std::function<void()> fn) {
    // Measured on unscaledTime, so changes in time scale do not stretch this delay, unlike
    // InvokeScaled.
    return Start(DelayedCall(WaitKind::RealSeconds, realSeconds, std::move(fn)));
}

TaskId TaskHost::InvokeScaled(float scaledSeconds, std::function<void()> fn) {
    return Start(DelayedCall(WaitKind::ScaledSeconds, scaledSeconds, std::move(fn)));
}

}  // namespace isle::engine
