// Push messaging as the game sees it: the token-received and message-received events (raised on the
// main thread, from Update) and the device's current registration token, whose answer comes on a
// thread of the service's own: the caller hands it back to the main thread itself.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/event.h"

namespace isle::hosted {

struct PushMessage {
    std::string from;  // the sender
    std::string body;
};

class IPushMessaging {
public:
    // ok false: `error` says why there is no token.
    using TokenAnswer = std::function<void(bool ok, const std::string& token, const std::string& error)>;

    virtual ~IPushMessaging() = default;
    engine::Event<std::string> onTokenReceived;
    engine::Event<PushMessage> onMessageReceived;

    virtual void GetToken(TokenAnswer answer) = 0;
    virtual void Update() = 0;
};

struct PushHost {
    std::shared_ptr<IPushMessaging> service;
};

}  // namespace isle::hosted
