// Recording fake of the cloud service's loads of another player's save, answering with the cloud
// service's own success and failure texts, at once or when released.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "frame/cloud_seams.h"

namespace isle::frame::testing {

// Both hooks record the id and then go through Respond, which runs the reply or parks it. The
// hooks capture this, so the fake must stay alive and in place while they can be called.
struct UserDataLoadFake {
    enum class Answer { Succeed, Fail, Hold };
    Answer answer = Answer::Succeed;
    std::vector<std::string> testLoads;    // ids passed to LoadUserDataForTest
    std::vector<std::string> friendLoads;  // ids passed to LoadUserFriendData
    std::vector<std::function<void()>> held;

    static std::string SuccessText(const std::string& id) { return "Successfully loaded friend's data from user " + id; }
    static std::string FailureText(const std::string& id) {
        return "User with Firebase ID " + id + " does not exist in database";
    }

    void Install() {
        auto& cloud = FirebaseServiceController::Get();
        cloud.loadUserDataForTest = [this](const std::string& id, auto ok, auto fail) {
            testLoads.push_back(id);
            Respond(id, ok, fail);
        };
        cloud.loadUserFriendData = [this](const std::string& id, auto ok, auto fail) {
            friendLoads.push_back(id);
            Respond(id, ok, fail);
        };
    }
    void ReleaseHeld() {
        // The list is moved out and emptied before the replies run, so a callback that starts
        // another held load adds to a fresh list and not to the one being walked.
        auto pending = std::move(held);
        held.clear();
        for (auto& f : pending) f();
    }

private:
    void Respond(const std::string& id, const FirebaseServiceController::LoadSuccess& ok,
                 const FirebaseServiceController::LoadFailure& fail) {
        // The outcome is settled when the request arrives: changing answer later does not alter a
        // parked reply, and Hold counts as success. The id and callbacks are copied because the
        // reply may run after the caller has returned.
        auto reply = [id, ok, fail, succeed = answer != Answer::Fail] {
            // An empty id fails whatever answer says.
            if (id.empty()) {
                if (fail) fail("Firebase User ID cannot be empty.");
            } else if (succeed) {
                if (ok) ok(SuccessText(id));
            } else if (fail) {
                fail(FailureText(id));
            }
        };
        if (answer == Answer::Hold)
            held.push_back(reply);
        else
            reply();
    }
};

}  // namespace isle::frame::testing
