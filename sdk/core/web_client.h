// The SDK's seam to an HTTP client: one blocking exchange, called from pool threads. The engine's
// client fills it; tests put a scripted one in its place.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/core/request_info.h"

namespace isle::sdk {

struct WebRequest {
    std::string url;
    std::string method = "GET";
    Headers headers;
    std::string body;
    int timeoutSeconds = 5;
    std::function<bool()> cancelled;  // true ends the exchange early, as a connection-level failure
};

struct WebResponse {
    bool answered = false;  // false: connection-level failure (refused, unreachable, time-out)
    int64_t status = 0;
    std::string body;
    std::string error;  // the transport's error text: "HTTP/1.1 404 Not Found", or why nothing came
    std::string reasonPhrase;
    bool ok() const { return answered && status >= 200 && status < 300; }
};

class IWebClient {
public:
    virtual ~IWebClient() = default;
    virtual WebResponse Send(const WebRequest& request) = 0;
};

// The engine's libcurl client, one transfer per request on the calling thread, with the request's
// time-out for the whole transfer.
class EngineWebClient final : public IWebClient {
public:
    WebResponse Send(const WebRequest& request) override;
};

}  // namespace isle::sdk
