// The phone's ad mediation service as the game sees it: started once and ready later, then per ad unit
// a load, a readiness test and a show, with the ad's events delivered on the main thread from Update.
// The embedded network serves this machine; the fake scripts fills, failures and the player's action
// per show for tests.
#pragma once
#include <memory>
#include <string>

#include "engine/event.h"

namespace isle::hosted {

enum class AdUnitKind { Rewarded = 0, Interstitial = 1, Banner = 2, MRec = 3 };

struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars
};

struct MediationConfiguration {
    std::string countryCode;
};

// The events of one kind of unit; each carries the unit id first.
struct MediationUnitEvents {
    engine::Event<std::string, MediationAdInfo> onLoaded;
    engine::Event<std::string, int> onLoadFailed;  // the network's error code
    engine::Event<std::string, MediationAdInfo> onDisplayed;
    engine::Event<std::string, MediationAdInfo> onDisplayFailed;
    engine::Event<std::string, MediationAdInfo> onClicked;
    engine::Event<std::string, MediationAdInfo> onHidden;
    engine::Event<std::string, MediationAdInfo> onRevenuePaid;
    engine::Event<std::string, MediationAdInfo> onReceivedReward;  // rewarded units only
};

class IMediationPlatform {
public:
    virtual ~IMediationPlatform() = default;
    engine::Event<MediationConfiguration> onSdkInitialized;
    MediationUnitEvents& Events(AdUnitKind kind) { return events_[static_cast<int>(kind)]; }

    virtual void InitializeSdk() = 0;
    virtual void Load(AdUnitKind kind, const std::string& unitId) = 0;
    virtual bool IsReady(AdUnitKind kind, const std::string& unitId) const = 0;
    virtual void Show(AdUnitKind kind, const std::string& unitId) = 0;
    virtual std::string Version() const = 0;
    // Delivers what is due after `realSeconds` more of real time; the game calls it once a frame.
    virtual void Update(float realSeconds) = 0;

private:
    MediationUnitEvents events_[4];
};

// The runtime's mediation service; the start-up installs the embedded one unless a test put its own.
struct MediationHost {
    std::shared_ptr<IMediationPlatform> platform;
};

}  // namespace isle::hosted
