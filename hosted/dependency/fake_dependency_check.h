// A dependency check for tests: its status after a number of frames, or never.
#pragma once
#include <utility>

#include "hosted/dependency/dependency_check.h"

namespace isle::hosted {

class FakeDependencyCheck : public IDependencyCheck {
public:
    DependencyStatus status = DependencyStatus::Available;
    int frames = 1;
    bool hang = false;
    int checks = 0;

    void CheckAndFixDependencies(Done done) override {
        ++checks;
        pending_ = std::move(done);
        left_ = frames;
    }
    void Update() override {
        if (!pending_ || hang || --left_ > 0) return;
        std::exchange(pending_, nullptr)(status);
    }

private:
    Done pending_;
    int left_ = 0;
};

}  // namespace isle::hosted
