// The engine's HTTP client behind the web-client seam.
#include "sdk/core/web_client.h"

#include "engine/http_client.h"

namespace isle::sdk {
namespace {

// An unlisted status yields an empty phrase, and Send then leaves out the separating space too:
// 418 becomes "HTTP/1.1 418".
const char* ReasonPhrase(int64_t status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

}  // namespace

WebResponse EngineWebClient::Send(const WebRequest& request) {
    engine::HttpRequest http;
    http.method = request.method;
    http.url = request.url;
    http.headers = request.headers;
    http.body = request.body;
    http.cancelled = request.cancelled;
    // Zero or a negative time-out is raised to one second. The int64_t factor makes the product
    // 64-bit: 3,000,000 s gives 3,000,000,000 ms, too large for a 32-bit int.
    const int64_t timeoutMs = (request.timeoutSeconds > 0 ? request.timeoutSeconds : 1) * int64_t{1000};
    http.connectTimeoutMs = timeoutMs;
    http.timeoutMs = timeoutMs;
    engine::HttpResult result = engine::HttpClient::SendBlocking(http);

    WebResponse out;
    switch (result.outcome) {
        // Both failure outcomes return early, leaving answered false and status 0, so ok() is
        // false and error alone tells the reason.
        case engine::HttpOutcome::TimedOut:
            out.error = "Request timeout";
            return out;
        case engine::HttpOutcome::ConnectionError:
            out.error = result.error.empty() ? "Cannot connect to destination host" : result.error;
            return out;
        case engine::HttpOutcome::Answered:
            break;
    }
    // Any HTTP status counts as answered, even 500. answered and status must be set before ok() is
    // asked below, since it reads both.
    out.answered = true;
    out.status = result.status;
    out.body = std::move(result.body);
    out.reasonPhrase = ReasonPhrase(out.status);
    // A refused request keeps its body beside the error text, so callers can still decode the
    // server's own message.
    if (!out.ok()) {
        out.error = "HTTP/1.1 " + std::to_string(out.status) + (out.reasonPhrase.empty() ? "" : " " + out.reasonPhrase);
    }
    return out;
}

}  // namespace isle::sdk
