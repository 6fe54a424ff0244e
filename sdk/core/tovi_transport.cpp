// The core's three senders. Index: exchanges · multipart bodies · errors · foreground · background.
#include "sdk/core/tovi_transport.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/bounded_json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/thread_pool.h"
#include "sdk/core/error_message.h"
#include "sdk/core/tovi_statics.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

constexpr const char* CLS = "ToviBehaviour";  // the core's name in log lines

std::optional<ErrorMessage> ReadErrorMessage(const std::string& body) {
    if (body.empty()) return std::nullopt;
    try {
        auto j = engine::ParseBoundedJson(body);
        if (!j.is_object()) return std::nullopt;
        return j.get<ErrorMessage>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// ---- exchanges ----------------------------------------------------------------------------------------

std::shared_ptr<WebExchange> WebExchange::Start(const std::shared_ptr<ToviSharedState>& shared, WebRequest request) {
    auto exchange = std::make_shared<WebExchange>();
    // A runtime that goes does not wait for the answer.
    // Weak: a client that keeps its requests must not keep the core's state alive.
    request.cancelled = [weak = std::weak_ptr(shared)] {
        auto s = weak.lock();
        return !s || s->foregroundStopped.load();
    };
    ToviStatics::Current().pool().Run([exchange, client = shared->webClient, request = std::move(request)] {
        try {
            exchange->response = client->Send(request);
        } catch (const std::exception& e) {
            exchange->response = WebResponse{};
            exchange->response.error = e.what();
        }
        exchange->done = true;
    });
    return exchange;
}

// ---- multipart bodies -------------------------------------------------------------------------------

std::string EncodeMultipart(const WWWForm& form, const std::string& boundary) {
    std::string body;
    for (const auto& f : form.fields) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + f.name + "\"";
        if (!f.fileName.empty()) body += "; filename=\"" + f.fileName + "\"\r\nContent-Type: " + f.mimeType;
        body += "\r\n\r\n" + f.value + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

std::string MultipartBoundary(const WWWForm& form) {
    for (uint64_t n = 0;; ++n) {
        std::string boundary = "isle-form-boundary-" + std::to_string(n);
        bool clash = false;
        for (const auto& f : form.fields) clash = clash || f.value.find(boundary) != std::string::npos;
        if (!clash) return boundary;
    }
}

// ---- errors -------------------------------------------------------------------------------------------

void ToviTransport::RaiseError(const RequestInfo& requestInfo, const RequestError& error,
                               const ErrorHandler& onError) {
    auto& ev = ToviStatics::Current().OnApiError;
    if (ev.Count() > 0) ev.Invoke(requestInfo.GetApiUrl(), error.code, error.text);
    if (!onError) return;
    try {
        onError(error);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("error callback threw: ") + e.what());
    }
}

ToviTransport::ErrorHandler ToviTransport::WrapError(ErrorCallback error) {
    if (!error) return {};
    return [error = std::move(error)](const RequestError& e) { error(e.code, e.text); };
}

// ---- foreground ---------------------------------------------------------------------------------------

engine::Task ToviTransport::Send(RequestInfo requestInfo, SendKind kind, std::string multipartBoundary,
                                 bool forceAuthen, BodyHandler onBody, ErrorHandler onError) {
    auto& rt = engine::Runtime::Current();
    if (rt.reachability().Get() == engine::NetworkReachability::NotReachable) {
        RaiseError(requestInfo, {504, "Network is not available", false}, onError);
        co_return;
    }
    const std::string token = shared_->GetToken();
    if (forceAuthen && token.empty()) {
        RaiseError(requestInfo, {403, kind == SendKind::Plain ? "Tovi is not Init" : "Not Logged", false}, onError);
        co_return;
    }
    requestInfo.SetTimeout(shared_->requestTimeOut.load());
    WebRequest web;
    web.url = requestInfo.GetApiUrl();
    web.method = requestInfo.method();
    web.body = requestInfo.bodyRaw();
    web.timeoutSeconds = requestInfo.timeout();
    if (kind == SendKind::Plain) {
        web.headers = requestInfo.ForegroundHeaders(token, shared_->packageName);
    } else {
        web.method = "POST";
        if (!token.empty()) web.headers.emplace_back("Authorization", "Bearer " + token);
        web.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + multipartBoundary);
    }
    auto exchange = WebExchange::Start(shared_, std::move(web));
    // A named awaiter: GCC 12 destroys a co_await temporary twice when the task is stopped mid-wait.
    engine::WaitUntil answered{[exchange] { return exchange->done.load(); }};
    co_await answered;

    const WebResponse& res = exchange->response;
    try {
        LogUtil::LogRequestInfo(shared_->logRuntime.load(), requestInfo, res.status);
        if (res.ok()) {
            if (onBody) onBody(requestInfo, res.body);
            co_return;
        }
        if (!res.answered && kind == SendKind::Plain) {
            RaiseError(requestInfo, {502, "Connection Error", false}, onError);
            co_return;
        }
        const int64_t status = res.status;
        const std::optional<ErrorMessage> message = ReadErrorMessage(res.body);
        if (status == 401) {
            shared_->SetToken("");
            if (kind == SendKind::Plain) RaiseError(requestInfo, {401, "Unauthorized", true}, onError);
            if (onUnauthorized_) onUnauthorized_();
        } else if (status == StatusCode::Maintain && kind == SendKind::Plain) {
            shared_->SetToken("");
            const std::string text = message ? message->Message : std::string();
            auto& ev = ToviStatics::Current().OnMaintain;
            if (ev.Count() > 0) ev.Invoke(text);
            RaiseError(requestInfo, {StatusCode::Maintain, text, true}, onError);
        } else {
            const std::string text = message ? message->Message : res.error;
            RaiseError(requestInfo, {status, text, res.answered}, onError);
            engine::Log::Error(CLS, text);
        }
    } catch (const std::exception& e) {
        RaiseError(requestInfo, {500, e.what(), false}, onError);
        if (shared_->logRuntime.load()) LogUtil::LogException(e);
    }
}

// ---- background ---------------------------------------------------------------------------------------

std::pair<bool, int64_t> ToviTransport::SendAsync(const std::shared_ptr<ToviSharedState>& shared,
                                                  RequestInfo& requestInfo, std::function<void()> errorCallback,
                                                  bool forceLogin, bool* answered) {
    auto fail = [&] {
        if (errorCallback) errorCallback();
    };
    if (answered) *answered = false;
    try {
        if (shared->reachability &&
            shared->reachability->Get() == engine::NetworkReachability::NotReachable) {
            fail();
            return {false, 502};
        }
        const std::string token = shared->GetToken();
        if (forceLogin && token.empty()) {
            fail();
            return {false, 401};
        }
        requestInfo.SetTimeout(std::max<int>(shared->requestTimeOut.load(), BACKGROUND_TIMEOUT_SECONDS));
        WebRequest web;
        web.url = requestInfo.GetApiUrl();
        web.method = requestInfo.method();
        web.body = requestInfo.bodyRaw();
        web.timeoutSeconds = requestInfo.timeout();
        web.headers = requestInfo.BackgroundHeaders(token, shared->packageName);
        web.cancelled = [weak = std::weak_ptr(shared)] {
            auto s = weak.lock();
            return !s || s->backgroundStopped.load();
        };
        WebResponse res = shared->backgroundStopped.load() ? WebResponse{} : shared->webClient->Send(web);
        if (!res.answered) {
            // Unreachable, timed out or abandoned at quit: a connection error, not a failure of the
            // device, so a caller that counts 500 as delivered keeps what it sent.
            LogUtil::LogRequestInfo(shared->logRuntime.load(), requestInfo, 0);
            fail();
            return {false, 502};
        }
        if (answered) *answered = true;
        LogUtil::LogRequestInfo(shared->logRuntime.load(), requestInfo, res.status);
        if (res.ok()) {
            if (requestInfo.callback()) requestInfo.callback()(res.body);
            return {true, res.status};
        }
        if (res.status == 401) {
            const int64_t now = shared->clock ? shared->clock->NowMs() : 0;
            int64_t last = shared->loginTimestampMs.load();
            // At most one relogin request per 5 s, even with several senders at once.
            if (now - last > 5000 && shared->loginTimestampMs.compare_exchange_strong(last, now)) {
                shared->shouldRelogin = true;
            }
            fail();
            return {false, 401};
        }
        LogUtil::LogError(res.reasonPhrase);
        fail();
        return {false, res.status};
    } catch (const std::exception& e) {
        LogUtil::LogRequestInfo(shared->logRuntime.load(), requestInfo, 0);
        fail();
        if (shared->logRuntime.load()) LogUtil::LogException(e);
        return {false, 500};
    }
}

}  // namespace isle::sdk
