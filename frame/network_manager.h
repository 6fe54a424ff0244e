// Reachability monitor: polls the device's reachability every few seconds of game time while the
// remote switch "connection_enable" is on, and raises lost / restored events on edges only.
#pragma once
#include <functional>

#include "engine/event.h"
#include "engine/scene_singleton.h"

namespace isle::frame {

class NetworkManager : public engine::SceneSingleton<NetworkManager> {
public:
    engine::Event<> onInternetConnectionLost;
    engine::Event<> onInternetConnectionRestored;
    bool isCheckingConnection = false;
    float checkInterval = 5;
    bool wasConnected = true;

    static bool IsInternetAvailable();
    void CheckInternetConnection(const std::function<void(bool)>& callback) const;

    void Start() override;
    void OnRegistration() override { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

private:
    engine::Task Poll();
};

}  // namespace isle::frame
