// The core's three senders over one request description: the foreground sender (a resumable task
// that the engine advances, the answer exchanged on a pool thread), its multipart twin, and the
// blocking background sender of the analytics passes; with the error codes and events they report.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/task.h"
#include "sdk/core/locked_value.h"
#include "sdk/core/request_info.h"
#include "sdk/core/web_client.h"

namespace isle::engine {
class ReachabilitySource;
class UtcClock;
}  // namespace isle::engine

namespace isle::sdk {

// What the background sender reads and writes from its pool thread.
struct ToviSharedState {
    std::string GetToken() const { return token.Get(); }
    void SetToken(std::string t) { token.Set(std::move(t)); }
    // The core's channel, so a page made on the runner's thread gets the current one.
    std::string GetInstallChannel() const { return installChannel.Get(); }
    void SetInstallChannel(std::string channel) { installChannel.Set(std::move(channel)); }

    LockedValue<std::string> token;
    LockedValue<std::string> installChannel;
    std::atomic<bool> shouldRelogin{false};
    std::atomic<int64_t> loginTimestampMs{0};
    std::atomic<int32_t> requestTimeOut{2};
    std::atomic<int32_t> backgroundInterval{5000};
    std::atomic<int32_t> backgroundIntervalMax{10000};
    std::atomic<bool> logRuntime{false};
    std::atomic<RequestContentType> requestContentType{RequestContentType::Json};
    // Set at quit and when the core goes: background posts (and, at the end, foreground ones) in
    // flight are abandoned rather than waited for; what they carried is spilled or stays journaled.
    std::atomic<bool> backgroundStopped{false};
    std::atomic<bool> foregroundStopped{false};
    // Set when the core is created, before any background work.
    std::string packageName;
    std::string applicationFolder;
    std::shared_ptr<IWebClient> webClient;
    std::shared_ptr<engine::UtcClock> clock;
    const engine::ReachabilitySource* reachability = nullptr;
};

// One exchange handed to a pool thread; a task polls `done` once per frame. Abandoned (not waited
// for) once the core's foreground is stopped.
struct WebExchange {
    std::atomic<bool> done{false};
    WebResponse response;
    static std::shared_ptr<WebExchange> Start(const std::shared_ptr<ToviSharedState>& shared, WebRequest request);
};

// An error as the transport saw it; `fromServer` tells a server's status from a client-side code.
struct RequestError {
    int64_t code = 0;
    std::string text;
    bool fromServer = false;
};

// Multipart form fields.
struct WWWForm {
    struct Field {
        std::string name;
        std::string value;
        std::string fileName;  // empty: a plain field
        std::string mimeType = "application/octet-stream";
    };
    std::vector<Field> fields;
    void AddField(std::string name, std::string value) { fields.push_back({std::move(name), std::move(value), {}, {}}); }
    void AddBinaryData(std::string name, std::string bytes, std::string fileName, std::string mimeType) {
        fields.push_back({std::move(name), std::move(bytes), std::move(fileName), std::move(mimeType)});
    }
};

std::string EncodeMultipart(const WWWForm& form, const std::string& boundary);
// A boundary that occurs in none of the form's values.
std::string MultipartBoundary(const WWWForm& form);

class ToviTransport {
public:
    static constexpr int BACKGROUND_TIMEOUT_SECONDS = 30;  // replayed spill files go whole
    using BodyHandler = std::function<void(const RequestInfo&, const std::string& body)>;
    using ErrorHandler = std::function<void(const RequestError&)>;
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    enum class SendKind { Plain, Multipart };

    // `onUnauthorized` starts a login after a foreground 401.
    ToviTransport(std::shared_ptr<ToviSharedState> shared, std::function<void()> onUnauthorized)
        : shared_(std::move(shared)), onUnauthorized_(std::move(onUnauthorized)) {}

    // The foreground sender (`kind` Plain) or its multipart twin.
    engine::Task Send(RequestInfo requestInfo, SendKind kind, std::string multipartBoundary, bool forceAuthen,
                      BodyHandler onBody, ErrorHandler onError);
    // OnApiError, then the error callback.
    void RaiseError(const RequestInfo& requestInfo, const RequestError& error, const ErrorHandler& onError);
    static ErrorHandler WrapError(ErrorCallback error);

    // The background sender: blocking, on a pool thread, no engine call. The answer text goes to the
    // request's callback. Gives (success, HTTP status); `answered`, when given, tells whether a server
    // answered (its status) or not.
    static std::pair<bool, int64_t> SendAsync(const std::shared_ptr<ToviSharedState>& shared, RequestInfo& requestInfo,
                                              std::function<void()> errorCallback, bool forceLogin,
                                              bool* answered = nullptr);

private:
    std::shared_ptr<ToviSharedState> shared_;
    std::function<void()> onUnauthorized_;
};

}  // namespace isle::sdk
