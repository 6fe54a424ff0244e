// One request to the back-end: target, method, raw body, content type and time-out.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/uri_extension.h"

namespace isle::sdk {

using Headers = std::vector<std::pair<std::string, std::string>>;

enum class RequestContentType : int32_t { Json = 0, MessagePack = 1 };

class RequestInfo {
public:
    static constexpr const char* JSON_CONTENT_TYPE = "application/json";
    static constexpr const char* MESSAGE_PACK_CONTENT_TYPE = "application/x-msgpack";

    // Throws std::invalid_argument for anything but an absolute http(s) url.
    RequestInfo(std::string apiUrl, std::string method, std::function<void(const std::string&)> callback = {});

    const std::string& GetApiUrl() const { return url_; }
    const Uri& uri() const { return uri_; }
    const std::string& method() const { return method_; }
    int timeout() const { return timeout_; }
    const std::string& bodyRaw() const { return bodyRaw_; }
    const std::string& contentType() const { return contentType_; }
    const std::function<void(const std::string&)>& callback() const { return callback_; }

    void SetContentType(std::string type) { contentType_ = std::move(type); }
    void SetMessagePackContentType() { contentType_ = MESSAGE_PACK_CONTENT_TYPE; }
    void SetTimeout(int seconds) { timeout_ = seconds; }
    void SetBodyRaw(std::string bytes) { bodyRaw_ = std::move(bytes); }

    // The body as text for the request log, only for a JSON body.
    std::string GetDataString() const;

    // Foreground headers: "Authorization" with a token, "Content-Type" always, "PackageName".
    Headers ForegroundHeaders(const std::string& token, const std::string& packageName) const;
    // Background headers: the content type only with a body.
    Headers BackgroundHeaders(const std::string& token, const std::string& packageName) const;

private:
    std::string url_;
    Uri uri_;
    std::string method_;
    std::function<void(const std::string&)> callback_;
    std::string bodyRaw_;
    std::string contentType_ = JSON_CONTENT_TYPE;
    int timeout_ = 5;
};

}  // namespace isle::sdk
