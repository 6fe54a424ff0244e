// The answer of a hosted service's request as the game's tasks see it: pending until it ends completed,
// faulted (a message and the inner error's) or cancelled, which only a request never sent ends as. It
// ends on the main thread, where tasks look at it once a frame.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace isle::hosted {

struct CloudError {
    std::string message;
    std::string inner;  // the inner error's message; empty when there is none
};

enum class CloudStatus { Pending, Completed, Faulted, Cancelled };

template <class T>
class CloudResult {
public:
    CloudResult() : state_(std::make_shared<State>()) {}

    CloudStatus Status() const { return state_->status; }
    bool Ended() const { return state_->status != CloudStatus::Pending; }
    bool IsCompleted() const { return state_->status == CloudStatus::Completed; }
    bool IsFaulted() const { return state_->status == CloudStatus::Faulted; }
    bool IsCanceled() const { return state_->status == CloudStatus::Cancelled; }
    // The value of a completed request; a default one otherwise.
    const T& Result() const { return state_->value; }
    const CloudError& Error() const { return state_->error; }
    // Runs once the result has ended (at once when it has), on the thread that ends it.
    void OnEnded(std::function<void()> then) const {
        if (Ended()) {
            then();
            return;
        }
        state_->then.push_back(std::move(then));
    }

    // OnEnded with the result handed in, so the waiter need not hold it: a request dropped with its store
    // (the game closing) then leaves no result keeping itself alive.
    void WhenEnded(std::function<void(const CloudResult&)> then) const {
        if (Ended()) {
            then(*this);
            return;
        }
        state_->thenWithResult.push_back(std::move(then));
    }

    // The service's side; a result ends once, later calls change nothing.
    void Complete(T value) const {
        if (!Begin()) return;
        state_->value = std::move(value);
        Finish(CloudStatus::Completed);
    }
    void Fault(CloudError error) const {
        if (!Begin()) return;
        state_->error = std::move(error);
        Finish(CloudStatus::Faulted);
    }
    void Cancel() const {
        if (!Begin()) return;
        Finish(CloudStatus::Cancelled);
    }

private:
    struct State {
        CloudStatus status = CloudStatus::Pending;
        bool ending = false;
        T value{};
        CloudError error;
        std::vector<std::function<void()>> then;
        std::vector<std::function<void(const CloudResult&)>> thenWithResult;
    };
    bool Begin() const { return !std::exchange(state_->ending, true); }
    void Finish(CloudStatus status) const {
        state_->status = status;
        auto then = std::move(state_->then);
        auto thenWithResult = std::move(state_->thenWithResult);
        for (auto& f : then) f();
        for (auto& f : thenWithResult) f(*this);
    }
    std::shared_ptr<State> state_;
};

// What a request that answers nothing completes with.
struct Done {};

}  // namespace isle::hosted
