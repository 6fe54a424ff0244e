// cpp-httplib behind the web-client seam.
#include "sdk/core/web_client.h"

#include <httplib.h>

namespace isle::sdk {
namespace {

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

WebResponse HttplibWebClient::Send(const WebRequest& request) {
    WebResponse out;
    auto uri = Uri::Parse(request.url);
    if (!uri) {
        out.error = "Cannot resolve destination host";
        return out;
    }
    std::string origin = uri->scheme + "://" + uri->host + (uri->port ? ":" + std::to_string(uri->port) : "");
    httplib::Client client(origin);
    const time_t timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 1;
    client.set_connection_timeout(timeout, 0);
    client.set_read_timeout(timeout, 0);
    client.set_write_timeout(timeout, 0);
    client.set_keep_alive(false);
    client.set_url_encode(false);

    httplib::Request req;
    req.method = request.method;
    req.path = uri->path + (uri->query.empty() ? "" : "?" + uri->query);
    for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
    req.body = request.body;
    auto result = client.send(req);
    if (!result) {
        out.error = httplib::to_string(result.error());
        if (result.error() == httplib::Error::Read || result.error() == httplib::Error::ConnectionTimeout) {
            out.error = "Request timeout";
        }
        return out;
    }
    out.answered = true;
    out.status = result->status;
    out.body = result->body;
    out.reasonPhrase = result->reason.empty() ? ReasonPhrase(out.status) : result->reason;
    if (!out.ok()) out.error = "HTTP/1.1 " + std::to_string(out.status) + " " + out.reasonPhrase;
    return out;
}

}  // namespace isle::sdk
