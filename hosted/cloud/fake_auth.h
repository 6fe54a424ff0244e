// Sign-in for tests: providers whose next outcomes are scripted, and an authentication service that
// signs in any credential as the user scripted for it (or fails as scripted), delivered by Update.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "hosted/cloud/auth_service.h"

namespace isle::hosted {

class FakeSignInProviders : public ISignInProviders {
public:
    std::deque<ProviderLogin> script;      // one per log-in; empty: a credential for "tester"
    std::vector<std::string> logIns;       // "provider nonce" per log-in
    CloudResult<ProviderLogin> LogIn(const std::string& provider, const std::string& nonceSha256) override {
        logIns.push_back(provider + " " + nonceSha256);
        ProviderLogin next;
        next.token = provider + "-token";
        next.name = "tester";
        if (!script.empty()) {
            next = script.front();
            script.pop_front();
        }
        CloudResult<ProviderLogin> r;
        due_.push_back([r, next] { r.Complete(next); });
        return r;
    }
    void Update() {
        auto due = std::exchange(due_, {});
        for (auto& f : due) f();
    }

private:
    std::vector<std::function<void()>> due_;
};

class FakeAuthService : public IAuthService {
public:
    struct Step {
        bool fail = false;
        bool cancel = false;
        CloudError error;
        CloudUser user{"fake-user", "fake@isle", "google", "tester"};
    };
    std::deque<Step> script;            // one per sign-in; empty: signs in the default user
    std::vector<Credential> signIns;
    int signOuts = 0;

    std::optional<CloudUser> CurrentUser() const override { return user_; }
    // The user the service kept from an earlier run; no state-changed event.
    void Keep(std::optional<CloudUser> user) { user_ = std::move(user); }
    CloudResult<CloudUser> SignInWithCredential(const Credential& credential) override {
        signIns.push_back(credential);
        Step step;
        if (!script.empty()) {
            step = script.front();
            script.pop_front();
        }
        CloudResult<CloudUser> r;
        due_.push_back([this, r, step] {
            if (step.cancel) return r.Cancel();
            if (step.fail) return r.Fault(step.error);
            user_ = step.user;
            StateChanged.Invoke();
            r.Complete(step.user);
        });
        return r;
    }
    void SignOut() override {
        ++signOuts;
        if (!user_) return;
        user_.reset();
        StateChanged.Invoke();
    }
    CloudResult<std::string> GetIdToken() override {
        CloudResult<std::string> r;
        r.Complete(user_ ? "token-of-" + user_->userId : std::string());
        return r;
    }
    void Update() {
        auto due = std::exchange(due_, {});
        for (auto& f : due) f();
    }

private:
    std::optional<CloudUser> user_;
    std::vector<std::function<void()>> due_;
};

}  // namespace isle::hosted
