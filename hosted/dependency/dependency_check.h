// The hosted-services client's check that it can run on this device (it repairs what it can first):
// available, or the reason it is not.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace isle::hosted {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class IDependencyCheck {
public:
    using Done = std::function<void(DependencyStatus status)>;
    virtual ~IDependencyCheck() = default;
    virtual void CheckAndFixDependencies(Done done) = 0;
    // Delivers the answer when it is due; the game calls it once a frame.
    virtual void Update() = 0;
};

// This machine has everything the client needs: the check answers available at the next Update.
class EmbeddedDependencyCheck : public IDependencyCheck {
public:
    void CheckAndFixDependencies(Done done) override { pending_ = std::move(done); }
    void Update() override {
        if (auto done = std::exchange(pending_, nullptr)) done(DependencyStatus::Available);
    }

private:
    Done pending_;
};

struct DependencyHost {
    std::shared_ptr<IDependencyCheck> service;
};

}  // namespace isle::hosted
