// Request descriptions and the headers every sender puts on them.
#include "sdk/core/request_info.h"

#include <stdexcept>

namespace isle::sdk {

// Describes a request whose url is parsed once, at construction, so a finished object has a parsed
// uri_ beside the text. The header builders and GetDataString read the body and content type when
// called, so the setters have to run before them.
RequestInfo::RequestInfo(std::string apiUrl, std::string method, std::function<void(const std::string&)> callback)
    : url_(std::move(apiUrl)), method_(std::move(method)), callback_(std::move(callback)) {
    auto parsed = Uri::Parse(url_);
    // Reads url_ because apiUrl was moved from in the initializer list.
    if (!parsed) throw std::invalid_argument("Invalid URI: " + UriExtension::GetBaseUrl(url_));
    uri_ = std::move(*parsed);
}

std::string RequestInfo::GetDataString() const {
    // The match is exact: "application/json; charset=utf-8" would give an empty text.
    if (bodyRaw_.empty() || contentType_ != JSON_CONTENT_TYPE) return std::string();
    return bodyRaw_;
}

Headers RequestInfo::ForegroundHeaders(const std::string& token, const std::string& packageName) const {
    Headers h;
    // An empty token drops the header instead of sending a bare "Bearer ".
    if (!token.empty()) h.emplace_back("Authorization", "Bearer " + token);
    h.emplace_back("Content-Type", contentType_);
    h.emplace_back("PackageName", packageName);
    return h;
}

Headers RequestInfo::BackgroundHeaders(const std::string& token, const std::string& packageName) const {
    Headers h;
    if (!bodyRaw_.empty()) h.emplace_back("Content-Type", contentType_);
    if (!token.empty()) h.emplace_back("Authorization", "Bearer " + token);
    h.emplace_back("PackageName", packageName);
    return h;
}

}  // namespace isle::sdk
