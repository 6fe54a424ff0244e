// Reachability polling.
#include "frame/network_manager.h"

#include "frame/cloud_seams.h"

namespace isle::frame {

bool NetworkManager::IsInternetAvailable() {
    return engine::Runtime::Current().reachability().Get() != engine::NetworkReachability::NotReachable;
}

void NetworkManager::CheckInternetConnection(const std::function<void(bool)>& callback) const {
    // The answer comes inside the call. While checking is off the callback is not run at all, so a
    // caller must not wait for it.
    if (callback && isCheckingConnection) callback(IsInternetAvailable());
}

void NetworkManager::Start() {
    // Read once; Poll does not test it again.
    isCheckingConnection = FirebaseServiceController::Get().GetConnection();
    if (isCheckingConnection) StartCoroutine(Poll());
}

engine::Task NetworkManager::Poll() {
    for (;;) {
        bool now = IsInternetAvailable();
        // wasConnected starts as true, so starting offline raises the lost event on the first
        // poll, while starting online raises nothing.
        if (now != wasConnected) {
            wasConnected = now;
            if (now)
                onInternetConnectionRestored.Invoke();
            else
                onInternetConnectionLost.Invoke();
        }
        co_await engine::WaitSeconds{checkInterval};
    }
}

}  // namespace isle::frame
