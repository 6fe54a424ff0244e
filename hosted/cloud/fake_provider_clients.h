// The provider clients for tests: Facebook, Google and Apple answer as scripted, on the next Update.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "hosted/cloud/provider_clients.h"

namespace isle::hosted {

// Runs the answers due, once per Update.
class FakeDue {
public:
    // Queues only; even an answer known at once waits for Deliver, so code under test sees the
    // same delay as with a real provider.
    void Later(std::function<void()> f) { due_.push_back(std::move(f)); }
    void Deliver() {
        // The queue is emptied before any answer runs. An answer may call Later again, for example
        // a log-in started from Init's callback; that one lands in the fresh queue and waits for
        // the next Update, and the loop below never walks a vector that is growing.
        auto due = std::exchange(due_, {});
        for (auto& f : due) f();
    }
    // Lets a test tell whether a call has left an answer that the next Update would deliver.
    bool Pending() const { return !due_.empty(); }

private:
    std::vector<std::function<void()>> due_;
};

// State changes that belong to an answer happen inside the queued function, so token and
// initialized keep their old values until Update.
class FakeFacebookClient : public IFacebookClient {
public:
    // Starts true; a test of the start-up path sets it to false first and then watches Init change
    // it.
    bool initialized = true;
    bool initSucceeds = true;
    std::optional<FacebookAccessToken> token;  // a logged-in player's
    // The next log-in: its token (none: not logged in) and error text.
    std::optional<FacebookAccessToken> logInGives = FacebookAccessToken{"fb-token", "fb-user"};
    std::string logInError;
    std::map<std::string, GraphResult> graph;  // by query; a missing one answers an empty result
    std::vector<std::string> calls;            // "init", "activate", "login public_profile", "graph <q>", "logout"
    FakeDue due;

    bool IsInitialized() const override { return initialized; }
    // The callback runs whether or not the start succeeded; the caller has to ask IsInitialized.
    // With initSucceeds false, even a client that was initialized reads as not initialized after
    // the Update.
    void Init(std::function<void()> done) override {
        calls.push_back("init");
        due.Later([this, done] {
            initialized = initSucceeds;
            if (done) done();
        });
    }
    void ActivateApp() override { calls.push_back("activate"); }
    bool IsLoggedIn() const override { return token.has_value(); }
    std::optional<FacebookAccessToken> CurrentAccessToken() const override { return token; }
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const std::string&)> onResult) override {
        std::string line = "login";
        for (const auto& p : permissions) line += " " + p;
        calls.push_back(line);
        // logInGives and logInError are read when the answer is delivered, so a test can still
        // change them between the call and Update. The token is set before onResult, which may
        // therefore read CurrentAccessToken. A logInGives of none also clears a token held from
        // before.
        due.Later([this, onResult] {
            token = logInGives;
            if (onResult) onResult(logInError);
        });
    }
    // Takes effect at once, without an Update. A log-in still queued at that moment sets the token
    // again when it is delivered.
    void LogOut() override {
        calls.push_back("logout");
        token.reset();
    }
    void GraphGet(const std::string& query, std::function<void(const GraphResult&)> onResult) override {
        calls.push_back("graph " + query);
        GraphResult r;
        // Looked up by the whole query string at the time of the call and copied into the answer,
        // so later edits of graph don't reach a request already made.
        if (auto it = graph.find(query); it != graph.end()) r = it->second;
        due.Later([r, onResult] {
            if (onResult) onResult(r);
        });
    }
    void Update() override { due.Deliver(); }
};

class FakeGoogleClient : public IGoogleSignInClient {
public:
    std::deque<GoogleSignInAnswer> script;  // one per sign-in; empty: a user "g-user"
    // Affects SignIn only; SignInSilently still answers.
    bool throwOnSignIn = false;
    std::vector<std::string> calls;  // "configure <id>", "signin", "silent", "signout"
    FakeDue due;

    void Configure(bool requestIdToken, const std::string& webClientId) override {
        // With an id token requested for "web" the line is "configure id-token web", without it
        // "configure web".
        calls.push_back(std::string("configure ") + (requestIdToken ? "id-token " : "") + webClientId);
    }
    void SignIn(std::function<void(const GoogleSignInAnswer&)> onAnswer) override {
        // Thrown before anything is recorded: calls gets no "signin", the script keeps its front
        // answer and nothing is queued.
        if (throwOnSignIn) throw std::runtime_error("the sign-in activity is missing");
        calls.push_back("signin");
        Answer(std::move(onAnswer));
    }
    void SignInSilently(std::function<void(const GoogleSignInAnswer&)> onAnswer) override {
        calls.push_back("silent");
        Answer(std::move(onAnswer));
    }
    void SignOut() override { calls.push_back("signout"); }
    void Update() override { due.Deliver(); }

private:
    // Interactive and silent sign-ins draw from the same script, in the order of the calls. With
    // one scripted answer, a silent try followed by SignIn gives the scripted answer to the first
    // and "g-user" to the second.
    void Answer(std::function<void(const GoogleSignInAnswer&)> onAnswer) {
        GoogleSignInAnswer a;
        a.user = {"g-user", "Gina", "g-id-token", ""};
        if (!script.empty()) {
            a = script.front();
            // Taken off at the call and not at delivery, so two sign-ins before one Update still
            // get different answers.
            script.pop_front();
        }
        due.Later([a, onAnswer] {
            if (onAnswer) onAnswer(a);
        });
    }
};

class FakeAppleClient : public IAppleSignInClient {
public:
    std::deque<AppleLoginAnswer> script;  // one per log-in; empty: an Apple ID credential of "a-user"
    std::optional<AppleCredentialState> state = AppleCredentialState::Authorized;  // none: an error
    std::vector<std::string> calls;  // "login <nonce>", "quick <nonce>", "state <user>"
    FakeDue due;

    // The nonce is kept only in the call's line, where a test can compare it with what the game
    // sent.
    void LoginWithAppleId(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) override {
        calls.push_back("login " + nonce);
        Answer(std::move(onAnswer));
    }
    void QuickLogin(const std::string& nonce, std::function<void(const AppleLoginAnswer&)> onAnswer) override {
        calls.push_back("quick " + nonce);
        Answer(std::move(onAnswer));
    }
    void GetCredentialState(const std::string& userId, std::function<void(std::optional<AppleCredentialState>,
                                                                          const std::string&, const std::string&)> onAnswer) override {
        calls.push_back("state " + userId);
        due.Later([this, onAnswer] {
            // Reads state at delivery, unlike the log-in answers, which are fixed at the call.
            // With a state both strings are empty; without one the caller gets no state, the code
            // "Unknown" and a text.
            if (onAnswer) onAnswer(state, state ? "" : "Unknown", state ? "" : "the keychain is locked");
        });
    }
    void Update() override { due.Deliver(); }

private:
    // Serves both kinds of log-in from one script, first call first. A scripted answer replaces
    // the default as a whole, so a field the test leaves unset does not fall back to "a-user" or
    // "a-token".
    void Answer(std::function<void(const AppleLoginAnswer&)> onAnswer) {
        AppleLoginAnswer a;
        a.userId = "a-user";
        a.identityToken = "a-token";
        a.authorizationCode = "a-code";
        if (!script.empty()) {
            a = script.front();
            script.pop_front();
        }
        due.Later([a, onAnswer] {
            if (onAnswer) onAnswer(a);
        });
    }
};

}  // namespace isle::hosted
